/** Write tools for goals, plans and stages that need no confirmation of their own. */
import { ok, fail, type AgentTool } from '../engine/types';
import {
  AT_LEAST_0,
  bool,
  byIdTool,
  CHANGE_FIELDS,
  DIFFICULTY,
  idOnly,
  ISO,
  list,
  missingSphere,
  notFound,
  num,
  oneOf,
  patchOf,
  schema,
  state,
  str,
  tool,
} from './context';

const find = <K extends 'goals' | 'plans' | 'stages'>(kind: K, id: unknown) =>
  (state()[kind] as { id: string; status: string }[]).find((r) => r.id === id);

export const GOAL_TOOLS: AgentTool[] = [
  tool({
    name: 'create_goal',
    description: 'Create a goal under a sphere.',
    schema: schema(
      {
        title: str(),
        description: str(),
        primarySphereId: str(),
        secondarySphereIds: list(str()),
        difficulty: DIFFICULTY,
        bonusXp: AT_LEAST_0,
        deadline: str('ISO timestamp. Leave it out for a goal with no deadline.'),
      },
      ['title', 'primarySphereId', 'difficulty'],
    ),
    run: (a) => missingSphere(a) ?? ok(state().addGoal(a as never)),
  }),
  tool({
    name: 'update_goal',
    description: CHANGE_FIELDS('goal'),
    schema: schema(
      {
        id: str(),
        title: str(),
        description: str(),
        deadline: str(ISO),
        clearDeadline: bool('true makes the goal one with no deadline.'),
        bonusXp: AT_LEAST_0,
        difficulty: DIFFICULTY,
        primarySphereId: str(),
        secondarySphereIds: list(str()),
        progressMode: oneOf(['auto', 'manual']),
        manualProgress: num(0, 100),
      },
      ['id'],
    ),
    run: (a) => {
      if (!find('goals', a.id)) return notFound('goal', a.id);
      const refused = missingSphere(a);
      if (refused) return refused;
      const patch = patchOf(a, ['clearDeadline']);
      if (a.clearDeadline === true) patch.deadline = null;
      state().updateGoal(a.id as string, patch);
      return ok({ id: a.id });
    },
  }),
  tool({
    name: 'complete_goal',
    description: 'Complete an active goal and pay out its bonus XP.',
    schema: idOnly,
    run: (a) => {
      const goal = find('goals', a.id);
      if (!goal) return notFound('goal', a.id);
      if (goal.status !== 'active') return fail('goal is not active, nothing to complete');
      const { bonusXp, levelAfter } = state().completeGoal(goal.id);
      return ok({ bonusXp, levelAfter });
    },
  }),
  byIdTool({ name: 'archive_goal', description: 'Archive a goal. Reversible with restore_goal.' }, () => state().goals, 'goal', (id) =>
    state().archiveGoal(id),
  ),
  tool({
    name: 'create_plan',
    description: 'Create a plan under a goal, optionally with initial stages.',
    schema: schema(
      { goalId: str(), title: str(), description: str(), deadline: str(), bonusXp: AT_LEAST_0, stageTitles: list(str()) },
      ['goalId', 'title'],
    ),
    run: (a) => ok(state().addPlan(a as never)),
  }),
  byIdTool(
    {
      name: 'update_plan',
      description: CHANGE_FIELDS('plan'),
      schema: schema({ id: str(), title: str(), description: str(), deadline: str(), bonusXp: AT_LEAST_0 }, ['id']),
    },
    () => state().plans,
    'plan',
    (id, a) => state().updatePlan(id, patchOf(a)),
  ),
  tool({
    name: 'complete_plan',
    description: 'Complete an active plan and pay out its bonus XP.',
    schema: idOnly,
    run: (a) => {
      const plan = find('plans', a.id);
      if (!plan) return notFound('plan', a.id);
      if (plan.status !== 'active') return fail('plan is not active, nothing to complete');
      return ok({ bonusXp: state().completePlan(plan.id).bonusXp });
    },
  }),
  byIdTool({ name: 'archive_plan', description: 'Archive a plan.' }, () => state().plans, 'plan', (id) => state().archivePlan(id)),
  tool({
    name: 'create_stage',
    description: 'Create a stage under a plan. Use update_stage afterwards to set gating or a description.',
    schema: schema({ planId: str(), title: str(), deadline: str(), bonusXp: AT_LEAST_0 }, ['planId', 'title']),
    run: (a) => ok(state().addStage(a as never)),
  }),
  byIdTool(
    {
      name: 'update_stage',
      description: CHANGE_FIELDS('stage'),
      schema: schema(
        { id: str(), title: str(), description: str(), deadline: str(), bonusXp: AT_LEAST_0, order: num(0), gating: oneOf(['sequential', 'parallel']) },
        ['id'],
      ),
    },
    () => state().stages,
    'stage',
    (id, a) => state().updateStage(id, patchOf(a)),
  ),
  tool({
    name: 'complete_stage',
    description: 'Complete a stage, releasing its escrowed XP and paying its bonus.',
    schema: idOnly,
    run: (a) => {
      const stage = find('stages', a.id);
      if (!stage) return notFound('stage', a.id);
      if (stage.status === 'completed') return fail('stage is already completed');
      const outcome = state().completeStage(stage.id);
      return outcome ? ok(outcome) : fail('stage is already completed');
    },
  }),
];
