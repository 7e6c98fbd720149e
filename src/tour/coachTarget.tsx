/**
 * How screens offer their elements to the tour: a registered target the coach
 * layer can measure and scroll to. The element also carries its target id in
 * `data-coach-target`, a handle for browser scenarios.
 */
import { useContext, useEffect, useMemo, useState, type HTMLAttributes, type Ref, type RefObject } from 'react';
import { CoachHostContext } from './coachHost';
import { useTourStore } from './tourStore';
import type { Rect, Surroundings, TargetHandle } from './types';

/**
 * The element's rectangle in window coordinates, or undefined when it is
 * detached or empty. Chromium gives rectangles inside the interface scale's
 * zoomed box in window units already; WebKit gives them in the box's own
 * zoomed units. The box against its unzoomed parent tells which, so both
 * engines end in window units.
 */
export function measureElement(element: Element): Rect | undefined {
  if (!element.isConnected) return undefined;
  const box = element.getBoundingClientRect();
  if (box.width <= 0 || box.height <= 0) return undefined;
  const zoomed = element.closest('[data-zoom-box]');
  const outer = zoomed?.parentElement?.getBoundingClientRect();
  const inner = zoomed?.getBoundingClientRect();
  if (!outer || !inner || inner.width <= 0 || outer.width <= 0 || Math.abs(outer.width - inner.width) < 0.5) {
    return { x: box.left, y: box.top, width: box.width, height: box.height };
  }
  const k = outer.width / inner.width;
  return {
    x: outer.left + (box.left - inner.left) * k,
    y: outer.top + (box.top - inner.top) * k,
    width: box.width * k,
    height: box.height * k,
  };
}

/** Marks a form's row of buttons (Cancel, Save, Delete), which the tour's bubble leaves in sight. */
export const formActions = { 'data-form-actions': '' } as const;

const CONTROLS = 'input, textarea, select, button, a[href], [role="switch"], [role="tab"], [role="radio"], [role="checkbox"], [role="slider"], [contenteditable="true"]';

function intersect(a: Rect, b: Rect): Rect | undefined {
  const x = Math.max(a.x, b.x);
  const y = Math.max(a.y, b.y);
  const width = Math.min(a.x + a.width, b.x + b.width) - x;
  const height = Math.min(a.y + a.height, b.y + b.height) - y;
  return width > 0 && height > 0 ? { x, y, width, height } : undefined;
}

/** The part of the element that is not clipped away by the boxes it is scrolled in, below `top`. */
function visibleRect(element: Element, top: Element): Rect | undefined {
  let rect = measureElement(element);
  for (let box = element.parentElement; rect && box && box !== top; box = box.parentElement) {
    const style = getComputedStyle(box);
    if (style.overflowX === 'visible' && style.overflowY === 'visible') continue;
    const clip = measureElement(box);
    rect = clip && intersect(rect, clip);
  }
  return rect;
}

/**
 * The buttons and fields of the dialog or form the element lies in, as far
 * as they show, leaving out the element itself, the tour's own bubble and
 * open menus, which draw above everything; and the form's surface, the
 * nearest box around both the element and the form's row of buttons.
 * Nothing outside a dialog.
 */
function surroundingsOf(element: Element): Surroundings {
  const layer = element.closest('[aria-modal="true"]');
  if (!layer) return { keep: [], avoid: [] };
  const keep: Rect[] = [];
  const avoid: Rect[] = [];
  for (const control of layer.querySelectorAll(CONTROLS)) {
    if (element.contains(control) || control.closest('[data-coach-host], [data-dropdown-layer]')) continue;
    const rect = visibleRect(control, layer);
    if (rect) (control.closest('[data-form-actions]') ? keep : avoid).push(rect);
  }
  const actions = layer.querySelector('[data-form-actions]');
  let surface = actions?.parentElement;
  while (surface && surface !== layer && !surface.contains(element)) surface = surface.parentElement;
  const form = surface && surface.contains(element) ? measureElement(surface) : undefined;
  return form ? { keep, avoid, form } : { keep, avoid };
}

/**
 * Registers the element under `id` while it is mounted, the id is non-empty
 * and `enabled` holds; returns the ref callback to attach. `scrollRef` is
 * accepted for layouts with a separate scroll container; `reveal` already
 * scrolls the element's own scroll ancestors.
 */
export function useCoachTarget<T extends Element = HTMLElement>(
  id: string | null | undefined,
  enabled = true,
  _scrollRef?: RefObject<Element | null>,
): (element: T | null) => void {
  const [element, setElement] = useState<T | null>(null);
  const hostId = useContext(CoachHostContext);

  useEffect(() => {
    if (!element || !id || !enabled) return;
    const handle: TargetHandle = {
      hostId,
      measure: () => measureElement(element),
      reveal: (align) => element.scrollIntoView?.({ block: align, inline: 'nearest' }),
      surroundings: () => surroundingsOf(element),
    };
    element.setAttribute('data-coach-target', id);
    const store = useTourStore.getState();
    store.register(id, handle);
    return () => {
      if (element.getAttribute('data-coach-target') === id) element.removeAttribute('data-coach-target');
      useTourStore.getState().unregister(id, handle);
    };
  }, [element, id, enabled, hostId]);

  return setElement;
}

/** Ref callback that feeds several refs of one element. */
export function mergeRefs<T>(...refs: (Ref<T> | undefined)[]): (element: T | null) => void {
  return (element) => {
    for (const ref of refs) {
      if (typeof ref === 'function') ref(element);
      else if (ref) (ref as { current: T | null }).current = element;
    }
  };
}

export interface CoachViewProps extends HTMLAttributes<HTMLDivElement> {
  target: string | null | undefined;
  enabled?: boolean;
  scrollRef?: RefObject<Element | null>;
  ref?: Ref<HTMLDivElement>;
}

/** A plain block that registers itself as the coach target `target`. */
export function CoachView({ target, enabled = true, scrollRef, ref, ...rest }: CoachViewProps) {
  const coachRef = useCoachTarget<HTMLDivElement>(target, enabled, scrollRef);
  const refs = useMemo(() => mergeRefs(coachRef, ref), [coachRef, ref]);
  return <div ref={refs} {...rest} />;
}

/** The current step's id while a run is running, else undefined. */
export function useTourStepId(): string | undefined {
  return useTourStore((state) => (state.run?.status === 'running' ? state.run.stepId : undefined));
}
