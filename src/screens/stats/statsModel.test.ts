import { describe, expect, it } from 'vitest';
import type { Goal, LedgerEntry, Sphere, Task } from '../../domain/types';
import { barChart, barScaleTop, dayLabelSpots, gridLabel } from './barChart';
import { dailyXp, deadlineRecord, lastDays, nearestDifficulty, paidXpSince, qualityCounts, sphereBalance, taskFigures } from './statsModel';

const STAMP = '2026-03-01T10:00:00.000Z';
/** A local time on a calendar date, as a stored stamp. */
const at = (day: string, hour: number) => {
  const [y, m, d] = day.split('-').map(Number);
  return new Date(y!, m! - 1, d!, hour, 0).toISOString();
};

const entry = (over: Partial<LedgerEntry>): LedgerEntry => ({
  id: Math.random().toString(36).slice(2),
  occurredAt: at('2026-03-14', 12),
  sourceType: 'task',
  sourceId: 't',
  xpDelta: 10,
  coinDelta: 2,
  status: 'paid',
  sphereId: 'sp-a',
  updatedAt: STAMP,
  ...over,
});

const task = (over: Partial<Task>): Task =>
  ({ id: 't', title: 'T', kind: 'single', difficulty: 'easy', xp: 10, status: 'open', subtasks: [], currentCount: 0, createdAt: at('2026-03-10', 12), updatedAt: STAMP, ...over }) as Task;

const sphere = (id: string, name = id): Sphere => ({ id, name, colorKey: 'health', icon: 'x', isArchived: false, order: 0, createdAt: STAMP, updatedAt: STAMP });
const goal = (primarySphereId: string, status: Goal['status']) => ({ id: `g-${primarySphereId}-${status}`, primarySphereId, status }) as Goal;

describe('the chart scale', () => {
  it.each([
    [0, 100],
    [1, 2],
    [8, 10],
    [45, 100],
    [100, 200],
    [160, 200],
    [320, 400],
    [1000, 2000],
  ])('a largest day of %d XP gives the top %d', (largest, top) => {
    expect(barScaleTop(largest)).toBe(top);
  });

  it('labels the grid with whole numbers or one decimal', () => {
    expect(barChart([0, 8, 3], 400).grid.map((g) => g.text)).toEqual(['10', '7.5', '5', '2.5', '0']);
    expect(barChart([45], 400).grid.map((g) => g.text)).toEqual(['100', '75', '50', '25', '0']);
    expect(gridLabel(0.5)).toBe('0.5');
  });
});

describe('the bars', () => {
  it('shares the plot between the days and draws stubs for days without XP', () => {
    const chart = barChart([0, 45], 250);
    // Plot 200 wide, two slots of 100, bars 24 wide centred in them.
    expect(chart.bars[0]).toEqual({ x: 78, y: 178, width: 24, height: 2, radius: 1, empty: true });
    expect(chart.bars[1]).toMatchObject({ x: 178, width: 24, radius: 3, empty: false });
    // 45 of a top of 100: 10 + 170 x 0.55.
    expect(chart.bars[1]!.y).toBeCloseTo(103.5);
    expect(chart.bars[1]!.height).toBeCloseTo(76.5);
  });

  it('keeps thin bars at least 2 wide with a corner radius of half their width', () => {
    const chart = barChart(Array.from({ length: 30 }, () => 5), 110);
    expect(chart.bars[0]).toMatchObject({ width: 2, radius: 1 });
  });

  it('puts the peak label over the first largest bar, held inside the chart', () => {
    const wide = barChart([10, 1200, 1200, 3], 650);
    expect(wide.peak).toMatchObject({ text: '1200 XP', anchor: 'middle', x: 40 + 150 + 75 });
    expect(barChart([1200, ...Array(29).fill(0)], 650).peak).toMatchObject({ x: 40, anchor: 'start' });
    expect(barChart([...Array(29).fill(0), 1200], 300).peak).toMatchObject({ x: 300, anchor: 'end' });
    expect(barChart([0, 0], 300).peak).toBeNull();
  });

  it('places the first, middle and last day labels', () => {
    expect(dayLabelSpots(30, 650)).toEqual([
      { index: 0, x: 40, anchor: 'start' },
      { index: 14, x: 340, anchor: 'middle' },
      { index: 29, x: 640, anchor: 'end' },
    ]);
  });
});

describe('XP over the period', () => {
  const month = lastDays('2026-03-14', 30);

  it('counts paid positive XP on its logical day, the small hours on the day before', () => {
    const ledger = [
      entry({ occurredAt: at('2026-03-14', 12), xpDelta: 45 }),
      entry({ occurredAt: at('2026-03-14', 2), xpDelta: 5 }),
      entry({ occurredAt: at('2026-03-14', 13), xpDelta: -20, sourceType: 'reversal' }),
      entry({ occurredAt: at('2026-03-14', 14), xpDelta: 30, status: 'held' }),
      entry({ occurredAt: at('2026-02-12', 12), xpDelta: 99 }),
      entry({ occurredAt: 'not a date', xpDelta: 7 }),
    ];
    const recent = paidXpSince(ledger, month[0]!, 4);
    const perDay = dailyXp(recent, month, 4);
    expect(perDay.at(-1)).toBe(45);
    expect(perDay.at(-2)).toBe(5);
    expect(perDay.reduce((a, b) => a + b, 0)).toBe(50);
    expect(month[0]).toBe('2026-02-13');
  });

  it('starts the window at the first day\'s start hour, for stored and other stamps alike', () => {
    const first = month[0]!;
    const justIn = entry({ occurredAt: at(first, 4) });
    const justOut = entry({ occurredAt: at(first, 3) });
    const offsetForm = entry({ occurredAt: '2026-03-14T12:00:00+01:00' });
    expect(paidXpSince([justIn, justOut, offsetForm], first, 4)).toEqual([justIn, offsetForm]);
  });
});

describe('sphere balance', () => {
  it('lists spheres with XP largest first and the untouched spheres of active goals', () => {
    const spheres = [sphere('a'), sphere('b'), sphere('c'), sphere('d')];
    const recent = [entry({ sphereId: 'a', xpDelta: 5 }), entry({ sphereId: 'b', xpDelta: 20 }), entry({ sphereId: 'gone', xpDelta: 50 }), entry({ sphereId: null, xpDelta: 9 })];
    const goals = [goal('c', 'active'), goal('d', 'completed'), goal('a', 'active')];
    const { rows, untouched } = sphereBalance(recent, spheres, goals);
    expect(rows.map((r) => [r.sphere.id, r.xp])).toEqual([
      ['b', 20],
      ['a', 5],
    ]);
    expect(untouched.map((s) => s.id)).toEqual(['c']);
  });
});

describe('deadline record', () => {
  it.each([
    ['none', [], { onTime: 0, late: 0, percent: 0 }],
    [
      'finished exactly at the deadline counts as on time',
      [task({ status: 'done', deadline: '2026-03-10T17:00:00.000Z', completedAt: '2026-03-10T17:00:00.000Z' })],
      { onTime: 1, late: 0, percent: 100 },
    ],
    [
      'two on time, one late, odd records left out',
      [
        task({ status: 'done', deadline: '2026-03-10T17:00:00.000Z', completedAt: '2026-03-09T17:00:00.000Z' }),
        task({ status: 'done', deadline: '2026-03-10T17:00:00.000Z', completedAt: '2026-03-10T16:00:00.000Z' }),
        task({ status: 'done', deadline: '2026-03-10T17:00:00.000Z', completedAt: '2026-03-11T17:00:00.000Z' }),
        task({ status: 'open', deadline: '2026-03-10T17:00:00.000Z', completedAt: '2026-03-11T17:00:00.000Z' }),
        task({ status: 'done', deadline: null, completedAt: '2026-03-11T17:00:00.000Z' }),
        task({ status: 'done', deadline: 42 as unknown as string, completedAt: '2026-03-11T17:00:00.000Z' }),
      ],
      { onTime: 2, late: 1, percent: 67 },
    ],
  ])('%s', (_name, tasks, expected) => {
    expect(deadlineRecord(tasks as Task[])).toEqual(expected);
  });
});

describe('task figures', () => {
  it('counts done tasks created before the period and shows no ratio without created ones', () => {
    const tasks = Array.from({ length: 5 }, (_, i) => task({ id: `t${i}`, status: 'done', createdAt: at('2026-02-10', 12), completedAt: at('2026-03-12', 12), difficulty: 'hard' }));
    expect(taskFigures(tasks, '2026-03-08', 4)).toEqual({ created: 0, done: 5, doneVsCreated: null, averageDifficulty: 'hard' });
  });

  it('rounds the ratio half up and leaves odd stamps and difficulties out', () => {
    const tasks = [
      task({ status: 'done', completedAt: at('2026-03-12', 12), difficulty: 'easy' }),
      task({ status: 'done', completedAt: at('2026-03-12', 12), difficulty: 'strange' as never }),
      task({ status: 'open' }),
      task({ status: 'open', createdAt: 'yesterday' }),
      task({ status: 'done', completedAt: 'soon' }),
    ];
    expect(taskFigures(tasks, '2026-03-08', 4)).toEqual({ created: 4, done: 2, doneVsCreated: 50, averageDifficulty: 'easy' });
    expect(taskFigures([], '2026-03-08', 4).averageDifficulty).toBeNull();
  });

  it.each([
    [1, 'trivial'],
    [1.5, 'trivial'],
    [2.5, 'easy'],
    [2.6, 'medium'],
    [4, 'medium'],
    [6.5, 'hard'],
    [7, 'epic'],
  ])('a mean weight of %d is %s', (mean, difficulty) => {
    expect(nearestDifficulty(mean)).toBe(difficulty);
  });
});

describe('quality', () => {
  it('counts rated done tasks and the rough share', () => {
    const tasks = [
      task({ status: 'done', quality: 'rough' }),
      task({ status: 'done', quality: 'great' }),
      task({ status: 'done', quality: 'great' }),
      task({ status: 'open', quality: 'rough' }),
      task({ status: 'done', quality: 'meh' as never }),
    ];
    expect(qualityCounts(tasks)).toEqual({ rough: 1, ok: 0, great: 2, roughShare: 33 });
    expect(qualityCounts([]).roughShare).toBe(0);
  });
});
