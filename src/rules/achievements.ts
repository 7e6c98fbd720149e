/** The eight achievements, derived from the records on every read. */
import type { Goal, Habit, LedgerEntry, Plan, Stage, Task } from '../domain/types';
import { ledgerTotals } from './ledger';

/** Tasks completed before this local hour count for early-bird. */
export const EARLY_BIRD_HOUR = 9;

export type AchievementId =
  | 'first-goal'
  | 'marathoner'
  | 'early-bird'
  | 'perfectionist'
  | 'strategist'
  | 'collector'
  | 'iron-will'
  | 'master-of-focus';

export interface Achievement {
  id: AchievementId;
  earned: boolean;
  progress: number;
  target: number;
}

export interface AchievementInput {
  goals: readonly Goal[];
  plans: readonly Plan[];
  stages: readonly Stage[];
  tasks: readonly Task[];
  habits: readonly Habit[];
  ledger: readonly LedgerEntry[];
}

function achievement(id: AchievementId, value: number, target: number): Achievement {
  return { id, earned: value >= target, progress: Math.min(target, Math.max(0, value)), target };
}

function largestPlan(plans: readonly Plan[], stages: readonly Stage[]): number {
  const counts = new Map<string, number>(plans.map((p) => [p.id, 0]));
  for (const s of stages) {
    const n = counts.get(s.planId);
    if (n !== undefined) counts.set(s.planId, n + 1);
  }
  return Math.max(0, ...counts.values());
}

function focusedStages(stages: readonly Stage[], tasks: readonly Task[], ledger: readonly LedgerEntry[]): number {
  const released = new Set(ledger.filter((e) => e.sourceType === 'escrow_release').map((e) => e.sourceId));
  const stagesWithRelease = new Set(tasks.filter((t) => t.stageId && released.has(t.id)).map((t) => t.stageId));
  return stages.filter((s) => s.status === 'completed' && stagesWithRelease.has(s.id)).length;
}

export function deriveAchievements(input: AchievementInput): Achievement[] {
  const { goals, plans, stages, tasks, habits, ledger } = input;
  const done = tasks.filter((t) => t.status === 'done');
  const bestStreak = Math.max(0, ...habits.map((h) => h.bestStreak));
  const earlyBird = done.filter((t) => t.completedAt && new Date(t.completedAt).getHours() < EARLY_BIRD_HOUR).length;
  return [
    achievement('first-goal', goals.filter((g) => g.status === 'completed').length, 1),
    achievement('marathoner', bestStreak, 30),
    achievement('early-bird', earlyBird, 20),
    achievement('perfectionist', done.filter((t) => t.quality === 'great').length, 50),
    achievement('strategist', largestPlan(plans, stages), 5),
    achievement('collector', ledgerTotals(ledger).coinBalance, 1000),
    achievement('iron-will', bestStreak, 100),
    achievement('master-of-focus', focusedStages(stages, tasks, ledger), 10),
  ];
}
