// The bridge's relay: runs in the isolated script world of the top frame of
// the app's own documents and forwards the page's requests to the host with
// the key of the document it runs in (see shell/bridge_protocol.h).
//
// `config` is put in front of this script by the host: `metadata` (the
// window's metadata as JSON text), `handler` (the script message handler),
// `relayGlobal` (where the host reaches the relay), `events` (the DOM
// event names of contract/bridge.json) and `commandFailed` (the code of a
// call whose reply never came back).
(() => {
  const handler = window.webkit.messageHandlers[config.handler];
  // The host hands this document its key once the document has committed;
  // requests made before that wait for it.
  let key = null;
  let waiting = [];
  const post = (cmd, args) => handler.postMessage(JSON.stringify({ key, cmd, args: args ?? {} }));
  const invoke = (cmd, args) => {
    const sent =
      key !== null
        ? post(cmd, args)
        : new Promise((resolve) => waiting.push(() => resolve(post(cmd, args))));
    return sent.then((text) => {
      const reply = JSON.parse(text);
      return reply.ok ? reply.value : Promise.reject(reply.error);
    });
  };
  const attach = (documentKey) => {
    key = String(documentKey);
    const ready = waiting;
    waiting = [];
    for (const send of ready) send();
  };
  const emit = (documentKey, detail) => {
    if (documentKey !== key) return;
    document.dispatchEvent(new CustomEvent(config.events.channel, { detail: String(detail) }));
  };
  globalThis[config.relayGlobal] = Object.freeze({ invoke, emit, attach });
  document.addEventListener(config.events.hello, (event) => {
    event.preventDefault();
    document.dispatchEvent(new CustomEvent(config.events.metadata, { detail: config.metadata }));
  });
  document.addEventListener(config.events.request, (event) => {
    if (typeof event.detail !== 'string') return;
    let request;
    try {
      request = JSON.parse(event.detail);
    } catch {
      return;
    }
    if (!request || typeof request.id !== 'number' || typeof request.cmd !== 'string') return;
    event.preventDefault();
    const respond = (body) =>
      document.dispatchEvent(
        new CustomEvent(config.events.response, {
          detail: JSON.stringify(Object.assign({ id: request.id }, body)),
        }),
      );
    invoke(request.cmd, request.args).then(
      (value) => respond({ ok: true, value: value ?? null }),
      (error) =>
        respond({
          ok: false,
          // The host's {code, detail}; a failure of the message handler itself has no code.
          error:
            error && typeof error.code === 'string'
              ? error
              : {
                  code: config.commandFailed,
                  detail: String(error && error.message ? error.message : error),
                },
        }),
    );
  });
})();
