/**
 * The width of a chart's box: from every layout change, and from mounting
 * re-measured every 150 ms until the same positive width has come back twice
 * in a row or 20 measurements were made (a window still settling its size).
 */
import { useEffect, useRef, useState } from 'react';

const POLL_MS = 150;
const MAX_POLLS = 20;

export function useMeasuredWidth<T extends HTMLElement>() {
  const ref = useRef<T>(null);
  const [width, setWidth] = useState(0);
  useEffect(() => {
    const el = ref.current;
    if (!el) return;
    const measure = () => {
      const w = el.clientWidth;
      setWidth(w);
      return w;
    };
    let last = measure();
    let polls = 1;
    const timer = setInterval(() => {
      const w = measure();
      polls += 1;
      if ((w > 0 && w === last) || polls >= MAX_POLLS) clearInterval(timer);
      last = w;
    }, POLL_MS);
    const observer = typeof ResizeObserver === 'undefined' ? null : new ResizeObserver(() => measure());
    observer?.observe(el);
    return () => {
      clearInterval(timer);
      observer?.disconnect();
    };
  }, []);
  return [ref, width] as const;
}
