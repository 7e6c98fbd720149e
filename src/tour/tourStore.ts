/**
 * The tour store: the run (kept on the device after every change), the coach
 * targets the screens have registered and the target the layer highlights.
 */
import { create } from 'zustand';
import { readLocal, writeLocal } from '../platform/localStore';
import { PREF_KEYS } from '../platform/prefs';
import { advance, completeThrough, doneAhead, emptySnapshot, onTargetMissing, selectSteps, skipSection, startRun } from './engine';
import { SECTIONS, STEPS } from './steps';
import type { ContextKey, Rect, SectionId, ShownTarget, TourContext, TourRun, TourSnapshot, TourState } from './types';

export const TOUR_KEY = PREF_KEYS.tour;

const CONTEXT_KEYS: readonly ContextKey[] = ['taskId', 'goalId', 'habitId', 'blockId', 'rewardId'];

const isRecord = (value: unknown): value is Record<string, unknown> =>
  value !== null && typeof value === 'object' && !Array.isArray(value);

/**
 * A stored run, always paused; null when the text is missing, "null", not
 * JSON, names an unknown step, has no list of sections or a step outside them.
 */
export function parseRun(text: string | null): TourRun | null {
  if (text === null) return null;
  let parsed: unknown;
  try {
    parsed = JSON.parse(text);
  } catch {
    return null;
  }
  if (!isRecord(parsed) || !Array.isArray(parsed.sections)) return null;
  const chosen = parsed.sections;
  const sections = SECTIONS.filter((id) => chosen.includes(id));
  const step = STEPS.find((candidate) => candidate.id === parsed.stepId);
  if (!step || !sections.includes(step.section)) return null;
  const ctx: TourContext = {};
  if (isRecord(parsed.ctx)) {
    for (const key of CONTEXT_KEYS) {
      const id = parsed.ctx[key];
      if (typeof id === 'string' && id !== '') ctx[key] = id;
    }
  }
  // The engine reads a baseline defensively, so any object will do.
  const baseline = isRecord(parsed.baseline) ? (parsed.baseline as unknown as TourSnapshot) : emptySnapshot();
  return { status: 'paused', sections, stepId: step.id, ctx, baseline };
}

export function loadRun(): TourRun | null {
  return parseRun(readLocal(TOUR_KEY));
}

function saveRun(run: TourRun | null): void {
  writeLocal(TOUR_KEY, JSON.stringify(run));
}

const sameRect = (a: Rect, b: Rect): boolean => a.x === b.x && a.y === b.y && a.width === b.width && a.height === b.height;
const sameRects = (a: readonly Rect[] = [], b: readonly Rect[] = []): boolean => a.length === b.length && a.every((r, i) => sameRect(r, b[i]!));

const sameShown = (a: ShownTarget | null, b: ShownTarget | null): boolean =>
  a === b ||
  (a !== null &&
    b !== null &&
    a.stepId === b.stepId &&
    a.hostId === b.hostId &&
    sameRect(a.rect, b.rect) &&
    sameRects(a.keep, b.keep) &&
    sameRects(a.avoid, b.avoid) &&
    sameRects(a.form && [a.form], b.form && [b.form]));

/** Chosen sections in their fixed order, each once. */
const ordered = (sections: readonly SectionId[]): SectionId[] => SECTIONS.filter((id) => sections.includes(id));

export const useTourStore = create<TourState>()((set, get) => {
  const setRun = (run: TourRun | null | undefined): void => {
    const next = run ?? null;
    set(next ? { run: next } : { run: null, shown: null });
    saveRun(next);
  };

  /** A move of the current step; a late or repeated call naming another step does nothing. */
  const move = (stepId: string, step: (run: TourRun) => TourRun | undefined): void => {
    const run = get().run;
    if (!run || run.stepId !== stepId) return;
    setRun(step(run));
  };

  return {
    run: loadRun(),
    targets: {},
    shown: null,

    start: (sections, snapshot, first) => {
      const chosen = ordered(sections);
      setRun(startRun(selectSteps(chosen), chosen, snapshot, first));
    },
    complete: (stepId, snapshot, capture = {}) =>
      move(stepId, (run) => advance(run, selectSteps(run.sections), snapshot, capture)),
    completeAhead: (stepId, snapshot) =>
      move(stepId, (run) => {
        const steps = selectSteps(run.sections);
        const ahead = doneAhead(run, steps, snapshot);
        return ahead ? completeThrough(run, steps, ahead, snapshot) : run;
      }),
    skipStep: (stepId, snapshot) => move(stepId, (run) => advance(run, selectSteps(run.sections), snapshot)),
    skipSection: (stepId, snapshot) => move(stepId, (run) => skipSection(run, selectSteps(run.sections), snapshot)),
    missing: (stepId, snapshot) => move(stepId, (run) => onTargetMissing(run, selectSteps(run.sections), snapshot, Object.keys(get().targets))),
    pause: () => {
      const run = get().run;
      if (run?.status === 'running') setRun({ ...run, status: 'paused' });
    },
    resume: () => {
      const run = get().run;
      if (run?.status === 'paused') setRun({ ...run, status: 'running' });
    },
    end: () => setRun(null),

    register: (id, handle) => {
      if (get().targets[id] === handle) return;
      set((state) => ({ targets: { ...state.targets, [id]: handle } }));
    },
    unregister: (id, handle) => {
      if (get().targets[id] !== handle) return;
      set((state) => {
        const { [id]: _gone, ...rest } = state.targets;
        return { targets: rest };
      });
    },
    setShown: (shown) => {
      if (!sameShown(get().shown, shown)) set({ shown });
    },
  };
});
