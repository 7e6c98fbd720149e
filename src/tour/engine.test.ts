import { describe, expect, it } from 'vitest';
import type { DomainLists } from '../store/state';
import {
  advance,
  advanceByRoute,
  captureOf,
  emptySnapshot,
  isDone,
  isOnPath,
  normalizePath,
  onTargetMissing,
  sectionProgress,
  selectSteps,
  skipSection,
  snapshotOf,
  startRun,
} from './engine';
import { SECTIONS, STEPS, tourSections } from './steps';
import type { SectionId, SnapshotEntity, SnapshotEntry, TourContext, TourRun, TourSnapshot, TourStep } from './types';

const ALL: SectionId[] = [...tourSections, 'finish'];

function snap(parts: Partial<Record<SnapshotEntity, Record<string, Partial<SnapshotEntry>>>> = {}): TourSnapshot {
  const snapshot = emptySnapshot();
  for (const [entity, map] of Object.entries(parts) as [SnapshotEntity, Record<string, Partial<SnapshotEntry>>][]) {
    for (const [id, entry] of Object.entries(map)) snapshot[entity][id] = { updatedAt: 't0', ...entry };
  }
  return snapshot;
}

const step = (id: string): TourStep => {
  const found = STEPS.find((candidate) => candidate.id === id);
  if (!found) throw new Error(`no step ${id}`);
  return found;
};

const runAt = (stepId: string, ctx: TourContext = {}, sections: SectionId[] = ALL): TourRun => ({
  status: 'running',
  sections,
  stepId,
  ctx,
  baseline: emptySnapshot(),
});

describe('steps', () => {
  it('has the 49 steps with their per-section counts and closes with the finish step', () => {
    expect(STEPS).toHaveLength(49);
    expect(new Set(STEPS.map((s) => s.id)).size).toBe(49);
    const counts = SECTIONS.map((id) => STEPS.filter((s) => s.section === id).length);
    expect(counts).toEqual([3, 8, 13, 10, 7, 4, 2, 1, 1]);
    expect(tourSections).toEqual(SECTIONS.filter((id) => id !== 'finish'));
    expect(STEPS.filter((s) => s.target === null).map((s) => s.id)).toEqual(['finish.done']);
  });

  it.each([
    ['tasks.edit', {}, undefined],
    ['tasks.edit', { taskId: 't9' }, '/tasks/t9'],
    ['goals.stage.save', { goalId: 'g1' }, '/goals/g1'],
    ['habits.edit.save', { habitId: 'h1' }, '/habits/h1'],
    ['schedule.edit.save', {}, '/schedule'],
  ] as [string, TourContext, string | undefined][])('route of %s with %j is %s', (id, ctx, route) => {
    expect(step(id).route(ctx)).toBe(route);
  });
});

describe('snapshotOf', () => {
  it('keeps live records with their update time, task status and check-in count', () => {
    const lists = {
      tasks: [
        { id: 't1', updatedAt: 'a', status: 'done' },
        { id: 't2', updatedAt: 'b', status: 'todo' },
        { id: 't3', updatedAt: 'c', status: 'todo', deletedAt: 'x' },
      ],
      habits: [
        { id: 'h1', updatedAt: 'd', checkIns: ['2026-01-01', '2026-01-02'] },
        { id: 'h2', updatedAt: 'e', checkIns: 'not a list' },
      ],
      goals: [{ id: 'g1', updatedAt: 'f' }],
      blocks: [],
      rewards: [{ id: 'r1', updatedAt: 'g', deletedAt: null }],
      stages: undefined,
    } as unknown as Pick<DomainLists, SnapshotEntity>;
    expect(snapshotOf(lists)).toEqual({
      tasks: { t1: { updatedAt: 'a', done: true }, t2: { updatedAt: 'b', done: false } },
      habits: { h1: { updatedAt: 'd', checkIns: 2 }, h2: { updatedAt: 'e', checkIns: 0 } },
      goals: { g1: { updatedAt: 'f' } },
      blocks: {},
      rewards: { r1: { updatedAt: 'g' } },
      stages: {},
    });
  });
});

describe('normalizePath', () => {
  it.each([
    ['/', '/today'],
    ['', '/today'],
    ['/tasks', '/tasks'],
  ])('%j -> %s', (path, expected) => expect(normalizePath(path)).toBe(expected));
});

describe('startRun', () => {
  it.each([
    ['every section from the start', ALL, undefined, 'today.add'],
    ['a later section skips the earlier ones', ALL, 'goals', 'goals.new'],
    ['a section that needs no context', ['habits', 'finish'], 'habits', 'habits.new'],
    ['a section not chosen gives no run', ['habits', 'finish'], 'goals', undefined],
  ] as [string, SectionId[], SectionId | undefined, string | undefined][])('%s', (_name, sections, first, expected) => {
    const run = startRun(selectSteps(sections), sections, emptySnapshot(), first);
    expect(run?.stepId).toBe(expected);
    if (run) expect(run).toMatchObject({ status: 'running', ctx: {}, sections });
  });

  it('from goals visits goals through finish and never today or tasks', () => {
    const steps = selectSteps(ALL);
    let run = startRun(steps, ALL, emptySnapshot(), 'goals');
    const seen: SectionId[] = [];
    while (run) {
      const section = steps.find((s) => s.id === run!.stepId)!.section;
      if (!seen.includes(section)) seen.push(section);
      run = skipSection(run, steps, emptySnapshot());
    }
    expect(seen).toEqual(['goals', 'habits', 'schedule', 'rewards', 'progress', 'agent', 'finish']);
  });

  it('selectSteps ignores the order of the list', () => {
    expect(selectSteps(['finish', 'today']).map((s) => s.id)).toEqual(['today.add', 'today.tick', 'today.quests', 'finish.done']);
  });
});

type Move = 'skipStep' | 'skipSection' | 'missing';

describe('moves', () => {
  it.each([
    ['skipping a step lands on the next', 'tasks.form.title', {}, 'skipStep', 'tasks.form.difficulty'],
    ['skipping today.add passes over today.tick', 'today.add', {}, 'skipStep', 'today.quests'],
    ['skipping a step that needs no context keeps the captured one', 'today.add', { taskId: 't1' }, 'skipStep', 'today.tick'],
    ['closing the task form mid-way returns to its button', 'tasks.form.sphere', {}, 'missing', 'tasks.new'],
    ['closing the stage sheet returns to the add-stage button', 'goals.stage.save', { goalId: 'g1' }, 'missing', 'goals.stage'],
    ['the first step of a group passes on', 'tasks.new', {}, 'missing', 'tasks.form.title'],
    ['goals.firstStep alone in its group passes on to goals.open', 'goals.firstStep', { goalId: 'g1' }, 'missing', 'goals.open'],
    ['the cadence step outside the form group passes on', 'habits.form.cadence', {}, 'missing', 'habits.form.save'],
    ['a missing step without a group passes on', 'today.quests', {}, 'missing', 'tasks.new'],
    ['skip section goes to the next section', 'tasks.form.link', { taskId: 't1' }, 'skipSection', 'goals.new'],
    ['skip section on the last section lands on finish', 'agent.entry', {}, 'skipSection', 'finish.done'],
    ['skip section from the middle of a section', 'goals.edit.save', { goalId: 'g1' }, 'skipSection', 'habits.new'],
    ['skip step on finish ends the run', 'finish.done', {}, 'skipStep', undefined],
    ['skip section on finish ends the run', 'finish.done', {}, 'skipSection', undefined],
  ] as [string, string, TourContext, Move, string | undefined][])('%s', (_name, from, ctx, move, expected) => {
    const steps = selectSteps(ALL);
    const baseline = snap({ tasks: { marker: {} } });
    const run = runAt(from, ctx);
    const next =
      move === 'skipStep'
        ? advance(run, steps, baseline)
        : move === 'skipSection'
          ? skipSection(run, steps, baseline)
          : onTargetMissing(run, steps, baseline);
    expect(next?.stepId).toBe(expected);
    if (next) {
      expect(next.ctx).toEqual(ctx);
      expect(next.baseline).toBe(baseline);
    }
  });

  it('skip section on the last chosen section lands on finish when later sections were not chosen', () => {
    const sections: SectionId[] = ['today', 'rewards', 'finish'];
    const next = skipSection(runAt('rewards.new', {}, sections), selectSteps(sections), emptySnapshot());
    expect(next?.stepId).toBe('finish.done');
  });

  it('advance merges the capture over the context and makes the next step eligible', () => {
    const steps = selectSteps(ALL);
    const next = advance(runAt('tasks.form.save', { taskId: 'old', goalId: 'g1' }), steps, emptySnapshot(), { taskId: 'new' });
    expect(next).toMatchObject({ stepId: 'tasks.open', ctx: { taskId: 'new', goalId: 'g1' } });
  });

  it('a run whose step is not among the steps does not move', () => {
    expect(advance(runAt('nope'), selectSteps(ALL), emptySnapshot())).toBeUndefined();
  });
});

describe('isDone', () => {
  const base = snap({
    tasks: { old: { updatedAt: 'a', done: false }, closed: { done: true } },
    habits: { h1: { checkIns: 1 } },
    goals: { g1: { updatedAt: 'a' } },
  });
  it.each([
    ['"next" never finishes by itself', 'today.quests', snap(), {}, [], false],
    ['a registered form target finishes the button step', 'tasks.new', base, {}, ['taskForm.title'], true],
    ['an unregistered target does not', 'tasks.new', base, {}, ['tasks.new'], false],
    ['a new task finishes the quick add', 'today.add', snap({ tasks: { old: {}, closed: {}, fresh: {} } }), {}, [], true],
    ['a task made before the step does not count', 'today.add', snap({ tasks: { old: {}, closed: {} } }), {}, [], false],
    ['a new stage finishes the stage sheet', 'goals.stage.save', snap({ stages: { s1: {} } }), { goalId: 'g1' }, [], true],
    ['a changed update time finishes an edit', 'goals.edit.save', snap({ goals: { g1: { updatedAt: 'b' } } }), { goalId: 'g1' }, [], true],
    ['the same update time does not', 'goals.edit.save', snap({ goals: { g1: { updatedAt: 'a' } } }), { goalId: 'g1' }, [], false],
    ['a record missing from the baseline does not', 'tasks.edit', snap({ tasks: { other: { updatedAt: 'b' } } }), { taskId: 'other' }, [], false],
    ['a task done now and not before', 'today.tick', snap({ tasks: { old: { done: true } } }), { taskId: 'old' }, [], true],
    ['a task that was already done', 'today.tick', snap({ tasks: { closed: { done: true } } }), { taskId: 'closed' }, [], false],
    ['a deleted task', 'today.tick', snap(), { taskId: 'old' }, [], false],
    ['one more check-in', 'habits.checkIn', snap({ habits: { h1: { checkIns: 2 } } }), { habitId: 'h1' }, [], true],
    ['no more check-ins', 'habits.checkIn', snap({ habits: { h1: { checkIns: 1 } } }), { habitId: 'h1' }, [], false],
    ['a habit missing from the baseline counts 0', 'habits.checkIn', snap({ habits: { h2: { checkIns: 1 } } }), { habitId: 'h2' }, [], true],
  ] as [string, string, TourSnapshot, TourContext, string[], boolean][])('%s', (_name, id, now, ctx, targets, expected) => {
    expect(isDone(step(id), now, base, ctx, targets)).toBe(expected);
    expect(isDone(step(id), now, base, ctx, new Set(targets))).toBe(expected);
  });

  it('reads a broken stored baseline as empty', () => {
    const broken = { tasks: 'x' } as unknown as TourSnapshot;
    expect(isDone(step('today.add'), snap({ tasks: { a: {} } }), broken, {}, [])).toBe(true);
    expect(isDone(step('habits.checkIn'), snap({ habits: { h1: { checkIns: 1 } } }), broken, { habitId: 'h1' }, [])).toBe(true);
  });
});

describe('captureOf', () => {
  const base = snap({ tasks: { a: {} } });
  it.each([
    ['the last new id in list order', 'tasks.form.save', snap({ tasks: { a: {}, b: {}, c: {} } }), { taskId: 'c' }],
    ['nothing new', 'tasks.form.save', snap({ tasks: { a: {} } }), {}],
    ['a created step without capture', 'goals.firstStep', snap({ tasks: { a: {}, b: {} } }), {}],
    ['a step that is not "created"', 'tasks.new', snap({ tasks: { b: {} } }), {}],
  ] as [string, string, TourSnapshot, TourContext][])('%s', (_name, id, now, expected) => {
    expect(captureOf(step(id), now, base)).toEqual(expected);
  });
});

describe('sectionProgress', () => {
  it.each([
    ['tasks.form.title', ALL, 2, 8],
    ['goals.firstStep', ALL, 7, 13],
    ['habits.edit.save', ['habits', 'finish'], 10, 10],
    ['finish.done', ALL, 1, 1],
  ] as [string, SectionId[], number, number][])('%s is %i/%i', (id, sections, index, total) => {
    expect(sectionProgress(runAt(id, {}, sections), selectSteps(sections))).toEqual({ index, total });
  });
});

describe('isOnPath', () => {
  it.each([
    ['the current step screen', 'tasks.form.sphere', {}, '/tasks/new', true],
    ['the group head screen', 'tasks.form.sphere', {}, '/tasks', true],
    ['another screen', 'tasks.form.sphere', {}, '/habits', false],
    ['the next step screen', 'today.quests', {}, '/tasks', true],
    ['the root path is today', 'today.add', {}, '/', true],
    ['the captured record screen', 'tasks.open', { taskId: 't1' }, '/tasks/t1', true],
    ['another record screen', 'tasks.open', { taskId: 't1' }, '/tasks/t2', false],
  ] as [string, string, TourContext, string, boolean][])('%s', (_name, id, ctx, path, expected) => {
    expect(isOnPath(runAt(id, ctx), selectSteps(ALL), path)).toBe(expected);
  });
});

describe('advanceByRoute', () => {
  it.each([
    ['the user went to the next screen by themselves', 'today.quests', {}, '/tasks', [], true],
    ['the target is still on screen', 'today.quests', {}, '/tasks', ['today.quests'], false],
    ['still on the step screen', 'today.quests', {}, '/today', [], false],
    ['a step inside a group that is not its head', 'tasks.form.save', { taskId: 't1' }, '/tasks', [], false],
    ['the head of a group', 'tasks.new', {}, '/tasks/new', [], true],
    ['the next step shares the screen', 'tasks.form.title', {}, '/tasks/new', [], false],
    ['the closing step has no target', 'finish.done', {}, '/today', [], false],
  ] as [string, string, TourContext, string, string[], boolean][])('%s', (_name, id, ctx, path, targets, expected) => {
    expect(advanceByRoute(runAt(id, ctx), selectSteps(ALL), path, targets)).toBe(expected);
  });
});
