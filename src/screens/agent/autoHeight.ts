/**
 * A text box that grows with its lines between two heights, where the engine
 * cannot size it from its content by itself (`field-sizing: content`; the
 * desktop window's WebKit has no such rule). Heights are CSS pixels, so the
 * interface scale's zoom leaves them as they are.
 */
import { useEffect, useLayoutEffect, type CSSProperties, type RefObject } from 'react';

const sizesItself = typeof CSS !== 'undefined' && typeof CSS.supports === 'function' && CSS.supports('field-sizing', 'content');

/** Style for the box (the heights count its padding): the engine's own sizing where it has it, else the height this hook sets. */
export function autoHeightStyle(min: number, max: number): CSSProperties {
  const box: CSSProperties = { minHeight: min, maxHeight: max, boxSizing: 'border-box' };
  return sizesItself ? ({ ...box, fieldSizing: 'content' } as CSSProperties) : { ...box, height: min, overflowY: 'hidden' };
}

function fit(box: HTMLTextAreaElement, min: number, max: number): void {
  box.style.height = 'auto';
  const wanted = box.scrollHeight;
  box.style.height = `${Math.min(max, Math.max(min, wanted))}px`;
  // Past the top height the box scrolls inside.
  box.style.overflowY = wanted > max ? 'auto' : 'hidden';
}

export function useAutoHeight(ref: RefObject<HTMLTextAreaElement | null>, value: string, min: number, max: number): void {
  useLayoutEffect(() => {
    if (!sizesItself && ref.current) fit(ref.current, min, max);
  }, [ref, value, min, max]);

  // A narrower box wraps into more lines.
  useEffect(() => {
    const box = ref.current;
    if (sizesItself || !box || typeof ResizeObserver !== 'function') return;
    let width = box.clientWidth;
    const watch = new ResizeObserver(() => {
      if (box.clientWidth === width) return;
      width = box.clientWidth;
      fit(box, min, max);
    });
    watch.observe(box);
    return () => watch.disconnect();
  }, [ref, min, max]);
}
