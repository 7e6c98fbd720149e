/** Fades a new screen in on every route change, except into, out of and between certain routes. */
import { useLayoutEffect, useRef, type ReactNode } from 'react';
import { useLocation } from 'react-router';
import { Duration } from '../components/tokens';
import { isOverlayRoute, isProgressSection } from './routeKinds';

export function shouldFade(previous: string, next: string, reducedMotion: boolean): boolean {
  if (previous === next) return false;
  if (isOverlayRoute(previous) || isOverlayRoute(next)) return false;
  if (isProgressSection(previous) && isProgressSection(next)) return false;
  return !reducedMotion;
}

const prefersReducedMotion = () => typeof window.matchMedia === 'function' && window.matchMedia('(prefers-reduced-motion: reduce)').matches;

export function RouteTransition({ children }: { children: ReactNode }) {
  const { pathname } = useLocation();
  const ref = useRef<HTMLDivElement>(null);
  const previous = useRef(pathname);
  useLayoutEffect(() => {
    const from = previous.current;
    previous.current = pathname;
    if (!ref.current || !shouldFade(from, pathname, prefersReducedMotion())) return;
    ref.current.animate(
      [
        { opacity: 0, transform: 'translateY(8px)' },
        { opacity: 1, transform: 'translateY(0)' },
      ],
      { duration: Duration.slow, easing: 'ease-out' },
    );
  }, [pathname]);
  return (
    <div ref={ref} data-testid="route-transition" style={{ flex: 1, minHeight: 0, height: '100%', display: 'flex', flexDirection: 'column' }}>
      {children}
    </div>
  );
}
