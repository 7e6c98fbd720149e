/** The small checklists that coach the user while writing a goal or a task step. */
import type { Difficulty } from '../domain/types';

export interface CheckItem<Id extends string> {
  id: Id;
  ok: boolean;
  /** The user ticks it. */
  manual: boolean;
}

export type GoalCheckId = 'finishLine' | 'date' | 'why' | 'inYourHands' | 'firstStage';
export type StepCheckId = 'linked' | 'oneSitting' | 'when' | 'firstMove';

export const WHY_MIN_CHARS = 20;

export function checkGoal(input: {
  title: string;
  description?: string | null;
  confirmed: readonly string[];
  hasDeadline: boolean;
  stageCount: number;
}): CheckItem<GoalCheckId>[] {
  const description = input.description ?? '';
  const ticked = (id: GoalCheckId) => input.confirmed.includes(id);
  return [
    { id: 'finishLine', ok: /\d/.test(input.title) || /\d/.test(description) || ticked('finishLine'), manual: true },
    { id: 'date', ok: input.hasDeadline, manual: false },
    { id: 'why', ok: Array.from(description.trim()).length >= WHY_MIN_CHARS, manual: false },
    { id: 'inYourHands', ok: ticked('inYourHands'), manual: true },
    { id: 'firstStage', ok: input.stageCount >= 1, manual: false },
  ];
}

export type GoalVerdict = 'ready' | 'sharpen' | 'vague';

export function goalCheckVerdict(items: readonly CheckItem<string>[]): GoalVerdict {
  const ok = items.filter((i) => i.ok).length;
  if (ok === items.length) return 'ready';
  return ok >= 3 ? 'sharpen' : 'vague';
}

export function checkStep(input: {
  linked: boolean;
  difficulty: Difficulty;
  hasWhen: boolean;
  confirmed: readonly string[];
}): CheckItem<StepCheckId>[] {
  return [
    { id: 'linked', ok: input.linked, manual: false },
    { id: 'oneSitting', ok: input.difficulty !== 'epic', manual: false },
    { id: 'when', ok: input.hasWhen, manual: false },
    { id: 'firstMove', ok: input.confirmed.includes('firstMove'), manual: true },
  ];
}

export type StepTone = 'good' | 'fair' | 'weak';

export function stepCheckTone(items: readonly CheckItem<string>[]): StepTone {
  const ok = items.filter((i) => i.ok).length;
  if (ok === items.length) return 'good';
  return ok >= 2 ? 'fair' : 'weak';
}
