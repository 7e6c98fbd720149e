import { useLayoutEffect, type CSSProperties, type ReactNode } from 'react';
import { useUiScale } from '../useFrameSettings';

/** The interface scale as a CSS value, written on the document's root element by `useUiScaleVariable`. */
export const UI_SCALE_VARIABLE = '--velmarind-ui-scale';

/**
 * Keeps the root element's scale variable equal to the store's interface
 * scale; the root layout mounts it once.
 */
export function useUiScaleVariable(): void {
  const scale = useUiScale();
  useLayoutEffect(() => {
    document.documentElement.style.setProperty(UI_SCALE_VARIABLE, String(scale));
  }, [scale]);
}

/**
 * The one box that applies the interface scale: the frame, and every layer
 * drawn outside it (dialogs, sheets, overlay routes, the palette, the coach
 * layer), so that each covers the whole window at the frame's scale.
 *
 * The box fills its parent and only its content is zoomed. A box of
 * 100 / scale percent under `zoom` is not enough: Chromium and WebKit both
 * resolve those percentages against the unzoomed parent, so at 1.25 such a
 * box covers only 80 % of the window and at 0.85 it overflows it.
 */
export function ZoomBox({ children, style, testId }: { children: ReactNode; style?: CSSProperties; testId?: string }) {
  return (
    <div
      data-zoom-box=""
      data-testid={testId}
      style={{ zoom: `var(${UI_SCALE_VARIABLE}, 1)`, width: '100%', height: '100%', position: 'relative', ...style }}
    >
      {children}
    </div>
  );
}
