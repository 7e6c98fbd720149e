/** Weighted progress of stages, plans and goals, and today's summary. */
import type { Goal, Plan, Stage, Task } from '../domain/types';
import type { Locale } from '../i18n/locale';
import { DIFFICULTY_WEIGHT } from '../lib/constants';
import { dateFromKey, dayKeyOf, toDate } from '../lib/dayKeys';
import { plural } from '../lib/plural';
import { percentOf, roundHalfUp } from './rounding';
import { STAGE_OF_FORMS, TASK_OF_FORMS } from './units';

export interface Progress {
  percent: number;
  doneCount: number;
  totalCount: number;
  /** The counted noun as it follows "<done> of <total>". */
  unit: string;
}

export type GoalProgressSource = 'plan' | 'tasks' | 'manual' | 'none';

export interface GoalProgress extends Progress {
  source: GoalProgressSource;
}

export function clampPercent(x: unknown): number {
  if (typeof x !== 'number' || Number.isNaN(x)) return 0;
  return Math.min(100, Math.max(0, x));
}

const isFinished = (t: Task): boolean => t.status === 'done' || t.status === 'skipped';
const isRecurring = (t: Task): boolean => t.kind === 'recurring';

export function taskWeightMax(task: Task): number {
  return DIFFICULTY_WEIGHT[task.difficulty] ?? 0;
}

export function taskWeight(task: Task): number {
  const full = taskWeightMax(task);
  if (isFinished(task)) return full;
  const target = task.targetCount ?? 0;
  if (task.kind === 'streak' && target > 0) return full * Math.min(1, task.currentCount / target);
  return 0;
}

function weightSums(tasks: readonly Task[]): { earned: number; full: number } {
  let earned = 0;
  let full = 0;
  for (const t of tasks) {
    earned += taskWeight(t);
    full += taskWeightMax(t);
  }
  return { earned, full };
}

function earnedFraction(tasks: readonly Task[]): number {
  const { earned, full } = weightSums(tasks);
  return full > 0 ? earned / full : 0;
}

/** Progress over the non-recurring tasks; null when there are none. */
export function tasksProgress(tasks: readonly Task[], locale: Locale, unit?: string): Progress | null {
  const counted = tasks.filter((t) => !isRecurring(t));
  if (counted.length === 0) return null;
  const { earned, full } = weightSums(counted);
  return {
    percent: full > 0 ? percentOf(earned, full) : 0,
    doneCount: counted.filter(isFinished).length,
    totalCount: counted.length,
    unit: unit ?? plural(counted.length, locale, TASK_OF_FORMS),
  };
}

export function stageProgress(stage: Stage, tasks: readonly Task[], locale: Locale): Progress | null {
  return tasksProgress(
    tasks.filter((t) => t.stageId === stage.id && t.status !== 'archived'),
    locale,
  );
}

function stageBasedProgress(
  stages: readonly Stage[],
  tasks: readonly Task[],
  allComplete: boolean,
  locale: Locale,
): Progress | null {
  if (stages.length === 0) return null;
  let sum = 0;
  for (const stage of stages) {
    if (stage.status === 'completed') {
      sum += 1;
      continue;
    }
    const own = tasks.filter((t) => t.stageId === stage.id && t.status !== 'archived' && !isRecurring(t));
    sum += own.length > 0 ? earnedFraction(own) : allComplete ? 1 : 0;
  }
  return {
    percent: roundHalfUp((sum / stages.length) * 100),
    doneCount: stages.filter((s) => s.status === 'completed').length,
    totalCount: stages.length,
    unit: plural(stages.length, locale, STAGE_OF_FORMS),
  };
}

export function planProgress(plan: Plan, stages: readonly Stage[], tasks: readonly Task[], locale: Locale): Progress | null {
  return stageBasedProgress(
    stages.filter((s) => s.planId === plan.id),
    tasks,
    plan.status === 'completed',
    locale,
  );
}

export function goalProgress(
  goal: Goal,
  plans: readonly Plan[],
  stages: readonly Stage[],
  tasks: readonly Task[],
  locale: Locale,
): GoalProgress {
  const goalPlans = plans.filter((p) => p.goalId === goal.id && p.status !== 'archived');
  const allComplete = goal.status === 'completed' || goalPlans.every((p) => p.status === 'completed');
  const planIds = new Set(goalPlans.map((p) => p.id));
  const byPlans = stageBasedProgress(
    stages.filter((s) => planIds.has(s.planId)),
    tasks,
    allComplete,
    locale,
  );
  if (byPlans) return { ...byPlans, source: 'plan' };

  const own = tasksProgress(
    tasks.filter((t) => t.goalId === goal.id && !t.stageId && t.status !== 'archived'),
    locale,
  );
  if (own) return { ...own, source: 'tasks' };

  if (goal.progressMode === 'manual' && goal.manualProgress != null) {
    return { percent: clampPercent(goal.manualProgress), doneCount: 0, totalCount: 0, unit: '', source: 'manual' };
  }
  return { percent: goal.status === 'completed' ? 100 : 0, doneCount: 0, totalCount: 0, unit: '', source: 'none' };
}

/** Sequential stages open one after another by `order`; parallel ones are always open. */
export function isStageUnlocked(stage: Stage, stages: readonly Stage[]): boolean {
  if (stage.gating !== 'sequential') return true;
  const siblings = stages.filter((s) => s.planId === stage.planId).sort((a, b) => a.order - b.order);
  const index = siblings.findIndex((s) => s.id === stage.id);
  if (index <= 0) return true;
  return siblings[index - 1]?.status === 'completed';
}

export interface TodayProgress {
  done: number;
  planned: number;
  xpLeft: number;
}

/** Two days either side of a date's noon: wider than any logical day on it, whatever its start hour or clock change. */
const NEAR_NOON_MS = 2 * 86_400_000;

/**
 * Whether a stamp falls between two instants. Stamps as the app writes them
 * (UTC, milliseconds, "Z") order as text, so most are compared without a
 * parse; any other form is parsed.
 */
function nearStamp(from: number, to: number): (stamp: string) => boolean {
  const lo = new Date(from).toISOString();
  const hi = new Date(to).toISOString();
  return (stamp) => {
    if (stamp.length === 24 && stamp.charCodeAt(23) === 90 /* Z */ && stamp.charCodeAt(10) === 84 /* T */) return stamp >= lo && stamp <= hi;
    const t = toDate(stamp).getTime();
    return t >= from && t <= to;
  };
}

export function todayProgress(
  tasks: readonly Task[],
  sections: { overdue: readonly Task[]; today: readonly Task[] },
  dayStartHour: number,
  todayKey: string,
): TodayProgress {
  // A logical day lies within a day and a half of its date's noon, so only stamps that near need
  // their day key worked out: a long history of done tasks is gone over after every completion.
  const noon = dateFromKey(todayKey).getTime();
  const mayBeToday = Number.isNaN(noon) ? () => true : nearStamp(noon - NEAR_NOON_MS, noon + NEAR_NOON_MS);
  const done = tasks.filter(
    (t) => !t.parentTaskId && t.status === 'done' && t.completedAt && mayBeToday(t.completedAt) && dayKeyOf(t.completedAt, dayStartHour) === todayKey,
  ).length;
  const pending = [...sections.overdue, ...sections.today];
  return {
    done,
    planned: done + pending.length,
    xpLeft: pending.reduce((sum, t) => sum + t.xp, 0),
  };
}
