/** What sits on a logical day: timed blocks and scheduled open tasks; and interval overlap. */
import type { Block, Task } from '../domain/types';
import { dayKeyOf, type Moment } from '../lib/dayKeys';

function ms(m: Moment): number {
  return m instanceof Date ? m.getTime() : typeof m === 'number' ? m : Date.parse(m);
}

/** The day's blocks that are not all-day, whose start falls on that logical day, by start. */
export function blocksOnDay(blocks: readonly Block[], dayKey: string, dayStartHour: number): Block[] {
  return blocks
    .filter((b) => !b.allDay && dayKeyOf(b.start, dayStartHour) === dayKey)
    .sort((a, b) => ms(a.start) - ms(b.start));
}

/** Touching ends do not overlap. */
export function blockOverlaps(aStart: Moment, aEnd: Moment, bStart: Moment, bEnd: Moment): boolean {
  return ms(aStart) < ms(bEnd) && ms(bStart) < ms(aEnd);
}

/** An open task whose scheduled start falls on that logical day. */
export function isScheduledOpenOn(task: Task, dayKey: string, dayStartHour: number): boolean {
  return task.status === 'open' && !!task.scheduledStart && dayKeyOf(task.scheduledStart, dayStartHour) === dayKey;
}
