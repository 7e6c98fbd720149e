import { motion } from 'motion/react';
import { Radius, Scrim, Spring } from '../../components/tokens';
import { useAccent } from '../../components/useFrameSettings';
import type { Rect } from '../types';

/**
 * The highlight: a bordered rectangle at the hole whose huge spread shadow
 * darkens everything around it. It lets presses through; the panes decide
 * what can be pressed.
 */
export function Ring({ hole, reduced }: { hole: Rect; reduced: boolean }) {
  const accent = useAccent();
  return (
    <motion.div
      data-testid="coach-ring"
      initial={false}
      animate={{ left: hole.x, top: hole.y, width: hole.width, height: hole.height }}
      transition={reduced ? { duration: 0 } : { type: 'spring', ...Spring.snappy }}
      style={{
        position: 'absolute',
        boxSizing: 'border-box',
        border: `2px solid ${accent.primary}`,
        borderRadius: Radius.card,
        boxShadow: `0 0 0 9999px ${Scrim}`,
        pointerEvents: 'none',
      }}
    />
  );
}
