/**
 * Schedule day layout speed.  Run:  npx vitest bench --run bench/schedule-layout.bench.ts
 *
 * A week of 500 block occurrences from 200 weekly series plus 100 scheduled
 * tasks: the items of one day, its all-day row and the lanes of its chips.
 * Prints the median time per day beside the target of 2 ms.
 */
import { bench, describe } from 'vitest';
import { addDaysKey } from '../src/lib/dayKeys';
import { expandBlocks } from '../src/rules/recurrence';
import { allDayForDay, chipLanes, itemsForDay, type ScheduleDayContext } from '../src/rules/schedule';
import { busyWeek } from '../src/testing/scheduleWeek';

const TARGET_MS = 2;
const WEEK = '2025-06-02';
const week = busyWeek(WEEK);
const from = new Date(2025, 5, 2).getTime();
const to = new Date(2025, 5, 9).getTime();
const blocks = expandBlocks(week.blocks, from, to);
const ctx: ScheduleDayContext = {
  tasks: week.tasks,
  blocks,
  habits: [],
  labels: { rest: 'Rest', busy: 'Busy' },
  colorFor: () => '#005CC2',
  dayStartHour: 4,
  todayKey: WEEK,
};
const days = Array.from({ length: 7 }, (_, i) => addDaysKey(WEEK, i));

function layoutDay(day: string): number {
  const items = itemsForDay(day, ctx);
  const lanes = chipLanes(items, ctx.dayStartHour, 44);
  return items.length + allDayForDay(day, ctx).length + Object.keys(lanes).length;
}

// A direct median, printed before vitest's table so the figure sits beside its target.
{
  let occurrences = 0;
  for (const d of days) occurrences += itemsForDay(d, ctx).length;
  const times: number[] = [];
  for (let round = 0; round < 220; round += 1) {
    for (const d of days) {
      const t0 = performance.now();
      layoutDay(d);
      // The first rounds warm the JIT up and are not counted.
      if (round >= 20) times.push(performance.now() - t0);
    }
  }
  times.sort((a, b) => a - b);
  const median = times[Math.floor(times.length / 2)]!;
  const p95 = times[Math.floor(times.length * 0.95)]!;
  const worst = times[times.length - 1]!;
  console.log(
    `schedule layout: ${blocks.length} block occurrences, ${week.tasks.length} tasks, ${occurrences} timed items in the week; ` +
      `per day median ${median.toFixed(3)} ms, 95th percentile ${p95.toFixed(3)} ms, worst ${worst.toFixed(3)} ms (target under ${TARGET_MS} ms)`,
  );
}

describe('schedule layout', () => {
  bench('one day: items, all-day row and lanes', () => {
    for (const d of days) layoutDay(d);
  });
});
