/** What the schedule screen derives from its records and state on each render; pure. */
import type { Block, Calendar, Task } from '../../domain/types';
import { addDaysKey, dateFromKey, monthGridKeys, weekStartKey } from '../../lib/dayKeys';
import type { DayLoad } from '../../rules/dayLoad';
import { daysToShowFor, isScheduleView, type ScheduleView } from '../../rules/schedule';

/** The route's view when valid, else the stored one, else the week. */
export function initialView(routeView: unknown, stored: ScheduleView | null): ScheduleView {
  if (isScheduleView(routeView)) return routeView;
  return stored ?? 'week';
}

/** While a schedule step of the guided tour runs, month and year show the week instead. */
export function effectiveView(view: ScheduleView, tourStepId: string | null | undefined): ScheduleView {
  return tourStepId?.startsWith('schedule.') && (view === 'month' || view === 'year') ? 'week' : view;
}

export function visibleRangeKeys(view: ScheduleView, anchor: string): string[] {
  if (view === 'month' || view === 'year') return monthGridKeys(anchor);
  const first = view === 'week' ? weekStartKey(anchor) : anchor;
  const count = view === 'week' ? 7 : daysToShowFor(view);
  return Array.from({ length: count }, (_, i) => addDaysKey(first, i));
}

/** Blocks of hidden calendars drop out; an id that names no calendar hides nothing. */
export function visibleBlocks(blocks: readonly Block[], calendars: readonly Calendar[], hiddenIds: readonly string[] | null): readonly Block[] {
  if (calendars.length === 0) return blocks;
  const hidden = new Set((hiddenIds ?? []).filter((id) => calendars.some((c) => c.id === id)));
  if (hidden.size === 0) return blocks;
  return blocks.filter((b) => !b.calendarId || !hidden.has(b.calendarId));
}

/** Series are expanded from noon of the day before the range to noon of the second day after it. */
export function expansionWindow(rangeKeys: readonly string[]): { fromMs: number; toMs: number } {
  const first = rangeKeys[0] ?? '';
  const last = rangeKeys[rangeKeys.length - 1] ?? first;
  return { fromMs: dateFromKey(addDaysKey(first, -1)).getTime(), toMs: dateFromKey(addDaysKey(last, 2)).getTime() };
}

/** Open top-level tasks without a time, streak tasks aside, by deadline text or else creation time. */
export function unscheduledTasks(tasks: readonly Task[]): Task[] {
  const sortKey = (t: Task) => String(t.deadline || t.createdAt || '');
  return tasks
    .filter((t) => t.status === 'open' && t.kind !== 'streak' && !t.scheduledStart && !t.parentTaskId)
    .sort((a, b) => (sortKey(a) < sortKey(b) ? -1 : sortKey(a) > sortKey(b) ? 1 : 0));
}

export interface LoadSummary {
  weight: number;
  norm: number;
  /** Weight against the norm, rounded and capped at 100. */
  percent: number;
  over: boolean;
}

export function loadSummary(overview: readonly { load: DayLoad }[]): LoadSummary {
  let weight = 0;
  let norm = 0;
  let over = false;
  for (const { load } of overview) {
    weight += load.weight;
    norm += load.norm;
    over ||= load.state === 'over';
  }
  return { weight, norm, percent: Math.min(100, Math.round((weight / Math.max(1, norm)) * 100)), over };
}
