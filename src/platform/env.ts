/** Environment flags and window-level listeners, safe where there is no window. */

export const hasDom: boolean = typeof window !== 'undefined' && typeof window.addEventListener === 'function';

/** Apple platforms use Cmd where others use Ctrl. */
export const IS_MAC: boolean =
  typeof navigator !== 'undefined' && /Mac|iPhone|iPad/.test(navigator.platform ?? '');

export const hasFinePointer: boolean =
  hasDom && typeof window.matchMedia === 'function' && window.matchMedia('(any-pointer: fine)').matches;

export function addWindowListener<K extends keyof WindowEventMap>(
  type: K,
  handler: (event: WindowEventMap[K]) => void,
  options?: boolean | AddEventListenerOptions,
): void {
  if (hasDom) window.addEventListener(type, handler, options);
}

export function removeWindowListener<K extends keyof WindowEventMap>(
  type: K,
  handler: (event: WindowEventMap[K]) => void,
  options?: boolean | EventListenerOptions,
): void {
  if (hasDom) window.removeEventListener(type, handler, options);
}
