/** The schedule's paging animation: slide out, swap the content, slide in; or follow a drag and settle. */
import { useCallback, useRef } from 'react';
import { animate, useMotionValue, useReducedMotion, type MotionValue } from 'motion/react';

export type SlideDirection = 'next' | 'prev';

const UNMEASURED_WIDTH = 360;
const easeInQuad = [0.55, 0.085, 0.68, 0.53] as const;
const easeOutCubic = [0.215, 0.61, 0.355, 1] as const;

/** Where a page goes when it leaves: to the left for "next", to the right for "prev". */
export const leaveOffset = (direction: SlideDirection, width: number, fraction: number) => (direction === 'next' ? -1 : 1) * width * fraction;

/** How faded a page is while dragged by dx. */
export const followOpacity = (dx: number, width: number) => 1 - Math.min(0.5, Math.abs(dx) / width);

export interface PageSlide {
  style: { x: MotionValue<number>; opacity: MotionValue<number>; scale: MotionValue<number> };
  onLayout: (width: number) => void;
  leave(direction: SlideDirection, done: () => void, fraction?: number): void;
  enter(direction: SlideDirection, fraction?: number, resetOpacity?: boolean): void;
  slide(direction: SlideDirection, swap: () => void, fraction?: number): void;
  swap(done: () => void): void;
  follow(dx: number): void;
  settle(): void;
}

export function usePageSlide(): PageSlide {
  const x = useMotionValue(0);
  const opacity = useMotionValue(1);
  const scale = useMotionValue(1);
  const width = useRef(UNMEASURED_WIDTH);
  const reduced = useReducedMotion() ?? false;

  const reset = useCallback(() => {
    x.set(0);
    opacity.set(1);
    scale.set(1);
  }, [x, opacity, scale]);

  const leave = useCallback(
    (direction: SlideDirection, done: () => void, fraction = 0.5) => {
      if (reduced) {
        reset();
        done();
        return;
      }
      const t = { duration: 0.14, ease: easeInQuad };
      void animate(opacity, 0, t);
      void animate(x, leaveOffset(direction, width.current, fraction), t).then(done);
    },
    [reduced, reset, x, opacity],
  );

  const enter = useCallback(
    (direction: SlideDirection, fraction = 0.5, resetOpacity = false) => {
      if (reduced) return reset();
      x.set(-leaveOffset(direction, width.current, fraction) / 2);
      if (resetOpacity) opacity.set(0);
      const t = { duration: 0.22, ease: easeOutCubic };
      void animate(x, 0, t);
      void animate(opacity, 1, t);
    },
    [reduced, reset, x, opacity],
  );

  const swap = useCallback(
    (done: () => void) => {
      if (reduced) {
        done();
        return;
      }
      const out = { duration: 0.09, ease: easeInQuad };
      void animate(scale, 0.98, out);
      void animate(opacity, 0, out).then(() => {
        done();
        x.set(0);
        const back = { duration: 0.2, ease: easeOutCubic };
        void animate(opacity, 1, back);
        void animate(scale, 1, back);
      });
    },
    [reduced, x, opacity, scale],
  );

  const slide = useCallback(
    (direction: SlideDirection, swapContent: () => void, fraction = 0.5) => {
      leave(
        direction,
        () => {
          swapContent();
          enter(direction, fraction);
        },
        fraction,
      );
    },
    [leave, enter],
  );

  const follow = useCallback(
    (dx: number) => {
      x.set(dx);
      opacity.set(followOpacity(dx, width.current));
    },
    [x, opacity],
  );

  const settle = useCallback(() => {
    const t = { duration: 0.22, ease: easeOutCubic };
    void animate(x, 0, t);
    void animate(opacity, 1, t);
  }, [x, opacity]);

  const onLayout = useCallback((w: number) => {
    if (w > 0) width.current = w;
  }, []);

  return { style: { x, opacity, scale }, onLayout, leave, enter, slide, swap, follow, settle };
}
