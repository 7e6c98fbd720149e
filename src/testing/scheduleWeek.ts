/**
 * A busy schedule week for benchmarks: weekly series that give a set number
 * of occurrences in the week, plus scheduled tasks spread over its days.
 */
import type { Block, Task } from '../domain/types';
import { addDaysKey, localDate } from '../lib/dayKeys';
import { block, task } from './records';

const DAYS = ['MO', 'TU', 'WE', 'TH', 'FR', 'SA', 'SU'];

export interface WeekLoad {
  weekStart: string;
  blocks: Block[];
  tasks: Task[];
}

/** `series` weekly series with `occurrences` in all during the week starting `weekStart` (a Monday). */
export function busyWeek(weekStart: string, series = 200, occurrences = 500, tasks = 100): WeekLoad {
  const [y, m, d] = weekStart.split('-').map(Number) as [number, number, number];
  const blocks: Block[] = [];
  // Each series repeats on two or three weekdays so that the counts add up.
  const triple = occurrences - 2 * series;
  for (let i = 0; i < series; i += 1) {
    const n = i < triple ? 3 : 2;
    const first = i % 7;
    const byDay = Array.from({ length: n }, (_, j) => DAYS[(first + j * 2) % 7]!).join(',');
    const hour = 6 + (i % 16);
    const minute = (i * 15) % 60;
    // Starting a week early, every listed weekday of the week itself occurs.
    const start = localDate(y, m - 1, d - 7 + first, hour, minute);
    blocks.push(
      block({
        id: `series-${i}`,
        type: i % 5 === 0 ? 'rest' : 'free',
        title: `Series ${i}`,
        start: start.toISOString(),
        end: new Date(start.getTime() + (30 + (i % 4) * 15) * 60_000).toISOString(),
        isRecurring: true,
        recurrenceRule: `RRULE:FREQ=WEEKLY;BYDAY=${byDay}`,
        timeZone: Intl.DateTimeFormat().resolvedOptions().timeZone,
      }),
    );
  }
  const list: Task[] = [];
  for (let i = 0; i < tasks; i += 1) {
    const day = addDaysKey(weekStart, i % 7).split('-').map(Number) as [number, number, number];
    list.push(
      task({
        id: `task-${i}`,
        title: `Task ${i}`,
        scheduledStart: localDate(day[0], day[1] - 1, day[2], 7 + (i % 14), (i * 20) % 60).toISOString(),
        estimatedMinutes: 20 + (i % 5) * 10,
      }),
    );
  }
  return { weekStart, blocks, tasks: list };
}
