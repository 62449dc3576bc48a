// Updates the application the way the page does, through the page's own
// updater client: check with the release token's header, download and
// install with progress, note what happened, then ask the host to restart
// into the new bundle.
import { check, invoke, relaunch } from "/bridge.js";

async function main() {
  const headers = { Authorization: "Bearer probe-token", Accept: "application/octet-stream" };
  const update = await check({ headers, timeout: 20000 });
  if (update === null) throw "no update offered";
  const events = [];
  await update.downloadAndInstall((message) => events.push(message.event), { headers, timeout: 120000 });
  await invoke("plugin:probe|note", {
    version: update.version,
    currentVersion: update.currentVersion,
    events: [...new Set(events)],
    order: events[0] + ".." + events[events.length - 1],
  });
  await relaunch();
}

main().catch((error) =>
  invoke("plugin:probe|note", { failure: String(error) }).then(() => invoke("plugin:probe|quit")),
);
