/**
 * The tour's rules as pure functions: which steps a run visits, when a step is
 * done and where the run goes next. No state and no I/O; the tour store and
 * the coach layer call these.
 */
import type { DomainLists } from '../store/state';
import { RECORD_TARGETS, STEPS } from './steps';
import type {
  ContextKey,
  SectionId,
  SnapshotEntity,
  SnapshotEntry,
  TourContext,
  TourRun,
  TourSnapshot,
  TourStep,
} from './types';

/** Ids of the registered coach targets, as a set or a list. */
export type TargetIds = ReadonlySet<string> | readonly string[];

type SnapshotSource = Pick<DomainLists, SnapshotEntity>;

const ENTITIES: readonly SnapshotEntity[] = ['tasks', 'goals', 'habits', 'blocks', 'rewards', 'stages'];

export function emptySnapshot(): TourSnapshot {
  return { tasks: {}, goals: {}, habits: {}, blocks: {}, rewards: {}, stages: {} };
}

/** The central store's records as the tour compares them; deleted records are left out. */
export function snapshotOf(state: SnapshotSource): TourSnapshot {
  const snapshot = emptySnapshot();
  for (const entity of ENTITIES) {
    const list: unknown = state[entity];
    if (!Array.isArray(list)) continue;
    const map = snapshot[entity];
    for (const record of list as { id?: unknown; updatedAt?: unknown; deletedAt?: unknown }[]) {
      if (!record || typeof record.id !== 'string' || record.deletedAt) continue;
      const entry: SnapshotEntry = { updatedAt: typeof record.updatedAt === 'string' ? record.updatedAt : '' };
      if (entity === 'tasks') {
        const task = record as { status?: unknown; scheduledStart?: unknown };
        entry.done = task.status === 'done';
        entry.scheduled = typeof task.scheduledStart === 'string' && task.scheduledStart !== '';
      }
      if (entity === 'habits') {
        const checkIns: unknown = (record as { checkIns?: unknown }).checkIns;
        entry.checkIns = Array.isArray(checkIns) ? checkIns.length : 0;
      }
      map[record.id] = entry;
    }
  }
  return snapshot;
}

/** One entity's map of a snapshot; a stored baseline may lack it or hold anything. */
function entries(snapshot: TourSnapshot | undefined, entity: SnapshotEntity): Record<string, SnapshotEntry | undefined> {
  const map: unknown = snapshot?.[entity];
  return map !== null && typeof map === 'object' ? (map as Record<string, SnapshotEntry | undefined>) : {};
}

const hasId = (ids: TargetIds, id: string): boolean =>
  Array.isArray(ids) ? ids.includes(id) : (ids as ReadonlySet<string>).has(id);

export function normalizePath(path: string): string {
  return path === '/' || path === '' ? '/today' : path;
}

/** The steps of the given sections, in the steps' own order. */
export function selectSteps(sections: readonly SectionId[], steps: readonly TourStep[] = STEPS): TourStep[] {
  return steps.filter((step) => sections.includes(step.section));
}

export function isEligible(step: TourStep, ctx: TourContext): boolean {
  if (step.requires && !ctx[step.requires]) return false;
  return step.route(ctx) !== undefined;
}

function firstEligibleFrom(steps: readonly TourStep[], from: number, ctx: TourContext): TourStep | undefined {
  return steps.slice(Math.max(0, from)).find((step) => isEligible(step, ctx));
}

function indexOfRun(run: TourRun, steps: readonly TourStep[]): number {
  return steps.findIndex((step) => step.id === run.stepId);
}

/** The first eligible step of a group, searched over the whole list. */
function groupHead(steps: readonly TourStep[], group: string, ctx: TourContext): TourStep | undefined {
  return steps.find((step) => step.group === group && isEligible(step, ctx));
}

function nextEligible(run: TourRun, steps: readonly TourStep[], ctx: TourContext = run.ctx): TourStep | undefined {
  const index = indexOfRun(run, steps);
  return index < 0 ? undefined : firstEligibleFrom(steps, index + 1, ctx);
}

/** A running run at the first eligible step from the start (or from the first step of `first`). */
export function startRun(
  steps: readonly TourStep[],
  sections: readonly SectionId[],
  baseline: TourSnapshot,
  first?: SectionId,
): TourRun | undefined {
  const from = first === undefined ? 0 : steps.findIndex((step) => step.section === first);
  if (from < 0) return undefined;
  const step = firstEligibleFrom(steps, from, {});
  if (!step) return undefined;
  return { status: 'running', sections: [...sections], stepId: step.id, ctx: {}, baseline };
}

export function currentStep(run: TourRun, steps: readonly TourStep[]): TourStep | undefined {
  return steps.find((step) => step.id === run.stepId);
}

/** The current step among the steps of the run's own sections. */
export function runStep(run: TourRun): TourStep | undefined {
  return currentStep(run, selectSteps(run.sections));
}

/** Whether the records (or the targets on screen) show that the step's ask was done. */
export function isDone(
  step: TourStep,
  snapshot: TourSnapshot,
  baseline: TourSnapshot,
  ctx: TourContext,
  registered: TargetIds,
): boolean {
  const until = step.until;
  switch (until.type) {
    case 'next':
      return false;
    case 'target':
      return hasId(registered, until.id);
    case 'created':
      return newIds(until.entity, snapshot, baseline).length > 0;
    case 'scheduled':
      return newIds('blocks', snapshot, baseline).length > 0 || newlyScheduled(snapshot, baseline);
    case 'updated': {
      const id = ctx[until.key];
      if (!id) return false;
      const now = entries(snapshot, until.entity)[id];
      const then = entries(baseline, until.entity)[id];
      return !!now && !!then && now.updatedAt !== then.updatedAt;
    }
    case 'taskDone': {
      const id = ctx[until.key];
      if (!id) return false;
      return entries(snapshot, 'tasks')[id]?.done === true && entries(baseline, 'tasks')[id]?.done !== true;
    }
    case 'checkedIn': {
      const id = ctx[until.key];
      if (!id) return false;
      const count = (map: Record<string, SnapshotEntry | undefined>) => map[id]?.checkIns ?? 0;
      return count(entries(snapshot, 'habits')) > count(entries(baseline, 'habits'));
    }
  }
}

/** Ids of `entity` in the snapshot that the baseline lacks, in the store's list order. */
function newIds(entity: SnapshotEntity, snapshot: TourSnapshot, baseline: TourSnapshot): string[] {
  const before = entries(baseline, entity);
  return Object.keys(entries(snapshot, entity)).filter((id) => !Object.hasOwn(before, id));
}

/** A task that had no start in the baseline has one now. A baseline stored without the flag proves nothing. */
function newlyScheduled(snapshot: TourSnapshot, baseline: TourSnapshot): boolean {
  const before = entries(baseline, 'tasks');
  return Object.entries(entries(snapshot, 'tasks')).some(([id, entry]) => entry?.scheduled === true && before[id]?.scheduled === false);
}

/**
 * What a finished step captures: for a step that makes a record and has a
 * capture key, the last new id (in the store's list order); else nothing. A
 * slot filled with a task captures nothing, so the steps about its block are
 * passed over.
 */
export function captureOf(step: TourStep, snapshot: TourSnapshot, baseline: TourSnapshot): TourContext {
  const until = step.until;
  const made = until.type === 'created' ? until : until.type === 'scheduled' ? { entity: 'blocks' as const, capture: until.capture } : undefined;
  if (!made?.capture) return {};
  const fresh = newIds(made.entity, snapshot, baseline);
  return fresh.length > 0 ? { [made.capture]: fresh[fresh.length - 1] } : {};
}

/** Conditions a record change meets; a "next" or a target says nothing about what the user made. */
const RECORD_CONDITIONS: ReadonlySet<TourStep['until']['type']> = new Set(['created', 'scheduled', 'updated', 'taskDone', 'checkedIn']);

/**
 * A later step of the current screen (the steps right after the current one
 * that share its route) whose record condition the snapshot already meets:
 * the user did there what that step asks, ahead of the steps that explain
 * it, as when the form's own button is pressed at one of its fields.
 */
export function doneAhead(run: TourRun, steps: readonly TourStep[], snapshot: TourSnapshot): TourStep | undefined {
  const index = indexOfRun(run, steps);
  const route = steps[index]?.route(run.ctx);
  if (route === undefined) return undefined;
  for (const later of steps.slice(index + 1)) {
    if (!isEligible(later, run.ctx)) continue;
    if (later.route(run.ctx) !== route) return undefined;
    if (RECORD_CONDITIONS.has(later.until.type) && isDone(later, snapshot, run.baseline, run.ctx, [])) return later;
  }
  return undefined;
}

/** The run finished `step` (the current one or one done ahead of it): on past it, with what it captures. */
export function completeThrough(run: TourRun, steps: readonly TourStep[], step: TourStep, snapshot: TourSnapshot): TourRun | undefined {
  return advance({ ...run, stepId: step.id }, steps, snapshot, captureOf(step, snapshot, run.baseline));
}

/** On to the first eligible step after the current one, with the extra context merged in. */
export function advance(
  run: TourRun,
  steps: readonly TourStep[],
  baseline: TourSnapshot,
  extra: TourContext = {},
): TourRun | undefined {
  const ctx: TourContext = { ...run.ctx, ...extra };
  const next = nextEligible(run, steps, ctx);
  return next ? { ...run, stepId: next.id, ctx, baseline } : undefined;
}

/** On to the first eligible step of a later section. */
export function skipSection(run: TourRun, steps: readonly TourStep[], baseline: TourSnapshot): TourRun | undefined {
  const index = indexOfRun(run, steps);
  const section = steps[index]?.section;
  if (!section) return undefined;
  const later = steps.findIndex((step, i) => i > index && step.section !== section);
  if (later < 0) return undefined;
  const next = firstEligibleFrom(steps, later, run.ctx);
  return next ? { ...run, stepId: next.id, baseline } : undefined;
}

const RECORDS: Record<ContextKey, SnapshotEntity> = {
  taskId: 'tasks',
  goalId: 'goals',
  habitId: 'habits',
  blockId: 'blocks',
  rewardId: 'rewards',
};

/** The context without the records the snapshot no longer holds (deleted since they were captured). */
function liveContext(ctx: TourContext, snapshot: TourSnapshot): TourContext {
  const live: TourContext = {};
  for (const [key, id] of Object.entries(ctx) as [ContextKey, string | undefined][]) {
    if (id && Object.hasOwn(entries(snapshot, RECORDS[key]), id)) live[key] = id;
  }
  return live;
}

/** Whether the record the step is about was captured and is gone from the snapshot. */
export function recordGone(step: TourStep, ctx: TourContext, snapshot: TourSnapshot): boolean {
  const id = step.requires ? ctx[step.requires] : undefined;
  return !!id && !Object.hasOwn(entries(snapshot, RECORDS[step.requires!]), id);
}

/**
 * The current step's target is gone (or never came). Inside a group: while
 * the form its first step opens is still open, only this step is passed;
 * once the form is closed, the run goes back to the button that opens it.
 * The first step of a group, or a step of none, passes the whole group. So
 * missing targets alone only move back to a group's first step, and from
 * there on past the group: no sequence of them can bring a step back.
 * Records deleted since they were captured leave the context, and the steps
 * that need them are passed over with it.
 */
export function onTargetMissing(run: TourRun, steps: readonly TourStep[], baseline: TourSnapshot, registered: TargetIds = []): TourRun | undefined {
  const index = indexOfRun(run, steps);
  const step = steps[index];
  if (!step) return undefined;
  // What the step's form was for is done (its own button pressed early): the form closing is no loss.
  const ahead = doneAhead(run, steps, baseline);
  if (ahead) return completeThrough(run, steps, ahead, baseline);
  const ctx = liveContext(run.ctx, baseline);
  const group = step.group;
  const head = group ? groupHead(steps, group, ctx) : undefined;
  if (head && head.id !== step.id && steps.indexOf(head) < index) {
    const formOpen = head.until.type === 'target' && hasId(registered, head.until.id);
    if (formOpen) return advance({ ...run, ctx }, steps, baseline);
    return { ...run, stepId: head.id, ctx, baseline };
  }
  const last = group ? steps.findLastIndex((candidate) => candidate.group === group) : index;
  const next = firstEligibleFrom(steps, Math.max(index, last) + 1, ctx);
  return next ? { ...run, stepId: next.id, ctx, baseline } : undefined;
}

/**
 * The current step's target is its record's row or chip, the record is still
 * there and the user is on the step's screen: the record was only filtered or
 * paged out of view (another week of the schedule), which is no missing target.
 */
export function recordOutOfView(run: TourRun, steps: readonly TourStep[], snapshot: TourSnapshot, path: string): boolean {
  const step = currentStep(run, steps);
  if (!step?.target || !step.requires || !RECORD_TARGETS.has(step.target)) return false;
  const id = run.ctx[step.requires];
  return !!id && Object.hasOwn(entries(snapshot, RECORDS[step.requires]), id) && normalizePath(path) === step.route(run.ctx);
}

/** Whether the path is the current step's screen, the next step's or the current group's first step's. */
export function isOnPath(run: TourRun, steps: readonly TourStep[], path: string): boolean {
  const step = currentStep(run, steps);
  if (!step) return false;
  const here = normalizePath(path);
  const candidates = [step, nextEligible(run, steps)];
  if (step.group) candidates.push(groupHead(steps, step.group, run.ctx));
  return candidates.some((candidate) => candidate !== undefined && candidate.route(run.ctx) === here);
}

/**
 * The user went by themselves to where the next step leads, while the current
 * step's target is off screen. A step that waits for a target is left to it:
 * the screen the user went to brings that target when it works, and when it
 * does not, moving on by the path would only have the step's group send the
 * run back here.
 */
export function advanceByRoute(run: TourRun, steps: readonly TourStep[], path: string, registered: TargetIds): boolean {
  const step = currentStep(run, steps);
  if (!step || !step.target || step.until.type === 'target' || hasId(registered, step.target)) return false;
  const next = nextEligible(run, steps);
  if (!next) return false;
  if (step.group && groupHead(steps, step.group, run.ctx)?.id !== step.id) return false;
  const here = normalizePath(path);
  return here !== step.route(run.ctx) && here === next.route(run.ctx);
}

/** The current step's 1-based place among all steps of its section, skipped ones included. */
export function sectionProgress(run: TourRun, steps: readonly TourStep[]): { index: number; total: number } {
  const step = currentStep(run, steps);
  if (!step) return { index: 0, total: 0 };
  const inSection = steps.filter((candidate) => candidate.section === step.section);
  return { index: inSection.indexOf(step) + 1, total: inSection.length };
}
