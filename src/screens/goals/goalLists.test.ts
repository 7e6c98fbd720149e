import { describe, expect, it } from 'vitest';
import type { Goal, Sphere } from '../../domain/types';
import { goal, plan, task } from '../../testing/records';
import { archivedGoals, archivedPlans, archivedTasks, restoreAsks } from './archiveLists';
import { groupGoalsBySphere, shownGoals } from './goalLists';

const sphere = (id: string, name: string, over: Partial<Sphere> = {}): Sphere =>
  ({ id, name, colorKey: 'health', icon: 'heart', isArchived: false, order: 0, createdAt: '2025-01-01T00:00:00.000Z', updatedAt: '2025-01-01T00:00:00.000Z', dirty: false, ...over }) as Sphere;

const groupsOf = (goals: Goal[], spheres: Sphere[]) => groupGoalsBySphere(goals, spheres).map((g) => [g.sphere?.id ?? null, g.goals.map((x) => x.id)]);

describe('groupGoalsBySphere', () => {
  it('joins spheres whose names differ only in case and outer blanks under the first in store order', () => {
    const spheres = [sphere('work', 'Work'), sphere('h1', 'Health'), sphere('h2', '  health ')];
    const goals = [
      goal({ id: 'a', primarySphereId: 'h2', createdAt: '2025-02-01T00:00:00.000Z' }),
      goal({ id: 'b', primarySphereId: 'h1', createdAt: '2025-03-01T00:00:00.000Z' }),
      goal({ id: 'c', primarySphereId: 'work' }),
    ];
    expect(groupsOf(goals, spheres)).toEqual([
      ['work', ['c']],
      ['h1', ['b', 'a']],
    ]);
  });

  it.each([
    ['a group starts at the first sphere that has goals', [sphere('empty', 'Health'), sphere('h2', 'health')], [goal({ id: 'x', primarySphereId: 'h2' })], [['h2', ['x']]]],
    ['goals with no existing sphere come last, also when created first', [sphere('s', 'S')], [goal({ id: 'o', primarySphereId: 'gone', createdAt: '2024-01-01T00:00:00.000Z' }), goal({ id: 'k', primarySphereId: 's' })], [['s', ['k']], [null, ['o']]]],
    ['an archived sphere still holds its goals', [sphere('old', 'Old', { isArchived: true })], [goal({ id: 'g', primarySphereId: 'old' })], [['old', ['g']]]],
    ['a sphere without a name text groups under the blank name', [sphere('odd', undefined as unknown as string)], [goal({ id: 'g', primarySphereId: 'odd' })], [['odd', ['g']]]],
    ['no goals, no groups', [sphere('s', 'S')], [], []],
  ])('%s', (_name, spheres, goals, expected) => {
    expect(groupsOf(goals, spheres)).toEqual(expected);
  });
});

describe('shownGoals', () => {
  const goals = [
    goal({ id: 'act', status: 'active', primarySphereId: 's1' }),
    goal({ id: 'act2', status: 'active', primarySphereId: 's2' }),
    goal({ id: 'done', status: 'completed', primarySphereId: 's1' }),
    goal({ id: 'arch', status: 'archived', primarySphereId: 's1' }),
    goal({ id: 'ab', status: 'abandoned', primarySphereId: 's1' }),
    goal({ id: 'odd', status: 'paused' as Goal['status'], primarySphereId: 's1' }),
  ];
  it.each([
    ['active', 'all', ['act', 'act2']],
    ['active', 's1', ['act']],
    ['completed', 'all', ['done']],
    ['completed', 's2', []],
  ] as const)('%s view, filter %s', (view, filter, ids) => {
    expect(shownGoals(goals, view, filter).map((g) => g.id)).toEqual(ids);
  });
});

describe('archive lists', () => {
  it('lists closed goals newest first by completion, else by last change', () => {
    const goals = [
      goal({ id: 'old', status: 'completed', completedAt: '2025-01-01T00:00:00.000Z', updatedAt: '2025-06-01T00:00:00.000Z' }),
      goal({ id: 'arch', status: 'archived', completedAt: null, updatedAt: '2025-03-01T00:00:00.000Z' }),
      goal({ id: 'ab', status: 'abandoned', completedAt: '2025-05-01T00:00:00.000Z' }),
      goal({ id: 'live', status: 'active' }),
    ];
    expect(archivedGoals(goals).map((g) => g.id)).toEqual(['ab', 'arch', 'old']);
  });

  it('lists completed and archived plans newest first', () => {
    const plans = [
      plan({ id: 'p1', status: 'completed', updatedAt: '2025-01-01T00:00:00.000Z' }),
      plan({ id: 'p2', status: 'archived', updatedAt: '2025-02-01T00:00:00.000Z' }),
      plan({ id: 'p3', status: 'active', updatedAt: '2025-03-01T00:00:00.000Z' }),
    ];
    expect(archivedPlans(plans).map((p) => p.id)).toEqual(['p2', 'p1']);
  });

  it('lists at most 50 done top-level tasks with a completion time, newest first', () => {
    const done = Array.from({ length: 55 }, (_, i) => task({ id: `t${i}`, status: 'done', completedAt: new Date(Date.UTC(2025, 0, 1, 0, i)).toISOString() }));
    const others = [
      task({ id: 'sub', status: 'done', parentTaskId: 't0', completedAt: '2026-01-01T00:00:00.000Z' }),
      task({ id: 'noTime', status: 'done', completedAt: null }),
      task({ id: 'open', status: 'open', completedAt: '2026-01-01T00:00:00.000Z' }),
    ];
    const ids = archivedTasks([...others, ...done]).map((t) => t.id);
    expect(ids).toHaveLength(50);
    expect(ids[0]).toBe('t54');
    expect(ids[49]).toBe('t5');
  });
});

describe('restoreAsks', () => {
  it.each([
    ['archived, completed once', { status: 'archived', completedAt: '2025-01-01T00:00:00.000Z' }, true],
    ['abandoned, completed once', { status: 'abandoned', completedAt: '2025-01-01T00:00:00.000Z' }, true],
    ['archived, never completed', { status: 'archived', completedAt: null }, false],
    ['active goal', { status: 'active', completedAt: '2025-01-01T00:00:00.000Z' }, false],
    ['no goal', undefined, false],
  ] as const)('%s', (_name, g, asks) => {
    expect(restoreAsks(g as Parameters<typeof restoreAsks>[0])).toBe(asks);
  });
});
