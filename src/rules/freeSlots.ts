/** Free time between blocks and scheduled tasks, day by day. */
import type { Block, Task } from '../domain/types';
import { addDaysKey, localDate } from '../lib/dayKeys';
import { blocksOnDay, isScheduledOpenOn } from './dayBlocks';

export interface FreeSlot {
  dayKey: string;
  start: string;
  end: string;
  minutes: number;
}

/** Tasks without an estimate take an hour. */
export const DEFAULT_TASK_MINUTES = 60;
const MINUTE_MS = 60_000;

function busyIntervals(
  dayKey: string,
  dayStartHour: number,
  restIsBusy: boolean,
  tasks: readonly Task[],
  blocks: readonly Block[],
): [number, number][] {
  const busy: [number, number][] = [];
  for (const b of blocksOnDay(blocks, dayKey, dayStartHour)) {
    if (b.type === 'rest' && !restIsBusy) continue;
    busy.push([Date.parse(b.start), Date.parse(b.end)]);
  }
  for (const t of tasks) {
    if (!isScheduledOpenOn(t, dayKey, dayStartHour)) continue;
    const start = Date.parse(t.scheduledStart ?? '');
    busy.push([start, start + (t.estimatedMinutes ?? DEFAULT_TASK_MINUTES) * MINUTE_MS]);
  }
  return busy.sort((a, b) => a[0] - b[0]);
}

function slot(dayKey: string, from: number, to: number): FreeSlot {
  return {
    dayKey,
    start: new Date(from).toISOString(),
    end: new Date(to).toISOString(),
    minutes: Math.floor((to - from) / MINUTE_MS),
  };
}

export function findFreeSlots(
  fromKey: string,
  toKey: string,
  minMinutes: number,
  dayStartHour: number,
  earliestHour: number,
  latestHour: number,
  restIsBusy: boolean,
  tasks: readonly Task[],
  blocks: readonly Block[],
): FreeSlot[] {
  const slots: FreeSlot[] = [];
  const minMs = minMinutes * MINUTE_MS;
  for (let key = fromKey; key <= toKey; key = addDaysKey(key, 1)) {
    const [y, m, d] = key.split('-').map(Number) as [number, number, number];
    const windowStart = localDate(y, m - 1, d, Math.max(earliestHour, dayStartHour)).getTime();
    const windowEnd = localDate(y, m - 1, d, latestHour).getTime();
    let cursor = windowStart;
    for (const [start, end] of busyIntervals(key, dayStartHour, restIsBusy, tasks, blocks)) {
      if (cursor >= windowEnd) break;
      const gapEnd = Math.min(start, windowEnd);
      if (gapEnd > cursor && gapEnd - cursor >= minMs) slots.push(slot(key, cursor, gapEnd));
      cursor = Math.max(cursor, end);
    }
    if (windowEnd > cursor && windowEnd - cursor >= minMs) slots.push(slot(key, cursor, windowEnd));
  }
  return slots;
}
