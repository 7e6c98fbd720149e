/**
 * The captcha vendor's widget script as the stand-in serves it: the same
 * global (`turnstile` with render, reset, remove and getResponse) and the
 * same callbacks, with tokens minted by the backend stand-in. The site key
 * picks the behaviour: "...-fail" errs, "...-interactive" asks for a click
 * first, "...-silent" never answers; any other key passes.
 */
export const VENDOR_SCRIPT = `(function () {
  'use strict';
  var self = document.currentScript;
  var src = new URL(self.src);
  var widgets = {};
  var nextId = 1;

  function call(w, name, arg) {
    var fn = w.opts[name];
    if (typeof fn === 'function') fn(arg);
  }

  function draw(w, text, button) {
    var dark = w.opts.theme === 'dark' || (w.opts.theme !== 'light' && matchMedia('(prefers-color-scheme: dark)').matches);
    w.box.style.cssText = 'box-sizing:border-box;height:65px;display:flex;align-items:center;gap:12px;padding:0 16px;border-radius:6px;font:14px system-ui,sans-serif;' +
      (dark ? 'background:#232323;color:#eee;border:1px solid #444' : 'background:#fafafa;color:#222;border:1px solid #ddd');
    w.box.textContent = '';
    if (button) {
      var check = document.createElement('input');
      check.type = 'checkbox';
      check.setAttribute('aria-label', text);
      check.addEventListener('change', button);
      w.box.appendChild(check);
    }
    var label = document.createElement('span');
    label.textContent = text;
    w.box.appendChild(label);
  }

  function fetchToken(w, round) {
    fetch(src.origin + '/turnstile/token', {
      method: 'POST',
      headers: { 'Content-Type': 'application/json' },
      body: JSON.stringify({ sitekey: w.opts.sitekey })
    }).then(function (r) {
      if (!r.ok) throw new Error('refused');
      return r.json();
    }).then(function (body) {
      if (w.round !== round) return;
      w.token = body.token;
      draw(w, 'Success!');
      call(w, 'callback', body.token);
    }, function () {
      if (w.round !== round) return;
      draw(w, 'Error');
      call(w, 'error-callback');
    });
  }

  function challenge(w) {
    var round = ++w.round;
    w.token = undefined;
    var key = String(w.opts.sitekey || '');
    if (/-silent$/.test(key)) return draw(w, 'Verifying...');
    if (/-fail$/.test(key)) {
      draw(w, 'Error');
      return setTimeout(function () { if (w.round === round) call(w, 'error-callback'); }, 30);
    }
    if (/-interactive$/.test(key)) {
      call(w, 'before-interactive-callback');
      return draw(w, 'Verify you are human', function () {
        if (w.round !== round) return;
        call(w, 'after-interactive-callback');
        draw(w, 'Verifying...');
        fetchToken(w, round);
      });
    }
    draw(w, 'Verifying...');
    fetchToken(w, round);
  }

  window.turnstile = {
    render: function (container, opts) {
      var host = typeof container === 'string' ? document.querySelector(container) : container;
      if (!host || !opts || !opts.sitekey) throw new Error('turnstile: a container and a sitekey are needed');
      var id = 'cf-' + nextId++;
      var w = { id: id, opts: opts, round: 0, box: document.createElement('div') };
      host.appendChild(w.box);
      widgets[id] = w;
      challenge(w);
      return id;
    },
    reset: function (id) {
      var w = widgets[id];
      if (w) challenge(w);
    },
    remove: function (id) {
      var w = widgets[id];
      if (!w) return;
      w.round++;
      w.box.remove();
      delete widgets[id];
    },
    getResponse: function (id) {
      var w = widgets[id];
      return w ? w.token : undefined;
    }
  };

  var onload = src.searchParams.get('onload');
  if (onload && typeof window[onload] === 'function') setTimeout(window[onload], 0);
})();
`;
