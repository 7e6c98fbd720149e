import type { ReactNode } from 'react';

/**
 * Draws an open dropdown in place. The hidden block marker keeps single-key
 * shortcuts off while it is open; the caller positions and closes the panel.
 */
export function DropdownLayer({ children }: { anchor?: unknown; onClose?: () => void; children?: ReactNode }) {
  return (
    <>
      {children}
      <span data-shortcuts-block="" hidden />
    </>
  );
}
