/**
 * Zoom of the hour height: Control (or Command) with the wheel, or a trackpad
 * pinch. The focal point stays in place: the scroll offset for the new height
 * is remembered and applied once that height has been laid out.
 */
import { useEffect, useLayoutEffect, useRef, type RefObject } from 'react';
import { HOUR_HEIGHT_MAX, HOUR_HEIGHT_MIN, clampHourHeight, zoomedScrollY } from '../../../rules/schedule';
import { BODY_PAD_TOP, WHEEL_LINE_HEIGHT, WHEEL_STEP_BOUND } from './constants';

interface ZoomProps {
  hourHeight: number;
  onZoom?: (hourHeight: number) => void;
}

interface GestureLike extends Event {
  scale: number;
  clientY: number;
}

const clamp = (v: number, lo: number, hi: number) => Math.min(hi, Math.max(lo, v));

export function useGridZoom(props: ZoomProps, viewportRef: RefObject<HTMLDivElement | null>): void {
  const propsRef = useRef(props);
  useLayoutEffect(() => {
    propsRef.current = props;
  });
  const pending = useRef<{ height: number; scrollY: number } | null>(null);

  useLayoutEffect(() => {
    const p = pending.current;
    const viewport = viewportRef.current;
    if (!p || !viewport || p.height !== props.hourHeight) return;
    pending.current = null;
    viewport.scrollTop = p.scrollY;
  }, [props.hourHeight, viewportRef]);

  useEffect(() => {
    const viewport = viewportRef.current;
    if (!viewport) return;
    let running = propsRef.current.hourHeight;
    let pinchBase: number | null = null;

    function request(wanted: number, clientY: number) {
      const { hourHeight, onZoom } = propsRef.current;
      if (!onZoom || !viewport) return;
      const next = clampHourHeight(wanted);
      if (next === hourHeight) return;
      const focal = clientY - viewport.getBoundingClientRect().top;
      pending.current = { height: next, scrollY: zoomedScrollY(viewport.scrollTop, focal, hourHeight, next, BODY_PAD_TOP) };
      onZoom(next);
    }

    const onWheel = (e: WheelEvent) => {
      const { hourHeight, onZoom } = propsRef.current;
      if (!onZoom || !(e.ctrlKey || e.metaKey)) return;
      e.preventDefault();
      if (pinchBase !== null) return;
      if (Math.abs(running - hourHeight) >= 1) running = hourHeight;
      const delta = clamp(e.deltaMode === WheelEvent.DOM_DELTA_LINE ? e.deltaY * WHEEL_LINE_HEIGHT : e.deltaY, -WHEEL_STEP_BOUND, WHEEL_STEP_BOUND);
      running = clamp(running * Math.exp(-delta / 100), HOUR_HEIGHT_MIN, HOUR_HEIGHT_MAX);
      request(running, e.clientY);
    };
    const onGestureStart = (e: Event) => {
      if (!propsRef.current.onZoom) return;
      e.preventDefault();
      pinchBase = propsRef.current.hourHeight;
    };
    const onGestureChange = (e: Event) => {
      if (pinchBase === null) return;
      e.preventDefault();
      const g = e as GestureLike;
      request(pinchBase * g.scale, g.clientY);
    };
    const onGestureEnd = () => {
      pinchBase = null;
    };

    viewport.addEventListener('wheel', onWheel, { passive: false });
    viewport.addEventListener('gesturestart', onGestureStart);
    viewport.addEventListener('gesturechange', onGestureChange);
    viewport.addEventListener('gestureend', onGestureEnd);
    return () => {
      viewport.removeEventListener('wheel', onWheel);
      viewport.removeEventListener('gesturestart', onGestureStart);
      viewport.removeEventListener('gesturechange', onGestureChange);
      viewport.removeEventListener('gestureend', onGestureEnd);
    };
  }, [viewportRef]);
}
