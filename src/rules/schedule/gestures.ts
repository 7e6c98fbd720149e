/** Pointer positions as grid minutes, snapping, and what a drag or a nudge does to an item. */
import { isoAt } from '../../lib/dayKeys';
import { pad2 } from '../../lib/timeOfDay';
import { DAY_MINUTES, DRAG_SLOP_PX, SNAP_MINUTES } from './constants';
import { hourFloatOf } from './geometry';
import type { ScheduleItem } from './types';

const LAST_SLOT = DAY_MINUTES / SNAP_MINUTES - 1;

/** The grid minute at a vertical position over a whole 24-row column; neither rounded nor clamped. */
export function gridMinuteAt(y: number, top: number, height: number): number {
  return ((y - top) / height) * DAY_MINUTES;
}

/** The instant's minute counted from the start of its logical day, rounded. */
export function gridMinuteOf(iso: string, dayStartHour: number): number {
  return Math.round(60 * (hourFloatOf(iso, dayStartHour) - dayStartHour));
}

/** The instant of a grid minute on a logical day; hours before the day start fall on the next date. */
export function isoAtGridMinute(dayKey: string, minute: number, dayStartHour: number): string {
  const whole = Math.floor(minute);
  const hour = (dayStartHour + Math.floor(whole / 60)) % 24;
  return isoAt(dayKey, hour, whole % 60, dayStartHour);
}

export function hmAtGridMinute(minute: number, dayStartHour: number): string {
  const m = (((60 * dayStartHour + Math.floor(minute)) % DAY_MINUTES) + DAY_MINUTES) % DAY_MINUTES;
  return `${pad2(Math.floor(m / 60))}:${pad2(m % 60)}`;
}

/** Nearest multiple of the snap step; halves round up. */
export function snapMinutes(minutes: number): number {
  return Math.floor(minutes / SNAP_MINUTES + 0.5) * SNAP_MINUTES;
}

export function passedSlop(dx: number, dy: number): boolean {
  return Math.hypot(dx, dy) >= DRAG_SLOP_PX;
}

/** Series occurrences, projected tasks, all-day and habit items, and items without a record stay put. */
export function isDraggable(item: Pick<ScheduleItem, 'projected' | 'seriesId' | 'allDay' | 'kind' | 'blockId' | 'taskId' | 'readOnly'>): boolean {
  if (item.projected || item.seriesId || item.allDay || item.readOnly || item.kind === 'habit') return false;
  return !!(item.blockId || item.taskId);
}

function slotOf(minute: number): number {
  return Math.min(LAST_SLOT, Math.max(0, Math.floor(minute / SNAP_MINUTES)));
}

/** The selected range from press to pointer: at least one slot, never the whole day. */
export function slotRange(pressMinute: number, pointerMinute: number): { start: number; end: number } {
  const a = slotOf(pressMinute);
  let b = slotOf(pointerMinute);
  if (Math.abs(b - a) >= LAST_SLOT) b = a + Math.sign(b - a) * (LAST_SLOT - 1);
  return { start: Math.min(a, b) * SNAP_MINUTES, end: (Math.max(a, b) + 1) * SNAP_MINUTES };
}

export function columnAt(x: number, left: number, columnWidth: number, columns: number): number {
  return Math.min(columns - 1, Math.max(0, Math.floor((x - left) / columnWidth)));
}

/** Snapped new start of a dragged item, kept inside the logical day. */
export function movedStart(pointerMinute: number, grabOffset: number, duration: number): number {
  const latest = Math.floor((DAY_MINUTES - duration) / SNAP_MINUTES) * SNAP_MINUTES;
  return Math.max(0, Math.min(latest, snapMinutes(pointerMinute - grabOffset)));
}

/** The start after a keyboard nudge, or null when the day's edge stops it. */
export function nudgedStart(start: number, delta: number, duration: number): number | null {
  const next = movedStart(start + delta, 0, duration);
  return Math.sign(next - start) === Math.sign(delta) ? next : null;
}

/** Snapped new length of an item resized at its lower edge; never below one step. */
export function resizedDuration(pointerMinute: number, start: number, endOffset = 0): number {
  const end = Math.min(DAY_MINUTES, snapMinutes(pointerMinute - endOffset));
  return Math.max(SNAP_MINUTES, end - start);
}

/** The patch for a task placed on the grid; with `keepLength` its estimate becomes the placed length. */
export function placedTaskPatch(
  startIso: string,
  endIso: string,
  keepLength: boolean,
): { scheduledStart: string; estimatedMinutes?: number } {
  if (!keepLength) return { scheduledStart: startIso };
  return { scheduledStart: startIso, estimatedMinutes: Math.round((Date.parse(endIso) - Date.parse(startIso)) / 60_000) };
}
