import { wheelHasNowhereToGo, type ScrollBox } from '../platform/wheel';

const overflowOf = (el: ScrollBox, axis: 'x' | 'y') => {
  const style = getComputedStyle(el as unknown as Element);
  return axis === 'y' ? style.overflowY : style.overflowX;
};

/** Keeps the page itself from scrolling or bouncing when nothing under the wheel can scroll. */
export function installWheelGuard(win: Window = window): () => void {
  const onWheel = (event: WheelEvent) => {
    if (event.ctrlKey) return;
    const target = event.target instanceof Element ? (event.target as unknown as ScrollBox) : null;
    if (wheelHasNowhereToGo(target, event.deltaX, event.deltaY, overflowOf)) event.preventDefault();
  };
  win.addEventListener('wheel', onWheel, { passive: false });
  return () => win.removeEventListener('wheel', onWheel);
}

/** Stops the web view's own pinch zoom on touch devices. */
export function installPinchGuard(win: Window = window): () => void {
  if (!(win.navigator.maxTouchPoints > 0)) return () => undefined;
  const onGesture = (event: Event) => event.preventDefault();
  win.addEventListener('gesturestart', onGesture, { passive: false });
  return () => win.removeEventListener('gesturestart', onGesture);
}
