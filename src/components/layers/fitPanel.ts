/**
 * Keeps a dropdown panel that hangs below its trigger inside what can be
 * seen: the window and every box around it that clips (a screen's scroller,
 * a dialog). A panel with no room below opens upward when it fits there;
 * otherwise it moves up as far as it has to.
 *
 * The panel is absolutely placed by `top` against the trigger's box, its
 * offset parent. Rects under the interface scale's zoom come in window units
 * in Chromium and in the zoomed box's own units in WebKit, so they are only
 * compared with rects inside the same zoom box, and turned into CSS pixels
 * with the offset parent's two heights.
 */

const MARGIN = 8;

interface Span {
  top: number;
  bottom: number;
}

/** What can be seen of the panel's surroundings, in the same units as the trigger's rect. */
function visibleSpan(from: HTMLElement, k: number): Span {
  let span: Span = { top: -Infinity, bottom: Infinity };
  const clip = (top: number, bottom: number) => {
    span = { top: Math.max(span.top, top), bottom: Math.min(span.bottom, bottom) };
  };
  for (let el: HTMLElement | null = from; el; el = el.parentElement) {
    const zoomBox = el.hasAttribute('data-zoom-box');
    const overflowY = getComputedStyle(el).overflowY;
    if (zoomBox || (overflowY !== 'visible' && overflowY !== '')) {
      const r = el.getBoundingClientRect();
      const top = r.top + el.clientTop / k;
      clip(top, top + el.clientHeight / k);
    }
    // Outside the zoom box rects are in other units; the box covers the window.
    if (zoomBox) return span;
  }
  clip(0, window.innerHeight);
  return span;
}

/** Where each panel moved here was put by its component, so a second fit starts from there. */
const placed = new WeakMap<HTMLElement, { top: string; transformOrigin: string }>();

export function fitPanel(panel: HTMLElement): void {
  const anchor = panel.offsetParent;
  if (!(anchor instanceof HTMLElement) || getComputedStyle(panel).position !== 'absolute') return;
  const original = placed.get(panel);
  if (original) Object.assign(panel.style, original);

  const a = anchor.getBoundingClientRect();
  if (a.height <= 0 || anchor.offsetHeight <= 0) return;
  // CSS pixels per rect unit.
  const k = anchor.offsetHeight / a.height;
  // From offsets, not the panel's rect: its opening animation scales and moves it.
  const top = a.top + (anchor.clientTop + panel.offsetTop) / k;
  const height = panel.offsetHeight / k;
  // Only panels that hang below their trigger.
  if (top < a.bottom - 1) return;
  const room = visibleSpan(anchor, k);
  if (top + height <= room.bottom - MARGIN) return;

  const gap = top - a.bottom;
  const above = a.top - gap - height;
  const next = above >= room.top + MARGIN ? above : Math.max(room.top + MARGIN, room.bottom - MARGIN - height);
  if (next >= top) return;
  placed.set(panel, original ?? { top: panel.style.top, transformOrigin: panel.style.transformOrigin });
  panel.style.top = `${(next - a.top) * k - anchor.clientTop}px`;
  if (next === above) panel.style.transformOrigin = panel.style.transformOrigin.replace('top', 'bottom');
}
