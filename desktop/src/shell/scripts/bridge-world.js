// Runs in the bridge's own script world of the top frame: the only code that
// can post to the host. It forwards request texts from the page and hands
// answers and host events back as DOM events.
(() => {
  if (window.top !== window || location.protocol !== 'kestrin:' || location.host !== 'localhost') return;
  const host = window.webkit.messageHandlers.kestrin;
  const deliver = (type, text) => document.dispatchEvent(new CustomEvent(type, { detail: text }));

  document.addEventListener('__kestrin_invoke__', (e) => {
    const text = e.detail;
    if (typeof text !== 'string') return;
    host.postMessage(text).then(
      (reply) => deliver('__kestrin_reply__', reply),
      (err) => console.error('[bridge]', err),
    );
  });

  globalThis.__kestrinDeliver = (text) => deliver('__kestrin_event__', text);
})();
