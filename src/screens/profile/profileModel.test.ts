import { describe, expect, it } from 'vitest';
import type { Habit, LedgerEntry, Sphere } from '../../domain/types';
import type { Achievement } from '../../rules/achievements';
import { bestCurrentStreak, lineChart, lineScaleTop, orderAchievements, sphereXpRows, splitSlots } from './profileModel';

const STAMP = '2026-03-01T10:00:00.000Z';

describe('the growth scale', () => {
  it.each([
    [0, 2],
    [1, 2],
    [8, 10],
    [45, 60],
    [100, 200],
    [1000, 2000],
    [12345, 20000],
  ])('a largest day of %d XP gives the top %d', (largest, top) => {
    expect(lineScaleTop(largest)).toBe(top);
  });

  it('draws three grid lines with whole labels', () => {
    expect(lineChart([0, 45], 400).grid.map((g) => g.text)).toEqual(['60', '30', '0']);
    expect(lineChart([0, 0], 400).grid.map((g) => g.text)).toEqual(['2', '1', '0']);
  });
});

describe('the growth line', () => {
  it('spreads the days over the plot and closes the area down to zero', () => {
    // A largest day of 80 gives the top 100.
    const chart = lineChart([0, 40, 80], 250);
    expect(chart.points).toEqual([
      { x: 40, y: 180 },
      { x: 140, y: 112 },
      { x: 240, y: 44 },
    ]);
    expect(chart.line).toBe('M40 180 L140 112 L240 44');
    expect(chart.area).toBe('M40 180 L140 112 L240 44 L240 180 L40 180 Z');
  });

  it('writes coordinates to two decimals', () => {
    const chart = lineChart([1, 2, 3], 341);
    expect(chart.points[1]!.x).toBe(185.5);
    expect(chart.line.split(' ').every((n) => !/\.\d{3,}/.test(n))).toBe(true);
  });

  it('keeps the peak label inside the plot, 8 above its point', () => {
    const first = lineChart([1200, 0, 0], 400);
    // "1200 XP" is 7 characters: half width 25.2.
    // Top 2000: the point sits at y 78.
    expect(first.peak).toMatchObject({ text: '1200 XP', x: 65.2, y: 70 });
    const last = lineChart([0, 0, 5], 400);
    // "5 XP": half width 14.4 from the right end of the plot at 390.
    expect(last.peak!.x).toBeCloseTo(375.6);
    expect(lineChart([0, 0, 0], 400).peak).toBeNull();
  });

  it('labels only the first and last day on a narrow plot', () => {
    expect(lineChart(new Array(30).fill(1), 289).dayLabels.map((d) => d.index)).toEqual([0, 29]);
    expect(lineChart(new Array(30).fill(1), 290).dayLabels.map((d) => [d.index, d.anchor])).toEqual([
      [0, 'start'],
      [14, 'middle'],
      [29, 'end'],
    ]);
  });
});

const habit = (checkIns: string[], over: Partial<Habit> = {}): Habit =>
  ({ id: 'h', title: 'H', sphereId: 's', polarity: 'positive', cadence: { type: 'daily' }, xpPerCheckIn: 5, coinPenalty: 0, currentStreak: 0, bestStreak: 0, freezesLeft: 0, checkIns, isArchived: false, createdAt: STAMP, updatedAt: STAMP, ...over }) as Habit;

describe('streak', () => {
  it('takes the longest current streak and skips habits with broken fields', () => {
    const habits = [habit(['2026-03-13', '2026-03-14']), habit(['2026-03-12', '2026-03-13', '2026-03-14']), habit(['x'], { cadence: null as never }), habit(null as never), habit([7, '2026-03-14'] as never), habit(['2026-03-14'], { cadence: { type: 'weird' } as never })];
    expect(bestCurrentStreak(habits, '2026-03-14', [])).toBe(3);
    expect(bestCurrentStreak([], '2026-03-14', [])).toBe(0);
  });
});

describe('sphere rows', () => {
  const sphere = (id: string): Sphere => ({ id, name: id, colorKey: 'health', icon: 'x', isArchived: false, order: 0, createdAt: STAMP, updatedAt: STAMP });
  const entry = (sphereId: string | null, xpDelta: number, status: LedgerEntry['status'] = 'paid'): LedgerEntry => ({ id: `${sphereId}${xpDelta}`, occurredAt: STAMP, sourceType: 'task', sourceId: 't', xpDelta, coinDelta: 0, status, sphereId, updatedAt: STAMP });

  it('sums all time per existing sphere, largest first, bars against the largest', () => {
    const rows = sphereXpRows([entry('a', 10), entry('b', 40), entry('a', 10), entry('gone', 500), entry('b', 60, 'held'), entry('a', -5)], [sphere('a'), sphere('b')]);
    expect(rows.map((r) => [r.sphere.id, r.xp, r.percent])).toEqual([
      ['b', 40, 100],
      ['a', 20, 50],
    ]);
  });
});

describe('achievement order and texts', () => {
  it('puts earned first and keeps the given order within each part', () => {
    const list = ['a', 'b', 'c', 'd'].map((id, i) => ({ id, earned: i % 2 === 1, progress: 0, target: 1 }) as unknown as Achievement);
    expect(orderAchievements(list).map((a) => a.id)).toEqual(['b', 'd', 'a', 'c']);
  });

  it('cuts a template into runs and slots in order', () => {
    expect(splitSlots('До ур. {level} осталось {xp}')).toEqual([
      { slot: null, text: 'До ур. ' },
      { slot: 'level', text: '' },
      { slot: null, text: ' осталось ' },
      { slot: 'xp', text: '' },
    ]);
  });
});

describe('streak across days', () => {
  it('reads a habit again when the day or the pause ranges change', () => {
    const h = habit(['2026-03-13', '2026-03-14']);
    const at = (today: string, pauses: unknown[] = []) => bestCurrentStreak([h], today, pauses as never);
    expect(at('2026-03-14')).toBe(2);
    // Later days read the check-ins again: broken after a week away, kept when that week was paused.
    expect(at('2026-03-20')).toBe(0);
    expect(at('2026-03-20', [{ from: '2026-03-15', to: '2026-03-20' }])).toBe(2);
    expect(at('2026-03-14')).toBe(2);
  });
});
