import { describe, expect, it } from 'vitest';
import { task } from '../../testing/records';
import type { TaskSections } from '../../store/selectors';
import { completedTasks, emptyKind, filteredOpenSections, NO_FILTERS, openSections, passesFilters, stageGoalMap, type TaskFilters } from './taskFilters';

const stageGoal = stageGoalMap(
  [
    { id: 'st-live', planId: 'p-live' },
    { id: 'st-orphan', planId: 'p-deleted' },
  ],
  [{ id: 'p-live', goalId: 'g1' }],
);
const filters = (over: Partial<TaskFilters>): TaskFilters => ({ ...NO_FILTERS, ...over });

describe('passesFilters', () => {
  it.each([
    ['goal set on the task', task({ goalId: 'g1' }), filters({ goal: 'g1' }), true],
    ['goal through a stage of its plan', task({ goalId: null, stageId: 'st-live' }), filters({ goal: 'g1' }), true],
    ['stage of a deleted plan matches no goal', task({ goalId: null, stageId: 'st-orphan' }), filters({ goal: 'g1' }), false],
    ['another goal', task({ goalId: 'g2' }), filters({ goal: 'g1' }), false],
    ['no priority counts as normal', task({ priority: null }), filters({ priority: 'normal' }), true],
    ['no priority is not high', task({ priority: null }), filters({ priority: 'high' }), false],
    ['sphere', task({ sphereId: 's1' }), filters({ sphere: 's1' }), true],
    ['a sphere that no longer exists matches nothing', task({ sphereId: 's1' }), filters({ sphere: 'gone' }), false],
    ['difficulty and sphere together', task({ sphereId: 's1', difficulty: 'hard' }), filters({ sphere: 's1', difficulty: 'easy' }), false],
    ['no filters', task({}), NO_FILTERS, true],
  ])('%s', (_name, t, f, passes) => {
    expect(passesFilters(t, f, stageGoal)).toBe(passes);
  });
});

describe('openSections', () => {
  it('moves undated streak tasks under Today and sorts each section', () => {
    const late = task({ id: 'late', deadline: '2025-03-10T10:00:00.000Z' });
    const early = task({ id: 'early', deadline: '2025-03-10T08:00:00.000Z' });
    const streak = task({ id: 'streak', kind: 'streak', deadline: null, createdAt: '2025-03-10T09:00:00.000Z' });
    const plain = task({ id: 'plain', deadline: null });
    const sections: TaskSections = { overdue: [], today: [late, early], upcoming: [], noDate: [plain, streak] };
    const out = openSections(sections, () => true);
    expect(out.today.map((t) => t.id)).toEqual(['early', 'streak', 'late']);
    expect(out.noDate.map((t) => t.id)).toEqual(['plain']);
  });
});

describe('filteredOpenSections', () => {
  it('hands back the same lists while sections and filters stay the same, and fresh ones when either changes', () => {
    const a = task({ id: 'a', sphereId: 's1', deadline: null });
    const b = task({ id: 'b', sphereId: 's2', deadline: null });
    const sections: TaskSections = { overdue: [], today: [], upcoming: [], noDate: [a, b] };
    const all = filteredOpenSections(sections, NO_FILTERS, stageGoal);
    expect(filteredOpenSections(sections, { ...NO_FILTERS }, stageGoal)).toBe(all);
    expect(filteredOpenSections(sections, filters({ sphere: 's2' }), stageGoal).noDate.map((t) => t.id)).toEqual(['b']);
    expect(filteredOpenSections(sections, NO_FILTERS, stageGoal).noDate.map((t) => t.id)).toEqual(['a', 'b']);
    const later: TaskSections = { ...sections, noDate: [a] };
    expect(filteredOpenSections(later, NO_FILTERS, stageGoal).noDate.map((t) => t.id)).toEqual(['a']);
    const otherGoals = stageGoalMap([{ id: 'st-live', planId: 'p-live' }], [{ id: 'p-live', goalId: 'g2' }]);
    const staged = task({ id: 'staged', goalId: null, stageId: 'st-live', deadline: null });
    const withStage: TaskSections = { ...sections, noDate: [staged] };
    expect(filteredOpenSections(withStage, filters({ goal: 'g1' }), stageGoal).noDate).toHaveLength(1);
    expect(filteredOpenSections(withStage, filters({ goal: 'g1' }), otherGoals).noDate).toHaveLength(0);
  });
});

describe('completedTasks', () => {
  it('lists done top-level tasks newest first, a missing time last', () => {
    const list = [
      task({ id: 'old', status: 'done', completedAt: '2025-03-01T10:00:00.000Z' }),
      task({ id: 'none', status: 'done', completedAt: null }),
      task({ id: 'new', status: 'done', completedAt: '2025-03-09T10:00:00.000Z' }),
      task({ id: 'sub', status: 'done', completedAt: '2025-03-10T10:00:00.000Z', parentTaskId: 'new' }),
      task({ id: 'open', status: 'open' }),
    ];
    expect(completedTasks(list, () => true).map((t) => t.id)).toEqual(['new', 'old', 'none']);
  });
});

describe('emptyKind', () => {
  const none = { overdue: [], today: [], upcoming: [], noDate: [] };
  const some = { ...none, upcoming: [task({})] };
  it.each([
    ['done view, nothing done', 'done', some, 0, 'noneDone'],
    ['open view, nothing open', 'open', none, 1, 'noneOpen'],
    ['all view, nothing at all', 'all', none, 0, 'noneFiltered'],
    ['all view with done tasks only', 'all', none, 1, null],
    ['open view with rows', 'open', some, 0, null],
  ] as const)('%s', (_name, view, sections, doneCount, kind) => {
    expect(emptyKind(view, sections, Array.from({ length: doneCount }, () => task({ status: 'done' })))).toBe(kind);
  });
});
