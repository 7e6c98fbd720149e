/** Reading goal fields that imported records may carry in odd shapes. */
import type { Difficulty, Goal, Plan, Stage, Task } from '../../domain/types';
import type { Locale } from '../../i18n/locale';
import { DIFFICULTIES } from '../../lib/constants';
import { goalProgress } from '../../rules/progress';

export function validDate(v: unknown): Date | null {
  if (typeof v !== 'string' || v.trim() === '') return null;
  const d = new Date(v);
  return Number.isNaN(d.getTime()) ? null : d;
}

export const knownDifficulty = (v: unknown): Difficulty | null => (DIFFICULTIES as readonly unknown[]).includes(v) ? (v as Difficulty) : null;

export const wholeXp = (v: unknown): number => (typeof v === 'number' && Number.isFinite(v) ? Math.round(v) : 0);

export const titleOr = (v: unknown, fallback: string): string => (typeof v === 'string' && v.trim() !== '' ? v : fallback);

export interface CardProgress {
  percent: number;
  doneCount: number;
  totalCount: number;
  unit: string;
}

/** The goal's progress from the rules; a record the rules cannot read counts as no progress. */
export function safeGoalProgress(goal: Goal, plans: readonly Plan[], stages: readonly Stage[], tasks: readonly Task[], locale: Locale): CardProgress {
  try {
    const p = goalProgress(goal, plans, stages, tasks, locale);
    return { percent: Number.isFinite(p.percent) ? p.percent : 0, doneCount: p.doneCount, totalCount: p.totalCount, unit: p.unit };
  } catch {
    return { percent: 0, doneCount: 0, totalCount: 0, unit: '' };
  }
}
