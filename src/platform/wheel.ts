export interface ScrollBox {
  scrollTop: number;
  scrollLeft: number;
  scrollHeight: number;
  scrollWidth: number;
  clientHeight: number;
  clientWidth: number;
  parentElement: ScrollBox | null;
}

export type OverflowReader = (el: ScrollBox, axis: 'x' | 'y') => string;

/**
 * Whether no element from the target upwards can scroll in the wheel's
 * direction, so that the page itself would bounce or scroll.
 */
export function wheelHasNowhereToGo(target: ScrollBox | null, deltaX: number, deltaY: number, overflow: OverflowReader): boolean {
  const vertical = Math.abs(deltaY) >= Math.abs(deltaX);
  const delta = vertical ? deltaY : deltaX;
  if (delta === 0) return false;
  const axis = vertical ? 'y' : 'x';
  for (let el = target; el; el = el.parentElement) {
    const mode = overflow(el, axis);
    if (mode !== 'auto' && mode !== 'scroll') continue;
    const position = vertical ? el.scrollTop : el.scrollLeft;
    const room = vertical ? el.scrollHeight - el.clientHeight : el.scrollWidth - el.clientWidth;
    if (room > 0 && ((delta < 0 && position > 0) || (delta > 0 && position < room - 1))) return false;
  }
  return true;
}
