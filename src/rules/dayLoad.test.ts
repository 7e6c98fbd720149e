import '../testing/berlin';
import { describe, expect, it } from 'vitest';
import type { Difficulty } from '../domain/types';
import { block, task } from '../testing/records';
import { blockOverlaps, blocksOnDay } from './dayBlocks';
import { dayLoad, rangeOverview } from './dayLoad';

const t = (h: number, m = 0, day = 10) => new Date(2025, 2, day, h, m).toISOString();
const scheduled = (difficulty: Difficulty, at = t(10)) => task({ difficulty, scheduledStart: at });

describe('dayLoad', () => {
  it.each([
    ['16 is over', ['epic', 'epic'], 'over'],
    ['15 is normal', ['epic', 'hard', 'easy'], 'normal'],
    ['8 is normal', ['epic'], 'normal'],
    ['7 is under (below 7.5)', ['hard', 'easy'], 'under'],
    ['nothing is under', [], 'under'],
  ] as [string, Difficulty[], string][])('norm 15: %s', (_name, difficulties, state) => {
    const load = dayLoad('2025-03-10', difficulties.map((d) => scheduled(d)), [], 15, 4);
    expect(load.state).toBe(state);
    expect(load.taskCount).toBe(difficulties.length);
  });

  it('counts only open tasks scheduled on the logical day', () => {
    const tasks = [
      scheduled('hard'),
      scheduled('easy', t(2, 0, 11)), // 02:00 next morning still counts
      scheduled('epic', t(3, 0, 10)), // 03:00 belongs to the day before
      task({ difficulty: 'epic', scheduledStart: t(11), status: 'done' }),
      task({ difficulty: 'epic', deadline: t(11) }),
    ];
    expect(dayLoad('2025-03-10', tasks, [], 15, 4)).toEqual({ weight: 7, norm: 15, state: 'under', taskCount: 2, restPresent: false });
  });

  it('notes a rest block starting that day, timed or all-day', () => {
    expect(dayLoad('2025-03-10', [], [block({ start: t(13), end: t(14) })], 15, 4).restPresent).toBe(true);
    expect(dayLoad('2025-03-10', [], [block({ type: 'free', start: t(13), end: t(14) })], 15, 4).restPresent).toBe(false);
    const allDay = block({ allDay: true, start: '2025-03-10T00:00:00.000Z', end: '2025-03-11T00:00:00.000Z' });
    expect(dayLoad('2025-03-10', [], [allDay], 15, 4).restPresent).toBe(true);
    expect(dayLoad('2025-03-09', [], [allDay], 15, 4).restPresent).toBe(false);
  });

  it('rangeOverview walks consecutive days', () => {
    const overview = rangeOverview('2025-03-29', 3, [scheduled('hard', t(10, 0, 30))], [], 15, 4);
    expect(overview.map((d) => [d.key, d.load.weight])).toEqual([
      ['2025-03-29', 0],
      ['2025-03-30', 5],
      ['2025-03-31', 0],
    ]);
  });
});

describe('blocks on a day', () => {
  it('keeps timed blocks of the logical day, ordered by start', () => {
    const late = block({ id: 'late', start: t(1, 0, 11), end: t(2, 0, 11) });
    const noon = block({ id: 'noon', start: t(12), end: t(13) });
    const early = block({ id: 'early', start: t(3, 30), end: t(5) });
    const allDay = block({ id: 'all', allDay: true, start: '2025-03-10T00:00:00.000Z', end: '2025-03-11T00:00:00.000Z' });
    expect(blocksOnDay([late, noon, early, allDay], '2025-03-10', 4).map((b) => b.id)).toEqual(['noon', 'late']);
    expect(blocksOnDay([late, noon, early, allDay], '2025-03-10', 0).map((b) => b.id)).toEqual(['early', 'noon']);
  });

  it.each([
    [10, 11, 11, 12, false],
    [10, 11, 9, 10, false],
    [10, 12, 11, 13, true],
    [10, 14, 11, 12, true],
    [11, 12, 10, 14, true],
  ])('[%i, %i) and [%i, %i) overlap: %s', (a, b, c, d, out) => {
    expect(blockOverlaps(t(a), t(b), t(c), t(d))).toBe(out);
  });
});
