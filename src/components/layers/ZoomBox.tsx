import type { CSSProperties, ReactNode } from 'react';
import { useUiScale } from '../useFrameSettings';

/**
 * Layers live outside the zoomed frame; this box gives their content the
 * frame's zoom while still covering the whole window.
 */
export function ZoomBox({ children, style }: { children: ReactNode; style?: CSSProperties }) {
  const scale = useUiScale();
  return (
    <div style={{ zoom: scale, width: `${100 / scale}%`, height: `${100 / scale}%`, position: 'relative', ...style }}>{children}</div>
  );
}
