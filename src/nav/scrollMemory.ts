/**
 * Scroll memory: each screen's last vertical offset per path, for the life of
 * the page, restored when the screen mounts again on that path.
 */
import { useCallback, useEffect, useRef } from 'react';
import { useLocation } from 'react-router';
import { scrollKeyOf } from './routeKinds';

const offsets = new Map<string, number>();

export function getScrollOffset(path: string): number {
  return offsets.get(path) ?? 0;
}

export function setScrollOffset(path: string, y: number): void {
  offsets.set(path, y);
}

export const SCROLL_THROTTLE_MS = 32;
export const RESTORE_GIVE_UP_MS = 1000;

/**
 * The restoring rule, free of the page: fed the heights and scroll events of
 * one mounted screen, it says when to scroll and what to remember.
 */
export class ScrollRestorer {
  private pending: number | null;
  private firstTry: number | null = null;
  private viewport: number | null = null;
  private content: number | null = null;

  constructor(
    private readonly key: string,
    private readonly now: () => number = () => performance.now(),
  ) {
    const remembered = getScrollOffset(key);
    this.pending = remembered > 0 ? remembered : null;
  }

  get waiting(): boolean {
    return this.pending !== null;
  }

  /** New heights; returns the offset to scroll to now, if any. */
  measure(viewport: number, content: number): number | null {
    this.viewport = viewport;
    this.content = content;
    if (this.pending === null || this.content === 0) return null;
    this.firstTry ??= this.now();
    if (this.content - this.viewport >= this.pending - 1) {
      const target = this.pending;
      this.pending = null;
      return target;
    }
    if (this.now() - this.firstTry > RESTORE_GIVE_UP_MS) this.pending = null;
    return null;
  }

  scrolled(y: number): void {
    if (this.pending !== null) {
      if (y <= 0) return;
      this.pending = null;
    }
    setScrollOffset(this.key, y);
  }

  dragStarted(): void {
    this.pending = null;
  }
}

/** Properties for a screen's primary scrolling element. */
export function useScrollMemory<T extends HTMLElement = HTMLDivElement>(given?: React.RefObject<T | null>) {
  const own = useRef<T | null>(null);
  const ref = given ?? own;
  const { pathname } = useLocation();
  const key = scrollKeyOf(pathname);
  const restorer = useRef<ScrollRestorer | null>(null);
  if (restorer.current === null) restorer.current = new ScrollRestorer(key);
  const lastEmit = useRef(0);
  const trailing = useRef<ReturnType<typeof setTimeout> | null>(null);

  useEffect(() => {
    const el = ref.current;
    if (!el) return;
    const r = restorer.current!;
    const check = () => {
      if (!r.waiting) return;
      const target = r.measure(el.clientHeight, el.scrollHeight);
      if (target !== null) el.scrollTo({ top: target, behavior: 'instant' });
    };
    const resize = new ResizeObserver(check);
    const observeAll = () => {
      resize.observe(el);
      for (const child of Array.from(el.children)) resize.observe(child);
    };
    observeAll();
    const mutations = new MutationObserver(() => {
      observeAll();
      check();
    });
    mutations.observe(el, { childList: true, subtree: true });
    const drag = () => r.dragStarted();
    el.addEventListener('wheel', drag, { passive: true });
    el.addEventListener('touchstart', drag, { passive: true });
    check();
    return () => {
      resize.disconnect();
      mutations.disconnect();
      el.removeEventListener('wheel', drag);
      el.removeEventListener('touchstart', drag);
      if (trailing.current) clearTimeout(trailing.current);
    };
  }, [ref]);

  const onScroll = useCallback(() => {
    const el = ref.current;
    if (!el) return;
    const emit = () => {
      lastEmit.current = performance.now();
      trailing.current = null;
      restorer.current!.scrolled(el.scrollTop);
    };
    if (performance.now() - lastEmit.current >= SCROLL_THROTTLE_MS) emit();
    else if (!trailing.current) trailing.current = setTimeout(emit, SCROLL_THROTTLE_MS);
  }, [ref]);

  // The marker lets long lists inside find their scroll area without reading computed styles.
  return { ref, onScroll, 'data-scroll-area': '' };
}
