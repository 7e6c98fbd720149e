/**
 * The tour's rules as pure functions: which steps a run visits, when a step is
 * done and where the run goes next. No state and no I/O; the tour store and
 * the coach layer call these.
 */
import type { DomainLists } from '../store/state';
import { STEPS } from './steps';
import type {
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
      if (entity === 'tasks') entry.done = (record as { status?: unknown }).status === 'done';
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
    case 'created': {
      const before = entries(baseline, until.entity);
      return Object.keys(entries(snapshot, until.entity)).some((id) => !Object.hasOwn(before, id));
    }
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

/**
 * What a finished step captures: for a "created" step with a capture key, the
 * last id (in the store's list order) that the baseline lacks; else nothing.
 */
export function captureOf(step: TourStep, snapshot: TourSnapshot, baseline: TourSnapshot): TourContext {
  const until = step.until;
  if (until.type !== 'created' || !until.capture) return {};
  const before = entries(baseline, until.entity);
  const fresh = Object.keys(entries(snapshot, until.entity)).filter((id) => !Object.hasOwn(before, id));
  return fresh.length > 0 ? { [until.capture]: fresh[fresh.length - 1] } : {};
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

/** The current step's target is gone: back to the head of its group, else on as if skipped. */
export function onTargetMissing(run: TourRun, steps: readonly TourStep[], baseline: TourSnapshot): TourRun | undefined {
  const step = currentStep(run, steps);
  if (step?.group) {
    const head = groupHead(steps, step.group, run.ctx);
    if (head && head.id !== step.id) return { ...run, stepId: head.id, baseline };
  }
  return advance(run, steps, baseline);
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

/** The user went by themselves to where the next step leads, while the current step's target is off screen. */
export function advanceByRoute(run: TourRun, steps: readonly TourStep[], path: string, registered: TargetIds): boolean {
  const step = currentStep(run, steps);
  if (!step || !step.target || hasId(registered, step.target)) return false;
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
