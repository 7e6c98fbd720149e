/** How heavy a day is: the difficulty weight of its scheduled open tasks against the daily norm. */
import type { Block, Task } from '../domain/types';
import { DIFFICULTY_WEIGHT } from '../lib/constants';
import { addDaysKey, dayKeyOf } from '../lib/dayKeys';
import { isScheduledOpenOn } from './dayBlocks';

export type DayLoadState = 'over' | 'under' | 'normal';

export interface DayLoad {
  weight: number;
  norm: number;
  state: DayLoadState;
  taskCount: number;
  restPresent: boolean;
}

/** All-day blocks start at UTC midnight of their first date. */
function blockStartDay(block: Block, dayStartHour: number): string {
  return block.allDay ? block.start.slice(0, 10) : dayKeyOf(block.start, dayStartHour);
}

export function dayLoad(
  dayKey: string,
  tasks: readonly Task[],
  blocks: readonly Block[],
  norm: number,
  dayStartHour: number,
): DayLoad {
  let weight = 0;
  let taskCount = 0;
  for (const t of tasks) {
    if (!isScheduledOpenOn(t, dayKey, dayStartHour)) continue;
    weight += DIFFICULTY_WEIGHT[t.difficulty] ?? 0;
    taskCount += 1;
  }
  const state: DayLoadState = weight > norm ? 'over' : weight < norm / 2 ? 'under' : 'normal';
  const restPresent = blocks.some((b) => b.type === 'rest' && blockStartDay(b, dayStartHour) === dayKey);
  return { weight, norm, state, taskCount, restPresent };
}

export function rangeOverview(
  startKey: string,
  days: number,
  tasks: readonly Task[],
  blocks: readonly Block[],
  norm: number,
  dayStartHour: number,
): { key: string; load: DayLoad }[] {
  const out: { key: string; load: DayLoad }[] = [];
  for (let i = 0; i < days; i += 1) {
    const key = addDaysKey(startKey, i);
    out.push({ key, load: dayLoad(key, tasks, blocks, norm, dayStartHour) });
  }
  return out;
}
