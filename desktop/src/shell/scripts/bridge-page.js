// The page's side of the command bridge: window.__KESTRIN_INTERNALS__.
// Requests and answers travel as JSON text in DOM events to and from the
// bridge's own script world, which alone can reach the host.
(() => {
  if (window.top !== window || window.__KESTRIN_INTERNALS__) return;
  const pending = new Map();
  const listeners = new Map();
  let nextId = 1;

  document.addEventListener('__kestrin_reply__', (e) => {
    if (typeof e.detail !== 'string') return;
    const reply = JSON.parse(e.detail);
    const call = pending.get(reply.id);
    if (!call) return;
    pending.delete(reply.id);
    if (reply.ok) call.resolve(reply.value);
    else call.reject(reply.error);
  });

  document.addEventListener('__kestrin_event__', (e) => {
    if (typeof e.detail !== 'string') return;
    const message = JSON.parse(e.detail);
    const handlers = listeners.get(message.event);
    if (!handlers) return;
    for (const handler of [...handlers]) {
      try {
        handler(message.payload);
      } catch (err) {
        console.error(err);
      }
    }
  });

  const invoke = (cmd, args) =>
    new Promise((resolve, reject) => {
      let text;
      try {
        text = JSON.stringify({ id: nextId, cmd: String(cmd), args: args ?? {} });
      } catch (err) {
        reject(String(err));
        return;
      }
      pending.set(nextId++, { resolve, reject });
      document.dispatchEvent(new CustomEvent('__kestrin_invoke__', { detail: text }));
    });

  const listen = (event, handler) => {
    let handlers = listeners.get(event);
    if (!handlers) listeners.set(event, (handlers = new Set()));
    handlers.add(handler);
    return () => handlers.delete(handler);
  };

  Object.defineProperty(window, '__KESTRIN_INTERNALS__', {
    value: Object.freeze({ invoke, listen }),
    enumerable: false,
    configurable: false,
    writable: false,
  });
})();
