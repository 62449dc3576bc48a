// The bridge as a test page speaks it: DOM events to and from the relay.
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

export function invoke(cmd, args = {}, doc = document) {
  return new Promise((resolve, reject) => {
    const id = nextId++;
    pending.set(id, { resolve, reject });
    const request = new CustomEvent("tavimek:ipc-request", {
      detail: JSON.stringify({ id, cmd, args }),
      cancelable: true,
    });
    if (doc.dispatchEvent(request)) {
      pending.delete(id);
      reject("bridge_unavailable");
    }
  });
}

export const settle = (promise) =>
  promise.then(
    (value) => ({ ok: true, value }),
    (error) => ({ ok: false, error: String(error) }),
  );
