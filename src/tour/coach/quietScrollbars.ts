import { useEffect } from 'react';
import { installStyleSheet } from '../../components/styleSheet';

const QUIET = 'data-coach-quiet-scrollbars';

/**
 * Whether scrollbars are drawn over the content, taking no room. WebKitGTK's
 * are, and it draws them above every layer of the page: over the coach
 * layer's dim and bubble, whatever their stacking.
 */
function overlayScrollbars(): boolean {
  const probe = document.createElement('div');
  probe.style.cssText = 'position:absolute;top:-200px;left:0;width:100px;height:100px;overflow:scroll;visibility:hidden';
  document.body.append(probe);
  const overlay = probe.offsetWidth > 0 && probe.offsetWidth === probe.clientWidth;
  probe.remove();
  return overlay;
}

const scrolls = (value: string) => value === 'auto' || value === 'scroll';

/**
 * WebKitGTK keeps the scrollbars a scroll area was made with when the rules
 * change; taking its overflow away and back makes them anew. All areas are
 * switched in one pass each way, so nothing is drawn in between, and keep
 * their scroll position.
 */
function renewScrollAreas(): void {
  const areas = Array.from(document.querySelectorAll<HTMLElement>('body *')).filter((el) => {
    if (el.scrollHeight <= el.clientHeight && el.scrollWidth <= el.clientWidth) return false;
    const style = getComputedStyle(el);
    return scrolls(style.overflowY) || scrolls(style.overflowX);
  });
  const kept = areas.map((el) => ({ el, top: el.scrollTop, left: el.scrollLeft, x: el.style.overflowX, y: el.style.overflowY }));
  for (const { el } of kept) el.style.overflow = 'hidden';
  void document.body.offsetHeight;
  for (const { el, x, y } of kept) {
    el.style.overflowX = x;
    el.style.overflowY = y;
  }
  void document.body.offsetHeight;
  for (const { el, top, left } of kept) {
    el.scrollTop = top;
    el.scrollLeft = left;
  }
}

/**
 * While a run goes on, overlay scrollbars are hidden; everything still
 * scrolls. Scrollbars that take room stay, as hiding them would shift the
 * layout under the highlight, and they are drawn in their layer anyway.
 */
export function useQuietScrollbars(running: boolean): void {
  useEffect(() => {
    if (!running || !overlayScrollbars()) return;
    installStyleSheet('coach-scrollbars', `html[${QUIET}] * { scrollbar-width: none; }`);
    document.documentElement.setAttribute(QUIET, '');
    renewScrollAreas();
    return () => {
      document.documentElement.removeAttribute(QUIET);
      renewScrollAreas();
    };
  }, [running]);
}
