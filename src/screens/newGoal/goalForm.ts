/** The new goal form's state and what follows from it; no store, no rendering. */
import type { Difficulty, Sphere } from '../../domain/types';
import { checkGoal, goalCheckVerdict, type CheckItem, type GoalCheckId, type GoalVerdict } from '../../rules/checklists';
import type { GoalInput } from '../../store/actions/goals';

export interface GoalFormState {
  name: string;
  description: string;
  primarySphereId: string | null;
  extraSphereIds: string[];
  difficulty: Difficulty;
  dated: boolean;
  deadlineText: string;
  bonusText: string;
  createPlan: boolean;
  stages: string[];
  confirmed: string[];
}

export function initialGoalForm(spheres: readonly Pick<Sphere, 'id' | 'isArchived'>[]): GoalFormState {
  return {
    name: '',
    description: '',
    primarySphereId: spheres.find((s) => !s.isArchived)?.id ?? null,
    extraSphereIds: [],
    difficulty: 'medium',
    dated: false,
    deadlineText: '',
    bonusText: '',
    createPlan: true,
    stages: [''],
    confirmed: [],
  };
}

/** "DD.MM.YYYY" as 12:00 local time on that day; anything else, or a day the calendar lacks, gives null. */
export function readDeadline(text: string): string | null {
  const m = /^(\d{2})\.(\d{2})\.(\d{4})$/.exec(text.trim());
  if (!m) return null;
  const [day, month, year] = [Number(m[1]), Number(m[2]), Number(m[3])];
  const date = new Date(year, month - 1, day, 12, 0, 0, 0);
  if (date.getFullYear() !== year || date.getMonth() !== month - 1 || date.getDate() !== day) return null;
  return date.toISOString();
}

/** The leading whole number of the text, never below 0. */
export function readBonus(text: string): number {
  const m = /^\s*(\d+)/.exec(text);
  return m ? Number(m[1]) : 0;
}

export const stageTitles = (stages: readonly string[]): string[] => stages.map((s) => s.trim()).filter((s) => s !== '');

export const deadlineInvalid = (f: GoalFormState) => f.dated && readDeadline(f.deadlineText) === null;

export const canCreate = (f: GoalFormState) => f.name.trim() !== '' && f.primarySphereId !== null && !deadlineInvalid(f);

export const hasInput = (f: GoalFormState) =>
  [f.name, f.description, f.deadlineText, f.bonusText].some((t) => t.trim() !== '') || f.stages.some((s) => s.trim() !== '');

export function goalCheck(f: GoalFormState): { items: CheckItem<GoalCheckId>[]; verdict: GoalVerdict } {
  const items = checkGoal({
    title: f.name,
    description: f.description,
    confirmed: f.confirmed,
    hasDeadline: readDeadline(f.deadlineText) !== null && f.dated,
    stageCount: f.createPlan ? stageTitles(f.stages).length : 0,
  });
  return { items, verdict: goalCheckVerdict(items) };
}

/** Choosing a primary sphere takes it out of the extras. */
export function choosePrimary(f: GoalFormState, id: string): GoalFormState {
  return { ...f, primarySphereId: id, extraSphereIds: f.extraSphereIds.filter((x) => x !== id) };
}

export function toggleExtra(f: GoalFormState, id: string): GoalFormState {
  if (id === f.primarySphereId) return f;
  const on = f.extraSphereIds.includes(id);
  return { ...f, extraSphereIds: on ? f.extraSphereIds.filter((x) => x !== id) : [...f.extraSphereIds, id] };
}

export function removeStage(stages: readonly string[], index: number): string[] {
  const next = stages.filter((_, i) => i !== index);
  return next.length === 0 ? [''] : next;
}

export function toggleConfirmed(f: GoalFormState, id: string): GoalFormState {
  return { ...f, confirmed: f.confirmed.includes(id) ? f.confirmed.filter((x) => x !== id) : [...f.confirmed, id] };
}

/** What `addGoal` receives; only called while the form can create. */
export function goalInput(f: GoalFormState): GoalInput {
  const description = f.description.trim();
  return {
    title: f.name.trim(),
    description: description === '' ? null : description,
    primarySphereId: f.primarySphereId ?? '',
    secondarySphereIds: f.extraSphereIds.filter((id) => id !== f.primarySphereId),
    difficulty: f.difficulty,
    deadline: f.dated ? readDeadline(f.deadlineText) : null,
    bonusXp: readBonus(f.bonusText),
    createPlan: f.createPlan,
    planStages: f.createPlan ? stageTitles(f.stages) : [],
  };
}
