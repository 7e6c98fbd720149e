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

export type OverflowReader = (element: Element, axis: 'x' | 'y') => string;

/**
 * Whether a wheel turn over `target` has no scrollable ancestor that could
 * still move in its direction (so the root layout may swallow it).
 */
export function wheelHasNowhereToGo(
  target: Element | null,
  deltaX: number,
  deltaY: number,
  overflowOf: OverflowReader,
): boolean {
  const vertical = Math.abs(deltaY) >= Math.abs(deltaX);
  const delta = vertical ? deltaY : deltaX;
  if (delta === 0) return false;
  for (let el = target; el; el = el.parentElement) {
    const overflow = overflowOf(el, vertical ? 'y' : 'x');
    if (overflow !== 'auto' && overflow !== 'scroll') continue;
    const position = vertical ? el.scrollTop : el.scrollLeft;
    const room = vertical ? el.scrollHeight - el.clientHeight : el.scrollWidth - el.clientWidth;
    if (room > 0 && ((delta < 0 && position > 0) || (delta > 0 && position < room - 1))) return false;
  }
  return true;
}
