/** The task detail's rules, free of the page: what an edit saves and what the screen derives. */
import type { Goal, Plan, Sphere, Stage, Task } from '../../domain/types';
import { dayKeyOf } from '../../lib/dayKeys';
import { alignToRule } from '../../rules/taskRecurrence';
import { readTypedTime } from '../taskForm/taskFormModel';

/** Each line break, with the blanks around it, becomes one blank; null when nothing is left to save. */
export function oneLineTitle(text: string): string | null {
  const line = text.replace(/[^\S\r\n]*(?:\r\n|\r|\n)\s*/g, ' ');
  return line.trim() ? line : null;
}

/**
 * The deadline and start to save after one of them is typed: a recurring
 * task's dates stay on its rule, and it always keeps a date.
 */
export function datesAfterEdit(
  task: Pick<Task, 'kind' | 'recurrenceRule' | 'deadline' | 'scheduledStart'>,
  field: 'deadline' | 'scheduledStart',
  text: string,
  dayStartHour: number,
  now: Date = new Date(),
): { deadline: string | null; scheduledStart: string | null } {
  const valid = (v: unknown) => (typeof v === 'string' && !Number.isNaN(new Date(v).getTime()) ? v : null);
  const dates = { deadline: valid(task.deadline), scheduledStart: valid(task.scheduledStart), [field]: readTypedTime(text) };
  if (task.kind !== 'recurring' || !task.recurrenceRule) return dates;
  const aligned = alignToRule(task.recurrenceRule, dates, now, dayStartHour);
  return { deadline: aligned.deadline ?? null, scheduledStart: aligned.scheduledStart ?? null };
}

export type PrimaryAction = 'reopen' | 'checkIn' | 'complete';

export function primaryAction(task: Pick<Task, 'status' | 'kind'>): PrimaryAction {
  if (task.status === 'done') return 'reopen';
  return task.kind === 'streak' ? 'checkIn' : 'complete';
}

/** The schedule slot a start gives: its logical day and its end (60 minutes without an estimate). */
export function slotOf(task: Pick<Task, 'scheduledStart' | 'estimatedMinutes'>, dayStartHour: number): { dayKey: string; start: Date; end: Date } | null {
  if (typeof task.scheduledStart !== 'string') return null;
  const start = new Date(task.scheduledStart);
  if (Number.isNaN(start.getTime())) return null;
  const minutes = typeof task.estimatedMinutes === 'number' && task.estimatedMinutes > 0 ? task.estimatedMinutes : 60;
  return { dayKey: dayKeyOf(start, dayStartHour), start, end: new Date(start.getTime() + minutes * 60_000) };
}

export interface Relations {
  ownSphere: Sphere | undefined;
  stage: Stage | undefined;
  goal: Goal | undefined;
  goalSphere: Sphere | undefined;
  parent: Task | undefined;
  subtasks: Task[];
}

export function relationsOf(task: Task, s: { tasks: readonly Task[]; spheres: readonly Sphere[]; goals: readonly Goal[]; plans: readonly Plan[]; stages: readonly Stage[] }): Relations {
  const stage = task.stageId ? s.stages.find((x) => x.id === task.stageId) : undefined;
  const plan = stage ? s.plans.find((p) => p.id === stage.planId) : undefined;
  const goalId = task.goalId || plan?.goalId;
  const goal = goalId ? s.goals.find((g) => g.id === goalId) : undefined;
  return {
    ownSphere: task.sphereId ? s.spheres.find((x) => x.id === task.sphereId) : undefined,
    stage,
    goal,
    goalSphere: goal ? s.spheres.find((x) => x.id === goal.primarySphereId) : undefined,
    parent: task.parentTaskId ? s.tasks.find((t) => t.id === task.parentTaskId) : undefined,
    subtasks: s.tasks.filter((t) => t.parentTaskId === task.id),
  };
}
