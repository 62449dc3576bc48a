// Hands a link the user clicks to the system's opener instead of a new
// window: one with target="_blank", or clicked with Ctrl or Shift, to an
// address the opener takes. Runs in the bridge's isolated world next to the
// relay.
//
// `config` is put in front of this script by the host: `relayGlobal` (where
// the relay is reached) and `openUrl` (the opener's command).
(() => {
  const schemes = ['http:', 'https:', 'mailto:', 'tel:'];
  document.addEventListener('click', (event) => {
    if (event.defaultPrevented || event.button !== 0 || event.metaKey || event.altKey) return;
    const anchor = event.target instanceof Element ? event.target.closest('a[href]') : null;
    if (!anchor) return;
    if (anchor.target !== '_blank' && !event.ctrlKey && !event.shiftKey) return;
    let url;
    try {
      url = new URL(anchor.href, document.baseURI);
    } catch {
      return;
    }
    if (!schemes.includes(url.protocol)) return;
    event.preventDefault();
    globalThis[config.relayGlobal].invoke(config.openUrl, { url: url.href }).catch(() => {});
  });
})();
