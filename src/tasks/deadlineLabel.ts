/** The deadline label of a task row and the order tasks are listed in. */
import type { Task } from '../domain/types';
import type { Locale } from '../i18n/locale';
import { formatDayKeyAbbr } from '../lib/dateText';
import { dayKeyOf, daysBetweenKeys, isEndOfLogicalDay } from '../lib/dayKeys';
import { plural } from '../lib/plural';
import { formatTime, type Clock } from '../lib/timeOfDay';
import { DAY_FORMS } from './dayForms';
import { TASK_ROW_TEXTS } from './taskRow.texts';

export type LabelTone = 'neutral' | 'danger';

export interface DeadlineLabel {
  text: string;
  tone: LabelTone;
}

export interface LabelContext {
  dayStartHour: number;
  todayKey: string;
  locale: Locale;
  clock: Clock;
}

/** The stamp when it names a real instant; imported rows may carry anything. */
function instantOf(stamp: unknown): string | null {
  if (typeof stamp !== 'string' || stamp === '') return null;
  return Number.isNaN(new Date(stamp).getTime()) ? null : stamp;
}

/** Calendar date and clock time, as a person reads the stamp. */
function dateAndTime(stamp: string, ctx: LabelContext): [string, string] {
  return [formatDayKeyAbbr(dayKeyOf(stamp, 0), ctx.locale), formatTime(stamp, ctx.clock)];
}

export function taskDeadlineLabel(task: Pick<Task, 'deadline' | 'scheduledStart' | 'status' | 'kind'>, ctx: LabelContext): DeadlineLabel | null {
  const t = TASK_ROW_TEXTS[ctx.locale];
  const deadline = instantOf(task.deadline);
  if (!deadline) {
    const start = instantOf(task.scheduledStart);
    if (!start || task.status !== 'open' || task.kind === 'streak') return null;
    if (dayKeyOf(start, ctx.dayStartHour) >= ctx.todayKey) return null;
    return { text: t.missedSlot(dateAndTime(start, ctx).join(' ')), tone: 'danger' };
  }
  const d = daysBetweenKeys(ctx.todayKey, dayKeyOf(deadline, ctx.dayStartHour));
  if (d < 0 && task.status === 'open') {
    const n = -d;
    return { text: t.overdueBy(n, plural(n, ctx.locale, DAY_FORMS)), tone: 'danger' };
  }
  if (d === 0) {
    const text = isEndOfLogicalDay(deadline, ctx.dayStartHour) ? t.today : t.dueBy(null, formatTime(deadline, ctx.clock));
    return { text, tone: 'neutral' };
  }
  if (d === 1) return { text: t.tomorrow, tone: 'neutral' };
  if (d === -1) return { text: t.yesterday, tone: 'neutral' };
  const [date, time] = dateAndTime(deadline, ctx);
  return { text: t.dueBy(date, time), tone: 'neutral' };
}

/** Deadline, else slot start, else creation: ascending by the stamp's text. */
export function sortKeyOf(task: Pick<Task, 'deadline' | 'scheduledStart' | 'createdAt'>): string {
  const key = task.deadline || task.scheduledStart || task.createdAt;
  return typeof key === 'string' ? key : '';
}

export function sortByWhen<T extends Pick<Task, 'deadline' | 'scheduledStart' | 'createdAt'>>(tasks: readonly T[]): T[] {
  return tasks
    .map((task) => ({ task, key: sortKeyOf(task) }))
    .sort((a, b) => (a.key < b.key ? -1 : a.key > b.key ? 1 : 0))
    .map((e) => e.task);
}
