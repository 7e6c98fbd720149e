/** Which items a logical day shows in its timed column and in its all-day row. */
import type { Block, Habit, Task } from '../../domain/types';
import { dayKeyOf, isoAt } from '../../lib/dayKeys';
import { habitCheckedOn, habitDueOnDay } from '../habits';
import { allDaySpan } from '../recurrence';
import { recurringOccurrenceOn } from '../taskRecurrence';
import { DEFAULT_TASK_MINUTES } from './constants';
import type { AllDayEntry, ScheduleDayContext, ScheduleItem, ScheduleItemKind } from './types';

const MINUTE_MS = 60_000;
const HOUR_MS = 3_600_000;
const BLOCK_KINDS: readonly string[] = ['task', 'habit', 'rest', 'free'];

function msOf(iso: string): number {
  return Date.parse(iso);
}

function taskMinutes(task: Task): number {
  const m = task.estimatedMinutes;
  return typeof m === 'number' && Number.isFinite(m) && m > 0 ? m : DEFAULT_TASK_MINUTES;
}

function byId<T extends { id: string }>(list: readonly T[]): Map<string, T> {
  const map = new Map<string, T>();
  for (const r of list) map.set(r.id, r);
  return map;
}

function textOr(value: unknown, fallback: string): string {
  return typeof value === 'string' ? value : fallback;
}

function taskItem(task: Task, startIso: string, projected: boolean, ctx: ScheduleDayContext): ScheduleItem {
  return {
    key: `${projected ? 'r-' : 't-'}${task.id}`,
    kind: 'task',
    startIso,
    endIso: new Date(msOf(startIso) + taskMinutes(task) * MINUTE_MS).toISOString(),
    title: textOr(task.title, ''),
    color: ctx.colorFor(task.sphereId ?? null),
    taskId: task.id,
    recurring: task.kind === 'recurring',
    projected,
  };
}

/** A block as a day entry; `tasks` and `habits` tell which of its links still exist. */
export function blockItem(
  block: Block,
  tasks: ReadonlyMap<string, Task>,
  habits: ReadonlyMap<string, Habit>,
  ctx: Pick<ScheduleDayContext, 'labels' | 'colorFor' | 'readOnlyCalendarIds'>,
): ScheduleItem {
  const task = block.taskId ? tasks.get(block.taskId) : undefined;
  const habit = !task && block.habitId ? habits.get(block.habitId) : undefined;
  const type = BLOCK_KINDS.includes(block.type) ? block.type : 'free';
  const kind: ScheduleItemKind = task ? 'task' : habit ? 'habit' : type;
  const title = task
    ? textOr(task.title, '')
    : habit
      ? textOr(habit.title, '')
      : typeof block.title === 'string'
        ? block.title
        : type === 'rest'
          ? ctx.labels.rest
          : ctx.labels.busy;
  const ownSeries = block.isRecurring && (block.recurrenceRule ?? '').trim() !== '';
  const seriesId = block.seriesId || (ownSeries ? block.id : undefined);
  const originalStart = block.originalStart || undefined;
  const item: ScheduleItem = {
    key: originalStart ? `b-${block.id}@${originalStart}` : `b-${block.id}`,
    kind,
    startIso: block.start,
    endIso: block.end,
    title,
    color: ctx.colorFor(task ? (task.sphereId ?? null) : habit ? habit.sphereId : null),
    blockId: block.id,
    recurring: !!seriesId,
    fromGoogle: !!block.googleEventId,
  };
  if (task) item.taskId = task.id;
  if (seriesId) item.seriesId = seriesId;
  if (originalStart) item.originalStart = originalStart;
  if (block.allDay) item.allDay = true;
  if (block.calendarId && ctx.readOnlyCalendarIds?.has(block.calendarId)) item.readOnly = true;
  return item;
}

function sortedByStart(items: ScheduleItem[]): ScheduleItem[] {
  // Array.prototype.sort is stable, so task items stay ahead at equal starts.
  return items.sort((a, b) => (a.startIso < b.startIso ? -1 : a.startIso > b.startIso ? 1 : 0));
}

/** The timed items of one logical day: tasks first, then blocks, ordered by start. */
export function itemsForDay(dayKey: string, ctx: ScheduleDayContext): ScheduleItem[] {
  const dsh = ctx.dayStartHour;
  const dayBlocks = ctx.blocks
    .filter((b) => !b.allDay && dayKeyOf(b.start, dsh) === dayKey && !Number.isNaN(msOf(b.end)))
    .sort((a, b) => msOf(a.start) - msOf(b.start));
  const blockedTasks = new Set<string>();
  for (const b of dayBlocks) if (b.taskId) blockedTasks.add(b.taskId);

  const items: ScheduleItem[] = [];
  const laterDay = dayKey >= ctx.todayKey;
  for (const t of ctx.tasks) {
    if (t.status !== 'open' || !t.scheduledStart || blockedTasks.has(t.id)) continue;
    const own = dayKeyOf(t.scheduledStart, dsh);
    if (own === '') continue;
    if (own === dayKey) {
      items.push(taskItem(t, new Date(msOf(t.scheduledStart)).toISOString(), false, ctx));
    } else if (laterDay) {
      const at = recurringOccurrenceOn(t, dayKey, dsh);
      if (at) items.push(taskItem(t, at, true, ctx));
    }
  }
  const tasks = byId(ctx.tasks);
  const habits = byId(ctx.habits);
  for (const b of dayBlocks) items.push(blockItem(b, tasks, habits, ctx));
  return sortedByStart(items);
}

function coversDay(block: Block, dayKey: string): boolean {
  if (Number.isNaN(msOf(block.start)) || Number.isNaN(msOf(block.end))) return false;
  const { first, last } = allDaySpan(block);
  return first <= dayKey && dayKey <= last;
}

/** The all-day blocks whose span covers the day, as items ordered by start. */
export function allDayBlocksForDay(dayKey: string, ctx: ScheduleDayContext): ScheduleItem[] {
  const tasks = byId(ctx.tasks);
  const habits = byId(ctx.habits);
  const items = ctx.blocks.filter((b) => b.allDay && coversDay(b, dayKey)).map((b) => blockItem(b, tasks, habits, ctx));
  return sortedByStart(items);
}

function unscheduledTopLevel(t: Task): boolean {
  return t.status === 'open' && !t.scheduledStart && !t.parentTaskId;
}

/** Open top-level tasks without a scheduled start whose deadline falls on the logical day, by deadline. */
export function allDayItemsForDay(tasks: readonly Task[], dayKey: string, dayStartHour = 4): Task[] {
  return tasks
    .filter((t) => unscheduledTopLevel(t) && !!t.deadline && dayKeyOf(t.deadline, dayStartHour) === dayKey)
    .sort((a, b) => ((a.deadline ?? '') < (b.deadline ?? '') ? -1 : (a.deadline ?? '') > (b.deadline ?? '') ? 1 : 0));
}

/** The day's whole all-day row: blocks, due tasks, projected recurring tasks, then open and done habits. */
export function allDayForDay(dayKey: string, ctx: ScheduleDayContext): AllDayEntry[] {
  const dsh = ctx.dayStartHour;
  const out: AllDayEntry[] = [];
  for (const block of allDayBlocksForDay(dayKey, ctx)) {
    out.push({ key: block.key, title: block.title, color: block.color, block, recurring: block.recurring });
  }
  const due = allDayItemsForDay(ctx.tasks, dayKey, dsh);
  const dueIds = new Set(due.map((t) => t.id));
  for (const t of due) {
    out.push({ key: `t-${t.id}`, title: textOr(t.title, ''), color: ctx.colorFor(t.sphereId ?? null), taskId: t.id, recurring: t.kind === 'recurring' });
  }
  if (dayKey >= ctx.todayKey) {
    for (const t of ctx.tasks) {
      if (!unscheduledTopLevel(t) || dueIds.has(t.id) || !recurringOccurrenceOn(t, dayKey, dsh)) continue;
      out.push({ key: `r-${t.id}`, title: textOr(t.title, ''), color: ctx.colorFor(t.sphereId ?? null), taskId: t.id, recurring: true });
    }
  }
  const timedHabits = new Set<string>();
  for (const b of ctx.blocks) if (b.habitId && !b.allDay && dayKeyOf(b.start, dsh) === dayKey) timedHabits.add(b.habitId);
  const open: AllDayEntry[] = [];
  const done: AllDayEntry[] = [];
  for (const h of ctx.habits) {
    if (h.polarity !== 'positive' || h.isArchived || timedHabits.has(h.id)) continue;
    const created = dayKeyOf(h.createdAt, dsh);
    if (created === '' || created > dayKey) continue;
    const checkIns = Array.isArray(h.checkIns) ? h.checkIns : [];
    const habit = { cadence: h.cadence, checkIns };
    if (!dueSafely(habit, dayKey)) continue;
    const isDone = habitCheckedOn(habit, dayKey);
    (isDone ? done : open).push({ key: `h-${h.id}`, title: textOr(h.title, ''), color: ctx.colorFor(h.sphereId), habitId: h.id, done: isDone });
  }
  return out.concat(open, done);
}

// An imported habit may carry a cadence of the wrong shape; it is then not due rather than a crash.
function dueSafely(habit: Pick<Habit, 'cadence' | 'checkIns'>, dayKey: string): boolean {
  const c = habit.cadence as { type?: unknown; days?: unknown; n?: unknown } | null | undefined;
  if (!c || (c.type === 'custom' && !Array.isArray(c.days))) return false;
  return habitDueOnDay(habit, dayKey);
}

/** All entries when they fit; else one fewer than the room, so the "+N" marker takes the last place. */
export function splitOverflow<T>(entries: readonly T[], max: number): { shown: T[]; more: number } {
  if (entries.length <= max) return { shown: entries.slice(), more: 0 };
  const shown = entries.slice(0, Math.max(0, max - 1));
  return { shown, more: entries.length - shown.length };
}

/** The first whole hour from `fromHour` on (wrapping) whose hour on the logical day touches no item. */
export function firstFreeHour(
  items: readonly Pick<ScheduleItem, 'startIso' | 'endIso'>[],
  dayKey: string,
  fromHour: number,
  dayStartHour: number,
): number {
  const spans = items.map((i) => {
    const s = msOf(i.startIso);
    return [s, Math.max(msOf(i.endIso), s + HOUR_MS)] as const;
  });
  for (let t = 0; t < 24; t += 1) {
    const hour = (fromHour + t) % 24;
    const from = msOf(isoAt(dayKey, hour, 0, dayStartHour));
    const to = from + HOUR_MS;
    if (!spans.some(([s, e]) => s < to && e > from)) return hour;
  }
  return fromHour;
}
