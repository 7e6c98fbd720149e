/**
 * Windowing for a long section of task rows: only the rows near the visible
 * part of the screen's scroll area are in the document, between two spacers
 * that keep the section's full height. Rows keep their list order, so the
 * keyboard and a screen reader meet them in the same order; a focused row is
 * scrolled into view by the browser, which moves the window along with it.
 */
import { startTransition, useEffect, useLayoutEffect, useState, type RefObject } from 'react';
import { defaultRangeExtractor, useVirtualizer, type Range, type Virtualizer } from '@tanstack/react-virtual';

/** Sections up to this length are drawn whole. */
export const WINDOW_FROM = 60;
/** A row with one line of details; taller rows are measured as they are drawn. */
const ROW_ESTIMATE = 57;
/** Rows kept beyond each edge of the visible part, so a quick scroll shows no gap before the next frame. */
const OVERSCAN = 8;

/** The screen's scroll area (marked by its scroll memory), else the nearest ancestor that scrolls vertically. */
export function scrollParentOf(el: HTMLElement | null): HTMLElement | null {
  const marked = el?.parentElement?.closest<HTMLElement>('[data-scroll-area]');
  if (marked) return marked;
  for (let node = el?.parentElement ?? null; node; node = node.parentElement) {
    const overflow = getComputedStyle(node).overflowY;
    if (overflow === 'auto' || overflow === 'scroll') return node;
  }
  return null;
}

/**
 * Where `el` starts in the scroll area's content, in the area's own units.
 * Client rectangles are in window units, which differ from scroll offsets
 * under the interface scale's zoom; the area's ratio of the two converts them.
 */
export function offsetInScroll(el: HTMLElement, scroller: HTMLElement): number {
  const box = scroller.getBoundingClientRect();
  const ratio = scroller.clientHeight > 0 && box.height > 0 ? box.height / scroller.offsetHeight : 1;
  return (el.getBoundingClientRect().top - box.top - scroller.clientTop * ratio) / ratio + scroller.scrollTop;
}

/**
 * Where each named list last sat in its scroll area and how tall the area
 * was. A list shown again starts from these, so its first paint already
 * holds the visible rows instead of laying the screen out once without them.
 */
const lastPlace = new Map<string, { margin: number; height: number }>();

/** The scroll area's visible size in its own units (client sizes are unaffected by zoom). */
function observeClientRect(instance: Virtualizer<HTMLElement, HTMLElement>, cb: (rect: { width: number; height: number }) => void, name?: string) {
  const el = instance.scrollElement;
  if (!el) return;
  const report = () => {
    const rect = { width: el.clientWidth, height: el.clientHeight };
    const known = name === undefined ? undefined : lastPlace.get(name);
    if (known) known.height = rect.height;
    cb(rect);
  };
  report();
  const observer = new ResizeObserver(report);
  observer.observe(el);
  return () => observer.disconnect();
}

/**
 * The rows to draw: those near the view, and also the rows either side of a
 * focused row, so Tab and Shift+Tab always find the next row in the document
 * even when the focus reaches the edge of the drawn rows before the scroll
 * that moves the window has been handled. A focused row far from the view is
 * left out (the range stays one unbroken run of rows).
 */
export function rowsToDraw(range: Range, focused: number): number[] {
  const indexes = defaultRangeExtractor(range);
  if (focused < 0 || focused >= range.count || indexes.length === 0) return indexes;
  const first = indexes[0]!;
  const last = indexes[indexes.length - 1]!;
  if (focused < first - 1 || focused > last + 1) return indexes;
  const start = Math.max(0, Math.min(first, focused - 1));
  const end = Math.min(range.count - 1, Math.max(last, focused + 1));
  return Array.from({ length: end - start + 1 }, (_, i) => start + i);
}

/** The index (`data-index`) of the drawn row that holds the focus, or -1. */
function useFocusedRow(list: RefObject<HTMLElement | null>, enabled: boolean): number {
  const [focused, setFocused] = useState(-1);
  useEffect(() => {
    const el = list.current;
    if (!enabled || !el) return;
    const onFocusIn = (event: FocusEvent) => {
      const row = event.target instanceof Element ? event.target.closest('[data-index]') : null;
      setFocused(row && el.contains(row) ? Number(row.getAttribute('data-index')) : -1);
    };
    const onFocusOut = (event: FocusEvent) => {
      if (!(event.relatedTarget instanceof Node && el.contains(event.relatedTarget))) setFocused(-1);
    };
    el.addEventListener('focusin', onFocusIn);
    el.addEventListener('focusout', onFocusOut);
    return () => {
      el.removeEventListener('focusin', onFocusIn);
      el.removeEventListener('focusout', onFocusOut);
    };
  }, [list, enabled]);
  return focused;
}

export interface RowWindow {
  /** Indexes of the rows to draw, in order. */
  indexes: number[];
  /** Heights of the spacers before and after the drawn rows. */
  before: number;
  after: number;
  /** Ref for each drawn row's element (needs `data-index`), so its real height is used. */
  measure: (el: HTMLElement | null) => void;
}

/**
 * The rows of a section to draw. `list` is the element holding the rows;
 * `keys` are the rows' ids, so a measured height follows its row when the
 * list changes; `name` (screen and section) lets the list start where it was
 * last shown. Short lists are drawn whole.
 */
export function useRowWindow(list: RefObject<HTMLElement | null>, keys: readonly string[], name?: string): RowWindow | null {
  const windowed = keys.length > WINDOW_FROM;
  const [scroller, setScroller] = useState<HTMLElement | null>(null);
  const [start] = useState(() => (name === undefined ? undefined : lastPlace.get(name)));
  const [margin, setMargin] = useState(start?.margin ?? 0);
  // The first paint draws only the visible rows; the rows beyond its edges follow once it is on screen,
  // in a render that yields to input.
  const [overscan, setOverscan] = useState(0);
  useEffect(() => {
    if (!windowed) return;
    let timer = 0;
    const frame = requestAnimationFrame(() => {
      timer = window.setTimeout(() => startTransition(() => setOverscan(OVERSCAN)));
    });
    return () => {
      cancelAnimationFrame(frame);
      window.clearTimeout(timer);
    };
  }, [windowed]);

  useLayoutEffect(() => {
    if (!windowed) return;
    const el = list.current;
    const parent = scrollParentOf(el);
    setScroller(parent);
    if (!el || !parent) return;
    // Sections above this one grow and shrink as rows are checked off or drawn.
    const place = () => setMargin((m) => {
      const next = Math.round(offsetInScroll(el, parent));
      if (name !== undefined) lastPlace.set(name, { margin: next, height: lastPlace.get(name)?.height ?? 0 });
      return Math.abs(next - m) >= 1 ? next : m;
    });
    place();
    const observer = new ResizeObserver(place);
    observer.observe(parent);
    for (const child of Array.from(parent.children)) observer.observe(child);
    return () => observer.disconnect();
  }, [windowed, list, name]);

  const focused = useFocusedRow(list, windowed);

  const virtualizer = useVirtualizer<HTMLElement, HTMLElement>({
    count: windowed ? keys.length : 0,
    getScrollElement: () => scroller,
    estimateSize: () => ROW_ESTIMATE,
    getItemKey: (i) => keys[i] ?? i,
    overscan,
    rangeExtractor: (range) => rowsToDraw(range, focused),
    scrollMargin: margin,
    // Until the scroll area is known (before the first paint) only the overscan is drawn, so a section
    // far down the screen does not draw a screenful it will drop at once; a list shown before starts
    // from the area and place it had then.
    initialRect: { width: 0, height: start?.height ?? 0 },
    observeElementRect: (instance, cb) => observeClientRect(instance, cb, name),
    // A row is measured once the browser has laid it out (its resize observation), never by forcing a
    // layout while the rows are being attached; until then it keeps the height it had or the estimate.
    measureElement: (el, entry, instance) => {
      if (entry) return el.offsetHeight;
      const key = instance.options.getItemKey(instance.indexFromElement(el));
      return instance.itemSizeCache.get(key) ?? ROW_ESTIMATE;
    },
  });

  if (!windowed) return null;
  const items = virtualizer.getVirtualItems();
  const first = items[0];
  const last = items[items.length - 1];
  return {
    indexes: items.map((item) => item.index),
    before: first ? Math.max(0, first.start - margin) : 0,
    after: last ? Math.max(0, virtualizer.getTotalSize() - (last.end - margin)) : 0,
    measure: virtualizer.measureElement,
  };
}
