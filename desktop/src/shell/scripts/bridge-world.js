// Runs in the bridge's own script world of the top frame: the only code that
// can post to the host. It forwards request texts from the page and hands
// answers and host events back as DOM events.
(() => {
  // Only the interface's own pages: the local origin, at a path that no other
  // embedded file answers (the shell fills in that list).
  const otherFiles = new Set(__KESTRIN_OTHER_FILES__);
  const local = location.protocol === 'kestrin:' && location.host === 'localhost';
  if (window.top !== window || !local || otherFiles.has(location.pathname)) return;
  const host = window.webkit.messageHandlers.kestrin;
  const deliver = (type, text) => document.dispatchEvent(new CustomEvent(type, { detail: text }));
  // The page numbers its requests; anything else has no caller to answer.
  const requestId = (text) => {
    try {
      const id = JSON.parse(text)?.id;
      return typeof id === 'number' ? id : undefined;
    } catch {
      const head = /^\{"id":(\d+),/.exec(text);
      return head ? Number(head[1]) : undefined;
    }
  };

  document.addEventListener('__kestrin_invoke__', (e) => {
    const text = e.detail;
    if (typeof text !== 'string') return;
    host.postMessage(text).then(
      (reply) => deliver('__kestrin_reply__', reply),
      // The host refused the request without reading its id (text it cannot
      // parse, a page it does not serve): the caller's promise is rejected
      // from here, so it settles all the same.
      (err) => {
        const error = typeof err === 'string' ? err : (err?.message ?? String(err));
        const id = requestId(text);
        if (id === undefined) console.error('[bridge]', error);
        else deliver('__kestrin_reply__', JSON.stringify({ id, ok: false, error }));
      },
    );
  });

  globalThis.__kestrinDeliver = (text) => deliver('__kestrin_event__', text);
})();
