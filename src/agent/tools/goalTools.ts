/** Write tools for goals, plans and stages that need no confirmation of their own. */
import { ok, fail, type AgentTool } from '../engine/types';
import {
  allOf,
  AT_LEAST_0,
  bool,
  byIdTool,
  CHANGE_FIELDS,
  DIFFICULTY,
  idOnly,
  int,
  ISO,
  known,
  knownSpheres,
  list,
  named,
  oneOf,
  patchOf,
  schema,
  state,
  str,
  time,
  tool,
} from './context';

const find = <K extends 'goals' | 'plans' | 'stages'>(kind: K, id: unknown) =>
  (state()[kind] as { id: string; status: string }[]).find((r) => r.id === id)!;

export const GOAL_TOOLS: AgentTool[] = [
  tool({
    name: 'create_goal',
    description: 'Create a goal under a sphere.',
    schema: schema(
      {
        title: named(),
        description: str(),
        primarySphereId: str(),
        secondarySphereIds: list(str()),
        difficulty: DIFFICULTY,
        bonusXp: AT_LEAST_0,
        deadline: time('ISO timestamp. Leave it out for a goal with no deadline.'),
      },
      ['title', 'primarySphereId', 'difficulty'],
    ),
    check: knownSpheres,
    run: (a) => ok(state().addGoal(a as never)),
  }),
  tool({
    name: 'update_goal',
    description: CHANGE_FIELDS('goal'),
    schema: schema(
      {
        id: str(),
        title: named(),
        description: str(),
        deadline: time(ISO),
        clearDeadline: bool('true makes the goal one with no deadline.'),
        bonusXp: AT_LEAST_0,
        difficulty: DIFFICULTY,
        primarySphereId: str(),
        secondarySphereIds: list(str()),
        progressMode: oneOf(['auto', 'manual']),
        manualProgress: int(0, 100),
      },
      ['id'],
    ),
    check: allOf(known('goal'), knownSpheres),
    run: (a) => {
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
    check: known('goal'),
    run: (a) => {
      const goal = find('goals', a.id);
      if (goal.status !== 'active') return fail('goal is not active, nothing to complete');
      const { bonusXp, levelAfter } = state().completeGoal(goal.id);
      return ok({ bonusXp, levelAfter });
    },
  }),
  byIdTool({ name: 'archive_goal', description: 'Archive a goal. Reversible with restore_goal.' }, 'goal', (id) => state().archiveGoal(id)),
  tool({
    name: 'create_plan',
    description: 'Create a plan under a goal, optionally with initial stages.',
    schema: schema(
      { goalId: str(), title: named(), description: str(), deadline: time(), bonusXp: AT_LEAST_0, stageTitles: list(named()) },
      ['goalId', 'title'],
    ),
    check: known('goal', 'goalId'),
    run: (a) => ok(state().addPlan(a as never)),
  }),
  byIdTool(
    {
      name: 'update_plan',
      description: CHANGE_FIELDS('plan'),
      schema: schema({ id: str(), title: named(), description: str(), deadline: time(), bonusXp: AT_LEAST_0 }, ['id']),
    },
    'plan',
    (id, a) => state().updatePlan(id, patchOf(a)),
  ),
  tool({
    name: 'complete_plan',
    description: 'Complete an active plan and pay out its bonus XP.',
    schema: idOnly,
    check: known('plan'),
    run: (a) => {
      const plan = find('plans', a.id);
      if (plan.status !== 'active') return fail('plan is not active, nothing to complete');
      return ok({ bonusXp: state().completePlan(plan.id).bonusXp });
    },
  }),
  byIdTool({ name: 'archive_plan', description: 'Archive a plan.' }, 'plan', (id) => state().archivePlan(id)),
  tool({
    name: 'create_stage',
    description: 'Create a stage under a plan. Use update_stage afterwards to set gating or a description.',
    schema: schema({ planId: str(), title: named(), deadline: time(), bonusXp: AT_LEAST_0 }, ['planId', 'title']),
    check: known('plan', 'planId'),
    run: (a) => ok(state().addStage(a as never)),
  }),
  byIdTool(
    {
      name: 'update_stage',
      description: CHANGE_FIELDS('stage'),
      schema: schema(
        { id: str(), title: named(), description: str(), deadline: time(), bonusXp: AT_LEAST_0, order: int(0), gating: oneOf(['sequential', 'parallel']) },
        ['id'],
      ),
    },
    'stage',
    (id, a) => state().updateStage(id, patchOf(a)),
  ),
  tool({
    name: 'complete_stage',
    description: 'Complete a stage, releasing its escrowed XP and paying its bonus.',
    schema: idOnly,
    check: known('stage'),
    run: (a) => {
      const outcome = find('stages', a.id).status === 'completed' ? null : state().completeStage(a.id as string);
      return outcome ? ok(outcome) : fail('stage is already completed');
    },
  }),
];
