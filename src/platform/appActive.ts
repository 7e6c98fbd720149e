/** The app counts as active while its page is visible. */

/** Calls cb each time the page becomes visible again; returns the unsubscribe function. */
export function onAppActive(cb: () => void): () => void {
  if (typeof document === 'undefined') return () => {};
  const listener = (): void => {
    if (document.visibilityState === 'visible') cb();
  };
  document.addEventListener('visibilitychange', listener);
  return () => document.removeEventListener('visibilitychange', listener);
}
