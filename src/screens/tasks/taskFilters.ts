/** The tasks screen's filters, sections and empty message, free of the page. */
import type { Difficulty, Plan, Stage, Task, TaskPriority } from '../../domain/types';
import type { TaskSections } from '../../store/selectors';
import { sortByWhen } from '../../tasks/deadlineLabel';

export type StatusView = 'all' | 'open' | 'done';
export type FilterKey = 'sphere' | 'goal' | 'difficulty' | 'priority';

export interface TaskFilters {
  sphere: string | null;
  goal: string | null;
  difficulty: Difficulty | null;
  priority: TaskPriority | null;
}

export const NO_FILTERS: TaskFilters = { sphere: null, goal: null, difficulty: null, priority: null };

export const anyFilter = (f: TaskFilters) => f.sphere !== null || f.goal !== null || f.difficulty !== null || f.priority !== null;

/** Stage id to the goal of its plan, for stages whose plan exists. */
export function stageGoalMap(stages: readonly Pick<Stage, 'id' | 'planId'>[], plans: readonly Pick<Plan, 'id' | 'goalId'>[]): Map<string, string> {
  const planGoal = new Map(plans.filter((p) => p.goalId).map((p) => [p.id, p.goalId]));
  const out = new Map<string, string>();
  for (const s of stages) {
    const goal = planGoal.get(s.planId);
    if (goal) out.set(s.id, goal);
  }
  return out;
}

export function passesFilters(task: Task, f: TaskFilters, stageGoal: ReadonlyMap<string, string>): boolean {
  if (f.sphere !== null && task.sphereId !== f.sphere) return false;
  if (f.goal !== null && task.goalId !== f.goal && !(task.stageId && stageGoal.get(task.stageId) === f.goal)) return false;
  if (f.difficulty !== null && task.difficulty !== f.difficulty) return false;
  if (f.priority !== null && (task.priority ?? 'normal') !== f.priority) return false;
  return true;
}

export interface SectionLists {
  overdue: readonly Task[];
  today: readonly Task[];
  upcoming: readonly Task[];
  noDate: readonly Task[];
}

/** The four open sections: open streak tasks without a date move under Today. */
export function openSections(sections: TaskSections, keep: (t: Task) => boolean): SectionLists {
  const pick = (list: readonly Task[]) => sortByWhen(list.filter(keep));
  const streakNoDate = sections.noDate.filter((t) => t.kind === 'streak');
  return {
    overdue: pick(sections.overdue),
    today: pick([...sections.today, ...streakNoDate]),
    upcoming: pick(sections.upcoming),
    noDate: pick(sections.noDate.filter((t) => t.kind !== 'streak')),
  };
}

const sameFilters = (a: TaskFilters, b: TaskFilters) => a.sphere === b.sphere && a.goal === b.goal && a.difficulty === b.difficulty && a.priority === b.priority;

let lastStageGoal: { stages: readonly unknown[]; plans: readonly unknown[]; map: Map<string, string> } | null = null;

/** `stageGoalMap` of the store's lists, kept while they stay the same objects. */
export function storeStageGoalMap(stages: readonly Pick<Stage, 'id' | 'planId'>[], plans: readonly Pick<Plan, 'id' | 'goalId'>[]): Map<string, string> {
  if (lastStageGoal?.stages !== stages || lastStageGoal.plans !== plans) lastStageGoal = { stages, plans, map: stageGoalMap(stages, plans) };
  return lastStageGoal.map;
}

let lastOpen: { sections: TaskSections; filters: TaskFilters; stageGoal: ReadonlyMap<string, string>; lists: SectionLists } | null = null;

/**
 * `openSections` filtered by `filters`, kept between visits of the screen:
 * the store hands out the same sections until the tasks or the minute change,
 * and sorting thousands of open tasks again on every visit is most of the cost
 * of opening the screen on a large list.
 */
export function filteredOpenSections(sections: TaskSections, filters: TaskFilters, stageGoal: ReadonlyMap<string, string>): SectionLists {
  const hit = lastOpen && lastOpen.sections === sections && sameFilters(lastOpen.filters, filters) && lastOpen.stageGoal === stageGoal;
  if (!hit) lastOpen = { sections, filters, stageGoal, lists: openSections(sections, (t) => passesFilters(t, filters, stageGoal)) };
  return lastOpen!.lists;
}

const completedStamp = (t: Task) => (typeof t.completedAt === 'string' ? t.completedAt : '');

/** Done top-level tasks, the latest completion first; a missing time sorts last. */
export function completedTasks(tasks: readonly Task[], keep: (t: Task) => boolean): Task[] {
  return tasks
    .filter((t) => t.status === 'done' && !t.parentTaskId && keep(t))
    .map((t) => ({ t, at: completedStamp(t) }))
    .sort((a, b) => (a.at === b.at ? 0 : a.at === '' ? 1 : b.at === '' ? -1 : a.at < b.at ? 1 : -1))
    .map((e) => e.t);
}

export type EmptyKind = 'noneDone' | 'noneOpen' | 'noneFiltered';

/** Which message stands in for the lists, or null when something shows. */
export function emptyKind(view: StatusView, sections: SectionLists, completed: readonly Task[]): EmptyKind | null {
  const openCount = sections.overdue.length + sections.today.length + sections.upcoming.length + sections.noDate.length;
  if (view === 'done') return completed.length === 0 ? 'noneDone' : null;
  if (view === 'open') return openCount === 0 ? 'noneOpen' : null;
  return openCount === 0 && completed.length === 0 ? 'noneFiltered' : null;
}
