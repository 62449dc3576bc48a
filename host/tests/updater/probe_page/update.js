// Updates the application the way the page does: check with the release
// token's header, download and install with a progress channel, note what
// happened, then ask the host to restart into the new bundle.
let nextId = 1;
const pending = new Map();
document.addEventListener("tavimek:ipc-response", (event) => {
  const reply = JSON.parse(event.detail);
  const call = pending.get(reply.id);
  if (!call) return;
  pending.delete(reply.id);
  if (reply.ok) call.resolve(reply.value);
  else call.reject(reply.error);
});

const channels = new Map();
document.addEventListener("tavimek:ipc-event", (event) => {
  const { channel, message } = JSON.parse(event.detail);
  channels.get(channel)?.(message);
});

function invoke(cmd, args = {}) {
  return new Promise((resolve, reject) => {
    const id = nextId++;
    pending.set(id, { resolve, reject });
    const request = new CustomEvent("tavimek:ipc-request", {
      detail: JSON.stringify({ id, cmd, args }),
      cancelable: true,
    });
    if (document.dispatchEvent(request)) {
      pending.delete(id);
      reject("bridge_unavailable");
    }
  });
}

async function main() {
  const headers = [["authorization", "Bearer probe-token"], ["accept", "application/octet-stream"]];
  const update = await invoke("plugin:updater|check", { headers, timeout: 20000 });
  if (update === null) throw "no update offered";
  const events = [];
  channels.set(1, (message) => events.push(message.event));
  await invoke("plugin:updater|download_and_install", {
    rid: update.rid,
    onEvent: 1,
    headers,
    timeout: 120000,
  });
  await invoke("plugin:probe|note", {
    version: update.version,
    currentVersion: update.currentVersion,
    events: [...new Set(events)],
    order: events[0] + ".." + events[events.length - 1],
  });
  await invoke("plugin:process|restart");
}

main().catch((error) => invoke("plugin:probe|note", { failure: String(error) }).then(() =>
  invoke("plugin:probe|quit")));
