import type { ReactNode } from 'react';

/**
 * Marks a layer whose elements tour steps may point at, so the tour's bubbles
 * are drawn above it. Until the coach layer lands it only passes its children through.
 */
export function CoachScope({ children }: { children: ReactNode }) {
  return <>{children}</>;
}
