import { useSyncExternalStore } from 'react';

export const Radius = { chip: 8, card: 12, toggle: 16, panel: 12, screen: 0, sheet: 16, menu: 12 } as const;
export const Inset = { card: 14, row: 12 } as const;
export const Spacing = { half: 2, one: 4, two: 8, three: 16, four: 24, five: 32, six: 64 } as const;

export const SidebarWidth = { expanded: 264, collapsed: 60, min: 180, max: 320 } as const;
/** The widest a screen's content column grows. */
export const ContentMaxWidth = 1280;
export const UiScale = { min: 0.85, max: 1.4, step: 0.05, default: 1 } as const;
export const IS_BETA = true;

const clamp = (v: number, lo: number, hi: number) => Math.min(hi, Math.max(lo, v));

export function clampSidebarWidth(w: number): number {
  return Math.round(clamp(w, SidebarWidth.min, SidebarWidth.max));
}

export function clampUiScale(s: number): number {
  return Math.round(clamp(s, UiScale.min, UiScale.max) * 100) / 100;
}

export const Breakpoint = { mobile: 768, tablet: 1024 } as const;
export type Tier = 'mobile' | 'tablet' | 'desktop';

export function tierForWidth(width: number): Tier {
  if (width < Breakpoint.mobile) return 'mobile';
  if (width < Breakpoint.tablet) return 'tablet';
  return 'desktop';
}

export interface BreakpointInfo {
  width: number;
  height: number;
  tier: Tier;
  isNarrow: boolean;
  isTablet: boolean;
  isMobile: boolean;
  isSmallMobile: boolean;
}

export function breakpointFor(width: number, height: number): BreakpointInfo {
  return {
    width,
    height,
    tier: tierForWidth(width),
    isNarrow: width > 0 && width < 1100,
    isTablet: width >= 1100 && width < 1280,
    isMobile: width > 0 && width < 768,
    isSmallMobile: width > 0 && width < 390,
  };
}

const windowSize = () => (typeof window === 'undefined' ? '0x0' : `${window.innerWidth}x${window.innerHeight}`);
function subscribeResize(onChange: () => void): () => void {
  window.addEventListener('resize', onChange);
  return () => window.removeEventListener('resize', onChange);
}

/** The layout tier and flags for the window's own size (not divided by the interface scale). */
export function useBreakpoint(): BreakpointInfo {
  const size = useSyncExternalStore(subscribeResize, windowSize, () => '0x0');
  const [w, h] = size.split('x').map(Number) as [number, number];
  return breakpointFor(w, h);
}
