import { useLayoutEffect, useRef, type ReactNode } from 'react';
import { installStyleSheet } from '../styleSheet';
import { fitPanel } from './fitPanel';

/** Room kept between an open panel and the edge of what scrolls it into view. */
const EDGE = 8;

/**
 * The box an open panel is placed against: the nearest ancestor that
 * positions its descendants, as for any absolutely placed element.
 */
function anchorOf(layer: HTMLElement): HTMLElement | null {
  for (let el = layer.parentElement; el; el = el.parentElement) {
    if (getComputedStyle(el).position !== 'static') return el;
  }
  return null;
}

/**
 * Lays the layer over the anchor in the layer's own CSS pixels. Rectangles
 * come in window units in Chromium and in the interface zoom's units in
 * WebKit; against the anchor's own width in CSS pixels both give the same.
 */
function cover(layer: HTMLElement, anchor: HTMLElement): void {
  const rect = anchor.getBoundingClientRect();
  const k = anchor.offsetWidth > 0 ? rect.width / anchor.offsetWidth : 1;
  const place = { left: `${rect.left / k}px`, top: `${rect.top / k}px`, width: `${anchor.offsetWidth}px`, height: `${anchor.offsetHeight}px` };
  for (const [name, value] of Object.entries(place) as [keyof typeof place, string][]) {
    if (layer.style[name] !== value) layer.style[name] = value;
  }
}

/**
 * The panel no longer widens the scroll area it opens in, so that area is
 * scrolled, as far as it goes, to show it: a probe in the anchor where the
 * panel ends is scrolled into view and removed again.
 */
function bringIntoView(layer: HTMLElement, anchor: HTMLElement): void {
  const rect = anchor.getBoundingClientRect();
  const bottom = Math.max(...Array.from(layer.children, (child) => child.getBoundingClientRect().bottom));
  // A panel that opened upward has nothing below its trigger to show.
  if (!(bottom > rect.bottom)) return;
  const k = anchor.offsetWidth > 0 ? rect.width / anchor.offsetWidth : 1;
  const probe = document.createElement('div');
  probe.style.cssText = `position:absolute;left:0;width:1px;height:${EDGE}px;top:${(bottom - rect.top) / k}px;pointer-events:none`;
  anchor.append(probe);
  probe.scrollIntoView?.({ block: 'nearest' });
  probe.remove();
}

installStyleSheet('dropdown-layer', '[data-dropdown-layer] > * { pointer-events: auto; }');

/**
 * Draws an open dropdown in the browser's top layer, above every dialog and
 * the guided tour's dim and bubble, while it stays where it is in the
 * document (focus, outside clicks and queries find it inside its field). An
 * empty box follows the anchor's rectangle every frame, so the panel inside
 * keeps the place it is given against its anchor. The hidden block marker
 * keeps single-key shortcuts off while it is open; the caller closes it.
 */
export function DropdownLayer({ children }: { anchor?: unknown; onClose?: () => void; children?: ReactNode }) {
  const ref = useRef<HTMLDivElement>(null);
  useLayoutEffect(() => {
    const layer = ref.current;
    if (!layer) return;
    // A panel with no room below its trigger opens upward, or moves up as far as it has to.
    const panel = layer.lastElementChild?.previousElementSibling;
    const fit = () => {
      if (panel instanceof HTMLElement) fitPanel(panel);
    };
    // Lists that fill in after opening change the panel's height.
    const sized = typeof ResizeObserver === 'function' && panel ? new ResizeObserver(fit) : null;
    if (panel) sized?.observe(panel);
    window.addEventListener('resize', fit);
    const stopFitting = () => {
      sized?.disconnect();
      window.removeEventListener('resize', fit);
    };
    const anchor = anchorOf(layer);
    // Without the top layer the box stays over its anchor in place, as any panel did.
    if (!anchor || typeof layer.showPopover !== 'function') {
      fit();
      return stopFitting;
    }
    layer.style.position = 'fixed';
    layer.style.inset = 'auto';
    layer.showPopover();
    cover(layer, anchor);
    // Upward first where there is no room below; what is still out of sight is scrolled to.
    fit();
    bringIntoView(layer, anchor);
    let frame = 0;
    const follow = () => {
      cover(layer, anchor);
      frame = requestAnimationFrame(follow);
    };
    frame = requestAnimationFrame(follow);
    return () => {
      cancelAnimationFrame(frame);
      stopFitting();
    };
  }, []);
  return (
    <div
      ref={ref}
      popover="manual"
      data-dropdown-layer=""
      style={{
        position: 'absolute',
        inset: 0,
        margin: 0,
        padding: 0,
        border: 'none',
        background: 'transparent',
        color: 'inherit',
        overflow: 'visible',
        pointerEvents: 'none',
      }}
    >
      {children}
      <span data-shortcuts-block="" hidden />
    </div>
  );
}
