/**
 * What the page shows and refuses while a grid drag lasts: the drag cursor,
 * drawn by one transparent element over the whole window, and no text
 * selection. A cursor or `user-select` on the document root is inherited by
 * every element and made the drag's first frame restyle the whole page.
 *
 * The overlay takes the pointer, so wheel and pinch events are handed on to
 * the element beneath it, and `beneath` tells which element that is.
 */
export interface DragOverlay {
  show(cursor: string): void;
  hide(): void;
  /** The topmost element at a window point, the overlay left out. */
  beneath(x: number, y: number): Element | null;
}

const LINE_PX = 16;

function scrollerOf(el: Element | null): HTMLElement | null {
  for (let n = el; n; n = n.parentElement) {
    if (!(n instanceof HTMLElement)) continue;
    const overflow = getComputedStyle(n).overflowY;
    if ((overflow === 'auto' || overflow === 'scroll') && n.scrollHeight > n.clientHeight) return n;
  }
  return null;
}

export function createDragOverlay(): DragOverlay {
  let el: HTMLDivElement | null = null;

  const beneath = (x: number, y: number): Element | null => {
    for (const hit of document.elementsFromPoint(x, y)) if (hit !== el) return hit;
    return null;
  };

  const noSelect = (e: Event) => e.preventDefault();

  const onWheel = (e: WheelEvent) => {
    e.preventDefault();
    const under = beneath(e.clientX, e.clientY);
    if (!under) return;
    // Listeners below (the grid's zoom) see the wheel as if nothing covered them.
    const copy = new WheelEvent('wheel', e);
    if (!under.dispatchEvent(copy)) return;
    const scroller = scrollerOf(under);
    if (!scroller) return;
    const unit = e.deltaMode === WheelEvent.DOM_DELTA_LINE ? LINE_PX : e.deltaMode === WheelEvent.DOM_DELTA_PAGE ? scroller.clientHeight : 1;
    scroller.scrollBy({ left: e.deltaX * unit, top: e.deltaY * unit });
  };

  // Pinch gestures (WebKit) carry a scale and a point the copy must keep.
  const onGesture = (e: Event) => {
    e.preventDefault();
    const g = e as Event & { scale?: number; clientX?: number; clientY?: number };
    const under = beneath(g.clientX ?? 0, g.clientY ?? 0);
    if (!under) return;
    const copy = new Event(e.type, { bubbles: true, cancelable: true });
    Object.defineProperties(copy, {
      scale: { value: g.scale },
      clientX: { value: g.clientX },
      clientY: { value: g.clientY },
    });
    under.dispatchEvent(copy);
  };
  const gestures = ['gesturestart', 'gesturechange', 'gestureend'];

  return {
    show(cursor) {
      window.getSelection()?.removeAllRanges();
      if (!el) {
        el = document.createElement('div');
        el.setAttribute('aria-hidden', 'true');
        el.dataset.testid = 'drag-overlay';
        el.style.cssText = 'position:fixed;inset:0;z-index:2147483647;background:transparent';
        el.addEventListener('wheel', onWheel, { passive: false });
        for (const type of gestures) el.addEventListener(type, onGesture);
        document.addEventListener('selectstart', noSelect, true);
        document.body.appendChild(el);
      }
      el.style.cursor = cursor;
    },
    hide() {
      if (!el) return;
      el.remove();
      el = null;
      document.removeEventListener('selectstart', noSelect, true);
    },
    beneath,
  };
}
