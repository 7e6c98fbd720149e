const FONT_WAIT_MS = 1500;
const REMOVE_AFTER_MS = 400;

let started = false;

/**
 * Fades the entry page's launch screen away once, after the fonts are ready
 * or 1500 ms at the latest, and removes it when the fade ends or 400 ms
 * after it began, whichever comes first.
 */
export function startLaunchFade(doc: Document = document): void {
  if (started) return;
  started = true;
  const boot = doc.getElementById('boot');
  if (!boot) return;
  // Font loads begin only once the new content has been laid out and
  // painted; asking earlier would find the fonts "ready" before anything
  // requested them.
  const fonts = doc.fonts;
  const wait = fonts
    ? Promise.race([
        new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0))).then(() => fonts.ready),
        new Promise((resolve) => setTimeout(resolve, FONT_WAIT_MS)),
      ])
    : Promise.resolve();
  void wait.then(() => {
    const remove = () => boot.remove();
    boot.addEventListener('transitionend', remove, { once: true });
    setTimeout(remove, REMOVE_AFTER_MS);
    boot.classList.add('out');
  });
}
