import '../testing/berlin';
import { describe, expect, it } from 'vitest';
import { entry } from '../testing/ledgerFixtures';
import { goal, habit, plan, stage, task } from '../testing/records';
import { deriveAchievements, type AchievementInput } from './achievements';

const empty: AchievementInput = { goals: [], plans: [], stages: [], tasks: [], habits: [], ledger: [] };
const find = (input: Partial<AchievementInput>, id: string) =>
  deriveAchievements({ ...empty, ...input }).find((a) => a.id === id);

describe('deriveAchievements', () => {
  it('lists the eight in order, none earned on an empty database', () => {
    const all = deriveAchievements(empty);
    expect(all.map((a) => [a.id, a.target, a.progress, a.earned])).toEqual([
      ['first-goal', 1, 0, false],
      ['marathoner', 30, 0, false],
      ['early-bird', 20, 0, false],
      ['perfectionist', 50, 0, false],
      ['strategist', 5, 0, false],
      ['collector', 1000, 0, false],
      ['iron-will', 100, 0, false],
      ['master-of-focus', 10, 0, false],
    ]);
  });

  it('early-bird counts completions before 09:00 local time', () => {
    // Berlin winter: 07:59Z is 08:59 local, 08:00Z is 09:00 local.
    const tasks = [
      task({ status: 'done', completedAt: '2025-03-10T07:59:00.000Z' }),
      task({ status: 'done', completedAt: '2025-03-10T08:00:00.000Z' }),
      task({ status: 'open', completedAt: '2025-03-10T05:00:00.000Z' }),
    ];
    expect(find({ tasks }, 'early-bird')?.progress).toBe(1);
  });

  it.each([
    ['earned and capped', 1500, 1000, true],
    ['spent below the target again', 999, 999, false],
    ['a negative balance shows 0', -20, 0, false],
  ])('collector: %s', (_name, coins, progress, earned) => {
    const ledger = [entry({ coinDelta: coins })];
    expect(find({ ledger }, 'collector')).toMatchObject({ progress, earned });
  });

  it('streak achievements read the best streak of any habit', () => {
    const habits = [habit({ bestStreak: 12 }), habit({ bestStreak: 31 })];
    expect(find({ habits }, 'marathoner')).toMatchObject({ progress: 30, earned: true });
    expect(find({ habits }, 'iron-will')).toMatchObject({ progress: 31, earned: false });
  });

  it('first-goal, perfectionist and strategist', () => {
    const goals = [goal({ status: 'completed' }), goal({ id: 'g2' })];
    const tasks = [task({ status: 'done', quality: 'great' }), task({ status: 'open', quality: 'great' })];
    const plans = [plan({ id: 'p1' }), plan({ id: 'p2' })];
    const stages = [
      ...['a', 'b', 'c'].map((id) => stage({ id, planId: 'p1' })),
      ...['d', 'e'].map((id) => stage({ id, planId: 'p2' })),
      ...['f', 'g', 'h', 'i'].map((id) => stage({ id, planId: 'gone' })),
    ];
    const all = deriveAchievements({ ...empty, goals, tasks, plans, stages });
    expect(all.find((a) => a.id === 'first-goal')).toMatchObject({ progress: 1, earned: true });
    expect(all.find((a) => a.id === 'perfectionist')?.progress).toBe(1);
    expect(all.find((a) => a.id === 'strategist')?.progress).toBe(3);
  });

  it('master-of-focus counts completed stages with a released task', () => {
    const stages = [stage({ id: 'a', status: 'completed' }), stage({ id: 'b', status: 'completed' }), stage({ id: 'c' })];
    const tasks = [
      task({ id: 'ta', stageId: 'a' }),
      task({ id: 'ta2', stageId: 'a' }),
      task({ id: 'tb', stageId: 'b' }),
      task({ id: 'tc', stageId: 'c' }),
    ];
    const ledger = [
      entry({ sourceType: 'escrow_release', sourceId: 'ta' }),
      entry({ sourceType: 'escrow_release', sourceId: 'ta2' }),
      entry({ sourceType: 'escrow_release', sourceId: 'tc' }),
      entry({ sourceType: 'task', sourceId: 'tb' }),
    ];
    expect(find({ stages, tasks, ledger }, 'master-of-focus')?.progress).toBe(1);
  });
});
