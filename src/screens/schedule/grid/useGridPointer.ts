/**
 * Pointer drags and keyboard nudges of the hour grid. The listeners sit on
 * the window and are attached once: a drag may start outside the grid (a task
 * in the side panel), and every handler reads the current properties from a
 * reference refreshed after each render. Pointer moves only record the
 * position; the target is worked out once per animation frame and only a
 * changed target touches the ghost cell.
 */
import { useEffect, useLayoutEffect, useRef, type RefObject } from 'react';
import {
  DAY_MINUTES,
  DEFAULT_TASK_MINUTES,
  columnAt,
  gridMinuteAt,
  gridMinuteOf,
  isDraggable,
  isoAtGridMinute,
  movedStart,
  nudgedStart,
  passedSlop,
  resizedDuration,
  slotRange,
  type ScheduleItem,
} from '../../../rules/schedule';
import { AUTOSCROLL_EDGE, AUTOSCROLL_STEP } from './constants';
import { createDragOverlay } from './dragOverlay';
import type { GhostCell } from './ghostCell';
import type { TileHover } from './tileHover';
import type { HourGridProps } from './types';

type DragKind = 'move' | 'resize' | 'select' | 'task';

interface Drag {
  kind: DragKind;
  pointerId: number;
  pressX: number;
  pressY: number;
  x: number;
  y: number;
  started: boolean;
  allowed: boolean;
  /** The pressed day; none yet for a task dragged in from outside. */
  dayKey: string | null;
  start: number;
  length: number;
  title: string;
  color: string;
  grabOffset: number;
  item?: ScheduleItem;
  chip?: HTMLElement;
  taskId?: string;
  target: Target | null;
  frame: number;
}

interface Target {
  dayKey: string;
  start: number;
  length: number;
}

const MINUTE_MS = 60_000;
const NUDGE_MINUTES = 15;

function endIsoOf(startIso: string, minutes: number): string {
  return new Date(Date.parse(startIso) + minutes * MINUTE_MS).toISOString();
}

function sameTarget(a: Target | null, b: Target | null): boolean {
  return a === b || (!!a && !!b && a.dayKey === b.dayKey && a.start === b.start && a.length === b.length);
}

function attrOf(el: Element | null, name: string): string | null {
  return el instanceof HTMLElement ? el.getAttribute(name) : null;
}

export function useGridPointer(
  props: HourGridProps,
  rootRef: RefObject<HTMLDivElement | null>,
  ghost: GhostCell,
  tileHover: TileHover,
): void {
  const propsRef = useRef(props);
  useLayoutEffect(() => {
    propsRef.current = props;
  });
  const refocusKey = useRef<string | null>(null);

  // After a nudge re-renders the grid, the moved chip gets the focus back.
  useLayoutEffect(() => {
    const key = refocusKey.current;
    if (!key) return;
    const chip = rootRef.current?.querySelector<HTMLElement>(`[data-item-key="${CSS.escape(key)}"]`);
    if (chip) {
      refocusKey.current = null;
      chip.focus();
    }
  });

  useEffect(() => {
    let drag: Drag | null = null;
    // 'release': waiting for the button to come up; 'click': swallow the next click.
    let swallow: 'release' | 'click' | null = null;
    let swallowTimer = 0;
    const overlay = createDragOverlay();

    const root = () => rootRef.current;
    const columns = () => Array.from(root()?.querySelectorAll<HTMLElement>('[data-day-col]') ?? []);
    const ownColumn = (el: Element | null) => {
      const col = el?.closest<HTMLElement>('[data-day-col]') ?? null;
      return col && root()?.contains(col) ? col : null;
    };
    const minuteAtY = (y: number) => {
      const first = columns()[0];
      if (!first) return 0;
      const box = first.getBoundingClientRect();
      return gridMinuteAt(y, box.top, box.height);
    };

    function targetFor(d: Drag): Target | null {
      const p = propsRef.current;
      const cols = columns();
      const first = cols[0];
      const last = cols[cols.length - 1];
      if (!first || !last) return null;
      // One read of the first column's box serves the time and the day under the pointer.
      const firstBox = first.getBoundingClientRect();
      const pointer = gridMinuteAt(d.y, firstBox.top, firstBox.height);
      if (d.kind === 'resize') {
        return { dayKey: d.dayKey!, start: d.start, length: resizedDuration(pointer, d.start, d.grabOffset - d.length) };
      }
      if (d.kind === 'select') {
        const range = slotRange(d.start, pointer);
        return { dayKey: d.dayKey!, start: range.start, length: range.end - range.start };
      }
      const viewport = p.scrollRef.current?.getBoundingClientRect();
      const left = firstBox.left;
      const right = last === first ? firstBox.right : last.getBoundingClientRect().right;
      if (!viewport || d.y < viewport.top || d.y > viewport.bottom || d.x < left || d.x > right) return null;
      const width = firstBox.width;
      const index = columnAt(d.x, left, width, cols.length);
      const dayKey = cols[index]?.dataset.dayCol;
      if (!dayKey) return null;
      return { dayKey, start: movedStart(pointer, d.grabOffset, d.length), length: d.length };
    }

    function showGhost(d: Drag) {
      const t = d.target;
      if (!t) {
        ghost.set(null);
        return;
      }
      const startIso = isoAtGridMinute(t.dayKey, t.start, propsRef.current.dayStartHour);
      ghost.set({ dayKey: t.dayKey, startIso, endIso: endIsoOf(startIso, t.length), title: d.title, color: d.color });
    }

    // The overlay hides the tiles from the pointer, so the drag places their hover fill;
    // every frame, as a scroll or zoom moves the tiles under a still pointer.
    function hoverUnder(d: Drag) {
      const tile = overlay.beneath(d.x, d.y)?.closest<HTMLElement>('[data-hour-tile]') ?? null;
      tileHover.pin(tile && root()?.contains(tile) ? tile : null);
    }

    function frame() {
      const d = drag;
      if (!d) return;
      hoverUnder(d);
      d.frame = requestAnimationFrame(frame);
      // A drag that may not move its chip scrolls nothing and shows no ghost.
      if (!d.allowed) return;
      const viewport = propsRef.current.scrollRef.current;
      if (viewport) {
        const box = viewport.getBoundingClientRect();
        if (d.x >= box.left && d.x <= box.right) {
          if (d.y >= box.top && d.y < box.top + AUTOSCROLL_EDGE) viewport.scrollTop -= AUTOSCROLL_STEP;
          else if (d.y <= box.bottom && d.y > box.bottom - AUTOSCROLL_EDGE) viewport.scrollTop += AUTOSCROLL_STEP;
        }
      }
      const next = targetFor(d);
      if (!sameTarget(next, d.target)) {
        d.target = next;
        showGhost(d);
      }
    }

    function begin(d: Drag) {
      d.started = true;
      overlay.show(!d.allowed ? 'not-allowed' : d.kind === 'resize' || d.kind === 'select' ? 'ns-resize' : 'grabbing');
      if (d.allowed && d.kind === 'move' && d.chip) d.chip.style.opacity = '0.4';
      d.frame = requestAnimationFrame(frame);
    }

    function end(apply: boolean) {
      const d = drag;
      if (!d) return;
      drag = null;
      cancelAnimationFrame(d.frame);
      if (d.started) {
        overlay.hide();
        tileHover.unpin();
        if (d.chip) d.chip.style.opacity = '';
      }
      ghost.set(null);
      if (!apply || !d.started || !d.allowed) return;
      // The last pointer position may not have had its frame yet.
      const t = targetFor(d);
      if (!t) return;
      const p = propsRef.current;
      const startIso = isoAtGridMinute(t.dayKey, t.start, p.dayStartHour);
      const endIso = endIsoOf(startIso, t.length);
      if (d.kind === 'select') p.onSelectRange?.(t.dayKey, t.start, t.start + t.length);
      else if (d.kind === 'task') p.onDropTask?.(d.taskId!, t.dayKey, startIso, endIso);
      else if (d.item && !(t.dayKey === d.dayKey && t.start === d.start && t.length === d.length)) {
        p.onMoveItem?.(d.item, t.dayKey, startIso, endIso);
      }
    }

    function swallowNextClick() {
      swallow = 'click';
      window.clearTimeout(swallowTimer);
      // The click follows its release in the same turn; nothing later is eaten.
      swallowTimer = window.setTimeout(() => {
        if (swallow === 'click') swallow = null;
      }, 0);
    }

    function pressFor(e: PointerEvent): Drag | null {
      const p = propsRef.current;
      const el = e.target instanceof Element ? e.target : null;
      if (!el || !root()) return null;
      const base = {
        pointerId: e.pointerId,
        pressX: e.clientX,
        pressY: e.clientY,
        x: e.clientX,
        y: e.clientY,
        started: false,
        allowed: true,
        target: null,
        frame: 0,
      };
      const chip = el.closest<HTMLElement>('[data-item-key]');
      const chipColumn = chip ? ownColumn(chip) : null;
      if (chip && chipColumn) {
        if (!p.onMoveItem) return null;
        const dayKey = chipColumn.dataset.dayCol ?? '';
        const key = chip.dataset.itemKey;
        const item = p.itemsForDay(dayKey).find((i) => i.key === key);
        if (!item) return null;
        const start = gridMinuteOf(item.startIso, p.dayStartHour);
        const length = Math.round((Date.parse(item.endIso) - Date.parse(item.startIso)) / MINUTE_MS);
        const resize = !!el.closest('[data-drag-resize]');
        return {
          ...base,
          kind: resize ? 'resize' : 'move',
          allowed: isDraggable(item),
          dayKey,
          start,
          length,
          title: item.title,
          color: item.color,
          grabOffset: minuteAtY(e.clientY) - start,
          item,
          chip,
        };
      }
      const task = el.closest<HTMLElement>('[data-drag-task-id]');
      if (task) {
        if (!p.onDropTask) return null;
        const minutes = Number(attrOf(task, 'data-drag-minutes'));
        return {
          ...base,
          kind: 'task',
          dayKey: null,
          start: 0,
          length: Number.isFinite(minutes) && minutes > 0 ? Math.min(DAY_MINUTES, Math.round(minutes)) : DEFAULT_TASK_MINUTES,
          title: attrOf(task, 'data-drag-title') ?? '',
          color: p.accent.primary,
          grabOffset: 0,
          taskId: task.dataset.dragTaskId ?? '',
        };
      }
      const column = ownColumn(el);
      if (column && p.onSelectRange) {
        return {
          ...base,
          kind: 'select',
          dayKey: column.dataset.dayCol ?? '',
          start: minuteAtY(e.clientY),
          length: 0,
          title: '',
          color: p.accent.primary,
          grabOffset: 0,
        };
      }
      return null;
    }

    const onPointerDown = (e: PointerEvent) => {
      if (swallow) {
        swallow = null;
        window.clearTimeout(swallowTimer);
      }
      const p = propsRef.current;
      if (drag || e.button !== 0 || e.ctrlKey || e.pointerType === 'touch') return;
      if (!p.onMoveItem && !p.onSelectRange) return;
      drag = pressFor(e);
    };

    const onPointerMove = (e: PointerEvent) => {
      const d = drag;
      if (!d || e.pointerId !== d.pointerId) return;
      if (e.buttons === 0) {
        end(false);
        return;
      }
      d.x = e.clientX;
      d.y = e.clientY;
      if (!d.started && passedSlop(d.x - d.pressX, d.y - d.pressY)) begin(d);
    };

    const onPointerUp = (e: PointerEvent) => {
      if (swallow === 'release' && e.button === 0) {
        swallowNextClick();
        return;
      }
      const d = drag;
      if (!d || e.button !== 0 || e.pointerId !== d.pointerId) return;
      d.x = e.clientX;
      d.y = e.clientY;
      const started = d.started;
      end(true);
      if (started) swallowNextClick();
    };

    const onPointerCancel = (e: PointerEvent) => {
      if (drag && e.pointerId === drag.pointerId) end(false);
    };

    const onBlur = () => {
      end(false);
      swallow = null;
    };

    const onClick = (e: MouseEvent) => {
      if (swallow !== 'click') return;
      swallow = null;
      e.preventDefault();
      e.stopPropagation();
    };

    const onKeyDown = (e: KeyboardEvent) => {
      if (e.key === 'Escape' && drag?.started) {
        e.preventDefault();
        end(false);
        swallow = 'release';
        return;
      }
      if (drag || !e.altKey || e.ctrlKey || e.metaKey) return;
      if (e.key !== 'ArrowUp' && e.key !== 'ArrowDown' && e.key !== 'ArrowLeft' && e.key !== 'ArrowRight') return;
      nudge(e);
    };

    function nudge(e: KeyboardEvent) {
      const p = propsRef.current;
      if (!p.onMoveItem) return;
      const chip = document.activeElement instanceof HTMLElement ? document.activeElement.closest<HTMLElement>('[data-item-key]') : null;
      const column = chip ? ownColumn(chip) : null;
      if (!chip || !column) return;
      const dayKey = column.dataset.dayCol ?? '';
      const item = p.itemsForDay(dayKey).find((i) => i.key === chip.dataset.itemKey);
      if (!item || !isDraggable(item)) return;
      const start = gridMinuteOf(item.startIso, p.dayStartHour);
      const length = Math.round((Date.parse(item.endIso) - Date.parse(item.startIso)) / MINUTE_MS);
      let target: Target | null = null;
      if (e.key === 'ArrowUp' || e.key === 'ArrowDown') {
        const next = nudgedStart(start, e.key === 'ArrowUp' ? -NUDGE_MINUTES : NUDGE_MINUTES, length);
        if (next !== null) target = { dayKey, start: next, length };
      } else {
        const index = p.dayKeys.indexOf(dayKey) + (e.key === 'ArrowLeft' ? -1 : 1);
        const day = p.dayKeys[index];
        if (index >= 0 && day) target = { dayKey: day, start, length };
      }
      e.preventDefault();
      if (!target) return;
      const startIso = isoAtGridMinute(target.dayKey, target.start, p.dayStartHour);
      refocusKey.current = item.key;
      p.onMoveItem(item, target.dayKey, startIso, endIsoOf(startIso, length));
    }

    const listeners: [string, EventListener, boolean][] = [
      ['pointerdown', onPointerDown as EventListener, false],
      ['pointermove', onPointerMove as EventListener, false],
      ['pointerup', onPointerUp as EventListener, false],
      ['pointercancel', onPointerCancel as EventListener, false],
      ['blur', onBlur, false],
      // Capture, so the swallowed click reaches no button below.
      ['click', onClick as EventListener, true],
      ['keydown', onKeyDown as EventListener, false],
    ];
    for (const [type, fn, capture] of listeners) window.addEventListener(type, fn, capture);
    return () => {
      end(false);
      window.clearTimeout(swallowTimer);
      for (const [type, fn, capture] of listeners) window.removeEventListener(type, fn, capture);
    };
  }, [ghost, rootRef, tileHover]);
}
