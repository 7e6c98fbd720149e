/** Look-ups between goals, plans and stages that links and crumbs need. */
import type { Goal, Plan, Stage } from '../domain/types';

type StageRef = Pick<Stage, 'id' | 'planId' | 'status'>;
type PlanRef = Pick<Plan, 'id' | 'goalId' | 'status'>;
type GoalRef = Pick<Goal, 'id' | 'status'>;

/** The stage when it exists and its plan belongs to the goal. */
export function findStageInGoal<S extends StageRef>(stages: readonly S[], plans: readonly PlanRef[], goalId: string, stageId: string): S | null {
  const stage = stages.find((s) => s.id === stageId);
  if (!stage) return null;
  const plan = plans.find((p) => p.id === stage.planId);
  return plan && plan.goalId === goalId ? stage : null;
}

export function openGoalLink(goals: readonly GoalRef[], goalId: string): string | undefined {
  const goal = goals.find((g) => g.id === goalId);
  return goal && goal.status === 'active' ? `goal:${goal.id}` : undefined;
}

export function openStageLink(stages: readonly StageRef[], plans: readonly PlanRef[], goals: readonly GoalRef[], stageId: string): string | undefined {
  const stage = stages.find((s) => s.id === stageId);
  if (!stage || stage.status === 'completed') return undefined;
  const plan = plans.find((p) => p.id === stage.planId);
  if (!plan || plan.status !== 'active') return undefined;
  const goal = goals.find((g) => g.id === plan.goalId);
  return goal && goal.status === 'active' ? `stage:${stage.id}` : undefined;
}
