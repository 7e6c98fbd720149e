import { useEffect, useRef } from 'react';

/**
 * While `open`, Escape and any click outside `isInside` call `close`. The
 * click listener starts one tick later so the opening click does not count.
 * The Escape is consumed (its default prevented), so a modal layer below,
 * which closes on the key's release, leaves that release alone.
 */
export function useOutsideClose(open: boolean, isInside: (target: Element) => boolean, close: () => void): void {
  const latest = useRef({ isInside, close });
  latest.current = { isInside, close };
  useEffect(() => {
    if (!open) return;
    const onKey = (e: KeyboardEvent) => {
      if (e.key !== 'Escape' || e.defaultPrevented) return;
      e.preventDefault();
      latest.current.close();
    };
    const onClick = (e: MouseEvent) => {
      const target = e.target instanceof Element ? e.target : null;
      if (!target || !latest.current.isInside(target)) latest.current.close();
    };
    window.addEventListener('keydown', onKey);
    const timer = setTimeout(() => document.addEventListener('click', onClick, true), 0);
    return () => {
      clearTimeout(timer);
      window.removeEventListener('keydown', onKey);
      document.removeEventListener('click', onClick, true);
    };
  }, [open]);
}

/** Whether the element sits inside an anchor marked with this chip-menu id. */
export function insideChipMenu(target: Element, id: string): boolean {
  return target.closest(`[data-chip-menu="${CSS.escape(id)}"]`) !== null;
}
