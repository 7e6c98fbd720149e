import { useLayoutEffect, useRef, type ReactNode } from 'react';
import { fitPanel } from './fitPanel';

/**
 * Draws an open dropdown in place. The hidden block marker keeps single-key
 * shortcuts off while it is open; the caller positions and closes the panel,
 * and the layer moves a panel that would run out of sight (`fitPanel`).
 */
export function DropdownLayer({ children }: { anchor?: unknown; onClose?: () => void; children?: ReactNode }) {
  const marker = useRef<HTMLSpanElement>(null);
  useLayoutEffect(() => {
    const panel = marker.current?.previousElementSibling;
    if (!(panel instanceof HTMLElement)) return;
    const fit = () => fitPanel(panel);
    fit();
    // Lists that fill in after opening change the panel's height.
    const sized = typeof ResizeObserver === 'function' ? new ResizeObserver(fit) : null;
    sized?.observe(panel);
    window.addEventListener('resize', fit);
    return () => {
      sized?.disconnect();
      window.removeEventListener('resize', fit);
    };
  }, []);
  return (
    <>
      {children}
      <span ref={marker} data-shortcuts-block="" hidden />
    </>
  );
}
