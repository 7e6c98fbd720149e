import '../testing/berlin';
import { describe, expect, it } from 'vitest';
import { goal, plan, stage, task } from '../testing/records';
import { dayKeyOf } from '../lib/dayKeys';
import { clampPercent, goalProgress, isStageUnlocked, planProgress, stageProgress, tasksProgress, todayProgress } from './progress';

describe('clampPercent', () => {
  it.each([
    [50, 50],
    [-3, 0],
    [140, 100],
    [Number.NaN, 0],
    ['70', 0],
    [undefined, 0],
  ])('%s -> %s', (x, out) => {
    expect(clampPercent(x)).toBe(out);
  });
});

describe('tasksProgress and stageProgress', () => {
  it('weights by difficulty: easy done and hard open is 2 of 7', () => {
    const s = stage();
    const tasks = [
      task({ stageId: 'st1', difficulty: 'easy', status: 'done' }),
      task({ stageId: 'st1', difficulty: 'hard' }),
      task({ stageId: 'st1', difficulty: 'epic', status: 'archived' }),
      task({ stageId: 'other', difficulty: 'epic', status: 'done' }),
    ];
    expect(stageProgress(s, tasks, 'en')).toEqual({ percent: 29, doneCount: 1, totalCount: 2, unit: 'tasks' });
  });

  it('a streak task earns its weight in proportion to its check-ins', () => {
    const streak = task({ stageId: 'st1', kind: 'streak', targetCount: 30, currentCount: 15 });
    expect(stageProgress(stage(), [streak], 'en')).toMatchObject({ percent: 50, doneCount: 0, totalCount: 1, unit: 'task' });
    const over = task({ kind: 'streak', targetCount: 10, currentCount: 14 });
    expect(tasksProgress([over], 'en')?.percent).toBe(100);
  });

  it('skipped counts as finished; recurring tasks never count', () => {
    const tasks = [task({ status: 'skipped', difficulty: 'trivial' }), task({ kind: 'recurring', status: 'done', difficulty: 'epic' })];
    expect(tasksProgress(tasks, 'ru')).toEqual({ percent: 100, doneCount: 1, totalCount: 1, unit: 'задачи' });
    expect(tasksProgress([task({ kind: 'recurring' })], 'en')).toBeNull();
  });

  it('rounds halves up (1 of 8 is 12.5 %)', () => {
    // weights 1 done of 1 + 2 + 5
    const tasks = [task({ difficulty: 'trivial', status: 'done' }), task({ difficulty: 'easy' }), task({ difficulty: 'hard' })];
    expect(tasksProgress(tasks, 'en')?.percent).toBe(13);
  });

  it('uses a given unit', () => {
    expect(tasksProgress([task()], 'en', 'steps')?.unit).toBe('steps');
  });
});

describe('planProgress', () => {
  const stages = [
    stage({ id: 'a', order: 0, status: 'completed' }),
    stage({ id: 'b', order: 1 }),
    stage({ id: 'c', order: 2, status: 'pending' }),
    stage({ id: 'x', planId: 'p2', status: 'completed' }),
  ];
  const tasks = [task({ stageId: 'b', difficulty: 'medium', status: 'done' }), task({ stageId: 'b', difficulty: 'medium' })];

  it('averages stage fractions: (1 + 0.5 + 0) / 3', () => {
    expect(planProgress(plan(), stages, tasks, 'en')).toEqual({ percent: 50, doneCount: 1, totalCount: 3, unit: 'stages' });
  });

  it('a completed plan counts its empty stage as done', () => {
    expect(planProgress(plan({ status: 'completed' }), stages, tasks, 'en')?.percent).toBe(83);
  });

  it('no stages, no progress', () => {
    expect(planProgress(plan({ id: 'none' }), stages, tasks, 'en')).toBeNull();
  });
});

describe('goalProgress', () => {
  it.each([
    ['manual with a value', goal({ progressMode: 'manual', manualProgress: 40 }), { percent: 40, source: 'manual' }],
    ['manual beyond 100 is clamped', goal({ progressMode: 'manual', manualProgress: 140 }), { percent: 100, source: 'manual' }],
    ['auto with nothing', goal(), { percent: 0, source: 'none' }],
    ['completed with nothing', goal({ status: 'completed' }), { percent: 100, source: 'none' }],
  ])('%s', (_name, g, expected) => {
    expect(goalProgress(g, [], [], [], 'en')).toEqual({ ...expected, doneCount: 0, totalCount: 0, unit: '' });
  });

  it('prefers the stages of its live plans', () => {
    const plans = [plan({ id: 'p1' }), plan({ id: 'old', status: 'archived' })];
    const stages = [stage({ id: 'a', planId: 'p1', status: 'completed' }), stage({ id: 'b', planId: 'p1' }), stage({ id: 'z', planId: 'old' })];
    const own = task({ goalId: 'g1', status: 'done' });
    expect(goalProgress(goal({ progressMode: 'manual', manualProgress: 10 }), plans, stages, [own], 'en')).toEqual({
      percent: 50,
      doneCount: 1,
      totalCount: 2,
      unit: 'stages',
      source: 'plan',
    });
  });

  it('a goal whose plans are all completed counts empty stages as done', () => {
    const plans = [plan({ status: 'completed' })];
    const stages = [stage({ id: 'a' }), stage({ id: 'b', status: 'completed' })];
    expect(goalProgress(goal(), plans, stages, [], 'en').percent).toBe(100);
  });

  it('falls back to its own tasks outside stages', () => {
    const tasks = [
      task({ goalId: 'g1', difficulty: 'easy', status: 'done' }),
      task({ goalId: 'g1', difficulty: 'easy' }),
      task({ goalId: 'g1', stageId: 'st9', difficulty: 'epic', status: 'done' }),
      task({ goalId: 'g1', difficulty: 'epic', status: 'archived' }),
    ];
    expect(goalProgress(goal(), [], [], tasks, 'en')).toEqual({ percent: 50, doneCount: 1, totalCount: 2, unit: 'tasks', source: 'tasks' });
  });
});

describe('isStageUnlocked', () => {
  const seq = [
    stage({ id: 'b', order: 1, gating: 'sequential', status: 'pending' }),
    stage({ id: 'a', order: 0, gating: 'sequential', status: 'active' }),
    stage({ id: 'c', order: 2, gating: 'sequential', status: 'pending' }),
  ];
  it.each([
    ['the first stage', 'a', seq, true],
    ['the second while the first is open', 'b', seq, false],
    ['the second once the first is completed', 'b', [{ ...seq[1]!, status: 'completed' as const }, seq[0]!, seq[2]!], true],
    ['a stage not among them', 'zz', seq, true],
  ])('sequential: %s', (_name, id, stages, open) => {
    const s = stages.find((x) => x.id === id) ?? stage({ id, gating: 'sequential' });
    expect(isStageUnlocked(s, stages)).toBe(open);
  });

  it('parallel stages are always open', () => {
    expect(isStageUnlocked(stage({ id: 'b', order: 1, gating: 'parallel' }), seq)).toBe(true);
  });
});

describe('todayProgress', () => {
  it('counts top-level tasks done on the logical day and what is still due', () => {
    const doneToday = task({ status: 'done', completedAt: '2025-03-10T09:00:00.000Z' });
    const doneLastNight = task({ status: 'done', completedAt: '2025-03-11T01:30:00.000Z' }); // 02:30 local, still the 10th
    const doneYesterday = task({ status: 'done', completedAt: '2025-03-10T02:00:00.000Z' }); // 03:00 local on the 10th is the 9th
    const subtask = task({ status: 'done', completedAt: '2025-03-10T09:00:00.000Z', parentTaskId: 'x' });
    const overdue = task({ xp: 15 });
    const dueToday = task({ xp: 40 });
    const result = todayProgress([doneToday, doneLastNight, doneYesterday, subtask, overdue, dueToday], { overdue: [overdue], today: [dueToday] }, 4, '2025-03-10');
    expect(result).toEqual({ done: 2, planned: 4, xpLeft: 55 });
  });

  it('counts the same done tasks as the day key of every stamp, around clock changes and for odd stamps', () => {
    // Every half hour from two days before to two days after each day, plus stamps an import may carry.
    const stamps: string[] = ['not a date', '', '2025-03-30', '2025-03-30T02:30:00+02:00', '2025-10-26T02:30:00+01:00'];
    for (const base of ['2025-03-28T00:00:00.000Z', '2025-10-24T00:00:00.000Z']) {
      for (let i = 0; i < 5 * 48; i++) stamps.push(new Date(Date.parse(base) + i * 1_800_000).toISOString());
    }
    const tasks = stamps.map((completedAt, i) => task({ id: `t${i}`, status: 'done', completedAt }));
    for (const [key, dayStartHour] of [['2025-03-30', 0], ['2025-03-30', 2], ['2025-03-30', 4], ['2025-03-29', 23], ['2025-10-26', 2], ['2025-10-26', 3], ['2025-10-25', 4]] as const) {
      const expected = tasks.filter((t) => dayKeyOf(t.completedAt!, dayStartHour) === key).length;
      expect(expected).toBeGreaterThan(0);
      expect(todayProgress(tasks, { overdue: [], today: [] }, dayStartHour, key).done).toBe(expected);
    }
  });
});
