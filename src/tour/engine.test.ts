import { describe, expect, it } from 'vitest';
import type { DomainLists } from '../store/state';
import {
  advance,
  advanceByRoute,
  captureOf,
  doneAhead,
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
        { id: 't2', updatedAt: 'b', status: 'todo', scheduledStart: '2026-03-14T09:00:00.000Z' },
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
      tasks: { t1: { updatedAt: 'a', done: true, scheduled: false }, t2: { updatedAt: 'b', done: false, scheduled: true } },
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

/** A snapshot holding every record the context names. */
const holding = (ctx: TourContext): TourSnapshot =>
  snap({
    tasks: { marker: {}, ...(ctx.taskId ? { [ctx.taskId]: {} } : {}) },
    goals: ctx.goalId ? { [ctx.goalId]: {} } : {},
    habits: ctx.habitId ? { [ctx.habitId]: {} } : {},
    blocks: ctx.blockId ? { [ctx.blockId]: {} } : {},
    rewards: ctx.rewardId ? { [ctx.rewardId]: {} } : {},
  });

describe('moves', () => {
  it.each([
    ['skipping a step lands on the next', 'tasks.form.title', {}, 'skipStep', 'tasks.form.difficulty'],
    ['skipping today.add passes over today.tick', 'today.add', {}, 'skipStep', 'today.quests'],
    ['skipping a step that needs no context keeps the captured one', 'today.add', { taskId: 't1' }, 'skipStep', 'today.tick'],
    ['closing the task form mid-way returns to its button', 'tasks.form.sphere', {}, 'missing', 'tasks.new'],
    ['closing the stage sheet returns to the add-stage button', 'goals.stage.save', { goalId: 'g1' }, 'missing', 'goals.stage'],
    ['the first step of a group passes the whole group', 'tasks.new', {}, 'missing', 'goals.new'],
    ['the whole group, then the captured task is opened', 'tasks.new', { taskId: 't1' }, 'missing', 'tasks.open'],
    ['a block chip that left the grid passes the block edit steps', 'schedule.block', { blockId: 'b1' }, 'missing', 'rewards.new'],
    ['a goal pencil that never came passes the goal edit steps', 'goals.edit', { goalId: 'g1' }, 'missing', 'goals.stage'],
    ['a habit pencil that never came passes the habit edit steps', 'habits.edit', { habitId: 'h1' }, 'missing', 'schedule.slot'],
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
    const baseline = holding(ctx);
    // Nothing was made since the step began.
    const run = { ...runAt(from, ctx), baseline };
    const next =
      move === 'skipStep'
        ? advance(run, steps, baseline)
        : move === 'skipSection'
          ? skipSection(run, steps, baseline)
          : onTargetMissing(run, steps, baseline, []);
    expect(next?.stepId).toBe(expected);
    if (next) {
      expect(next.ctx).toEqual(ctx);
      expect(next.baseline).toBe(baseline);
    }
  });

  it.each([
    ['the edit dialog closed: back to the block', 'schedule.edit.time', { blockId: 'b1' }, [], 'schedule.block'],
    ['a field of a form that is still open: only that step is passed', 'tasks.form.sphere', {}, ['taskForm.title'], 'tasks.form.link'],
    ['the last field of an open form: on to saving it', 'schedule.form.time', {}, ['blockForm.time', 'blockForm.type'], 'schedule.form.save'],
  ] as [string, string, TourContext, string[], string][])('missing with other targets on screen: %s', (_name, from, ctx, registered, expected) => {
    expect(onTargetMissing({ ...runAt(from, ctx), baseline: holding(ctx) }, selectSteps(ALL), holding(ctx), registered)?.stepId).toBe(expected);
  });

  it.each([
    ['the block was deleted from its edit dialog', 'schedule.edit.time', { blockId: 'b1' }, 'rewards.new'],
    ['the goal of the edit sheet is gone', 'goals.edit.save', { goalId: 'g1', taskId: 't1' }, 'habits.new'],
    ['the habit of the edit dialog is gone', 'habits.edit.name', { habitId: 'h1' }, 'schedule.slot'],
    ['the goal is gone before its first step', 'goals.firstStep', { goalId: 'g1' }, 'habits.new'],
  ] as [string, string, TourContext, string][])('a record deleted since its capture leaves the context: %s', (_name, from, ctx, expected) => {
    const kept = { ...ctx };
    delete kept[Object.keys(ctx)[0] as keyof TourContext];
    const next = onTargetMissing({ ...runAt(from, ctx), baseline: holding(ctx) }, selectSteps(ALL), holding(kept), []);
    expect(next).toMatchObject({ stepId: expected, ctx: kept });
  });

  it.each([
    ['Add pressed at "What kind of time": on to "Change a block" with the block', 'schedule.form.type', {}, snap(), snap({ blocks: { b9: {} } }), 'schedule.block', { blockId: 'b9' }],
    ['Add pressed at "Start and end"', 'schedule.form.time', {}, snap(), snap({ blocks: { b9: {} } }), 'schedule.block', { blockId: 'b9' }],
    ['a task put in the slot at "What kind of time" fills it', 'schedule.form.type', {}, snap({ tasks: { t5: { scheduled: false } } }), snap({ tasks: { t5: { scheduled: true } } }), 'rewards.new', {}],
    ['Create task pressed at the title: on to opening that task', 'tasks.form.title', {}, snap(), snap({ tasks: { t9: {} } }), 'tasks.open', { taskId: 't9' }],
    ['Create pressed at the cadence, a step outside the form group', 'habits.form.cadence', {}, snap(), snap({ habits: { h9: {} } }), 'habits.checkIn', { habitId: 'h9' }],
    ['Save pressed in the goal edit sheet at its name', 'goals.edit.title', { goalId: 'g1' }, snap({ goals: { g1: {} } }), snap({ goals: { g1: { updatedAt: 't1' } } }), 'goals.stage', { goalId: 'g1' }],
  ] as [string, string, TourContext, TourSnapshot, TourSnapshot, string, TourContext][])(
    'a form closed by its own button counts for the step it satisfies: %s',
    (_name, from, ctx, baseline, now, expected, expectedCtx) => {
      const run = { ...runAt(from, ctx), baseline };
      const steps = selectSteps(ALL);
      expect(onTargetMissing(run, steps, now, [])).toMatchObject({ stepId: expected, ctx: expectedCtx, baseline: now });
      // The completion check finds it before the form has even closed.
      expect(doneAhead(run, steps, now)?.until.type).toMatch(/created|scheduled|updated/);
    },
  );

  it('looks ahead only over the steps of the same screen', () => {
    const steps = selectSteps(ALL);
    // A reward made while the block form is open does not finish the rewards section.
    expect(doneAhead(runAt('schedule.form.type'), steps, snap({ rewards: { r1: {} } }))).toBeUndefined();
    // Nothing new: nothing ahead is done, and the closed form sends the run back to its slot.
    expect(doneAhead(runAt('schedule.form.type'), steps, emptySnapshot())).toBeUndefined();
    expect(onTargetMissing(runAt('schedule.form.type'), steps, emptySnapshot(), [])?.stepId).toBe('schedule.slot');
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

/** A small seeded generator, so that a failing case can be replayed. */
function seeded(seed: number): () => number {
  let state = seed;
  return () => {
    state = (state + 0x6d2b79f5) | 0;
    let t = Math.imul(state ^ (state >>> 15), 1 | state);
    t ^= t + Math.imul(t ^ (t >>> 7), 61 | t);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

/** Every id a step points at or waits for. */
const TARGET_IDS = [...new Set(STEPS.flatMap((s) => [s.target, s.until.type === 'target' ? s.until.id : null]))].filter((id): id is string => id !== null);
const EVERY_RECORD: TourContext = { taskId: 't1', goalId: 'g1', habitId: 'h1', blockId: 'b1', rewardId: 'r1' };

/** Follows `move` from every step and fails on the first step the run comes back to. */
function walkFromEveryStep(move: (run: TourRun, ctx: TourContext, trial: number) => TourRun | undefined | 'settled') {
  const steps = selectSteps(ALL);
  for (const ctx of [{}, EVERY_RECORD]) {
    for (const start of steps) {
      for (let trial = 0; trial < 40; trial++) {
        let run: TourRun = runAt(start.id, ctx);
        const visited = [run.stepId];
        for (;;) {
          const next = move(run, ctx, trial);
          if (next === undefined || next === 'settled') break;
          if (visited.includes(next.stepId)) expect.fail(`${JSON.stringify(ctx)}, trial ${trial}: ${[...visited, next.stepId].join(' -> ')}`);
          visited.push(next.stepId);
          run = next;
        }
      }
    }
  }
}

describe('missing targets never bring the run back', () => {
  it('when only missing targets move it, whatever comes and goes on screen in between', () => {
    const random = seeded(35);
    walkFromEveryStep((run, ctx) => {
      const onScreen = TARGET_IDS.filter(() => random() < 0.5);
      return onTargetMissing(run, selectSteps(ALL), holding(ctx), onScreen);
    });
  });

  it('when the screen stands still: steps finish by the targets they wait for or by the path, or are missing, until one stays', () => {
    const random = seeded(114);
    const steps = selectSteps(ALL);
    const paths = [...new Set(steps.map((s) => s.route(EVERY_RECORD)).filter((p): p is string => p !== undefined))];
    const screens = new Map<number, { onScreen: string[]; path: string }>();
    walkFromEveryStep((run, ctx, trial) => {
      if (!screens.has(trial)) {
        const onScreen = trial === 0 ? [] : trial === 1 ? TARGET_IDS : TARGET_IDS.filter(() => random() < 0.5);
        screens.set(trial, { onScreen, path: paths[Math.floor(random() * paths.length)]! });
      }
      const { onScreen, path } = screens.get(trial)!;
      const step = steps.find((s) => s.id === run.stepId)!;
      const baseline = holding(ctx);
      if (step.target === null) return 'settled';
      if (isDone(step, baseline, baseline, run.ctx, onScreen) || advanceByRoute(run, steps, path, onScreen)) return advance(run, steps, baseline);
      // Wherever the user is: the driver calls it only on the path, so this covers more than it does.
      if (!onScreen.includes(step.target)) return onTargetMissing(run, steps, baseline, onScreen);
      return 'settled';
    });
  });
});

describe('isDone', () => {
  const base = snap({
    tasks: { old: { updatedAt: 'a', done: false, scheduled: false }, closed: { done: true }, placed: { scheduled: true }, stored: {} },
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
    ['a block made in the slot', 'schedule.form.save', snap({ blocks: { b9: {} } }), {}, [], true],
    ['a task placed in the slot', 'schedule.form.save', snap({ tasks: { old: { scheduled: true } } }), {}, [], true],
    ['a task that had its start already', 'schedule.form.save', snap({ tasks: { placed: { scheduled: true } } }), {}, [], false],
    ['a baseline stored without the flag proves nothing', 'schedule.form.save', snap({ tasks: { stored: { scheduled: true } } }), {}, [], false],
    ['nothing put on the schedule', 'schedule.form.save', snap({ tasks: { old: { scheduled: false } } }), {}, [], false],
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
    ['the block made in the slot', 'schedule.form.save', snap({ blocks: { b9: {} } }), { blockId: 'b9' }],
    ['a task placed in the slot captures nothing', 'schedule.form.save', snap({ tasks: { a: { scheduled: true } } }), {}],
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
    ['the head of a group finishes when the form it opens shows', 'tasks.new', {}, '/tasks/new', [], false],
    ['a step waiting for the next screen target likewise', 'tasks.open', { taskId: 't1' }, '/tasks/t1', [], false],
    ['the first step of a group that waits for a record', 'goals.firstStep', { goalId: 'g1' }, '/goals', [], true],
    ['the next step shares the screen', 'tasks.form.title', {}, '/tasks/new', [], false],
    ['the closing step has no target', 'finish.done', {}, '/today', [], false],
  ] as [string, string, TourContext, string, string[], boolean][])('%s', (_name, id, ctx, path, targets, expected) => {
    expect(advanceByRoute(runAt(id, ctx), selectSteps(ALL), path, targets)).toBe(expected);
  });
});
