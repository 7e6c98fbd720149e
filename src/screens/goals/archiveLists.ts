/** What the archive lists, and what restoring a goal or a plan asks first. */
import type { Goal, Plan, Task } from '../../domain/types';

export const ARCHIVE_TASK_LIMIT = 50;

const text = (v: unknown) => (typeof v === 'string' ? v : '');
const newestFirst = <T>(key: (x: T) => string) => (a: T, b: T) => (key(a) < key(b) ? 1 : key(a) > key(b) ? -1 : 0);

export const goalClosedAt = (g: Goal) => text(g.completedAt) || text(g.updatedAt);

export function archivedGoals(goals: readonly Goal[]): Goal[] {
  return goals.filter((g) => g.status === 'completed' || g.status === 'archived' || g.status === 'abandoned').sort(newestFirst(goalClosedAt));
}

export function archivedPlans(plans: readonly Plan[]): Plan[] {
  return plans.filter((p) => p.status === 'completed' || p.status === 'archived').sort(newestFirst((p: Plan) => text(p.updatedAt)));
}

export function archivedTasks(tasks: readonly Task[]): Task[] {
  return tasks
    .filter((t) => t.status === 'done' && !t.parentTaskId && !!text(t.completedAt))
    .sort(newestFirst((t: Task) => text(t.completedAt)))
    .slice(0, ARCHIVE_TASK_LIMIT);
}

/** A goal that was completed once and then closed loses its paid bonus on restore, so the user is asked. */
export function restoreAsks(goal: Pick<Goal, 'status' | 'completedAt'> | null | undefined): boolean {
  return !!goal && goal.status !== 'active' && !!text(goal.completedAt);
}
