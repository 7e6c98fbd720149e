import { useReducedMotion } from 'motion/react';
import { useBreakpoint } from '../../components/tokens';
import { useUiScale } from '../../components/useFrameSettings';

/**
 * The window's size in a host's units and the factor from window units to
 * them. Every host lies inside a box zoomed by the interface scale, so its
 * units are window units divided by that scale.
 */
export function useHostWindow(): { winW: number; winH: number; scale: number; reduced: boolean } {
  const { width, height } = useBreakpoint();
  const scale = useUiScale();
  const reduced = useReducedMotion() ?? false;
  return { winW: width / scale, winH: height / scale, scale, reduced };
}
