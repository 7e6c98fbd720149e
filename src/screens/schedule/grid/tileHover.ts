/**
 * The hover fill of the hour tiles, drawn by one element for the whole grid
 * that moves by a transform, so hovering never repaints the columns and
 * their chips. Its parent is the positioned body that holds the columns.
 * (A compositor layer of its own made every frame's layer update dearer.)
 */
export interface TileHover {
  /** The fill element, placed as the body's first child. */
  attach(el: HTMLElement | null): void;
  enter(tile: HTMLElement): void;
  leave(tile: HTMLElement): void;
  /** Re-reads the hovered tile's box after the grid was laid out again. */
  sync(): void;
  /**
   * While a drag covers the page the tiles get no pointer events: the drag
   * names the tile under its pointer (or none) and the tiles' own enter and
   * leave are ignored until `unpin`.
   */
  pin(tile: HTMLElement | null): void;
  unpin(): void;
}

export function createTileHover(): TileHover {
  let fill: HTMLElement | null = null;
  let tile: HTMLElement | null = null;
  let size = '';
  let pinned = false;

  const hide = () => {
    tile = null;
    if (fill) fill.style.opacity = '0';
  };
  const place = () => {
    if (!fill || !tile) return;
    if (!tile.isConnected) return hide();
    const body = fill.parentElement;
    if (!body) return hide();
    // Rects, not offsets: columns may sit at fractional positions. Under the interface scale's zoom Chromium
    // gives rects in window units and WebKit in the body's own; the body's two heights convert (the longer side,
    // so rounding matters least).
    const t = tile.getBoundingClientRect();
    const b = body.getBoundingClientRect();
    const k = b.height > 0 && body.offsetHeight > 0 ? body.offsetHeight / b.height : 1;
    const x = (t.left - b.left) * k - body.clientLeft;
    const y = (t.top - b.top) * k - body.clientTop;
    const width = t.width * k;
    const height = t.height * k;
    const nextSize = `${width}x${height}`;
    if (nextSize !== size) {
      size = nextSize;
      fill.style.width = `${width}px`;
      fill.style.height = `${height}px`;
    }
    fill.style.transform = `translate(${x}px, ${y}px)`;
    fill.style.opacity = '1';
  };

  return {
    attach(el) {
      fill = el;
      size = '';
      place();
    },
    enter(el) {
      if (pinned) return;
      tile = el;
      place();
    },
    leave(el) {
      if (!pinned && tile === el) hide();
    },
    sync: place,
    pin(el) {
      pinned = true;
      if (el === tile) return;
      if (!el) return hide();
      tile = el;
      place();
    },
    unpin() {
      pinned = false;
    },
  };
}
