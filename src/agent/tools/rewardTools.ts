/** Write tools for rewards, spheres and quests that need no confirmation of their own. */
import { sphereKey, sphereKeyTaken } from '../../store/sphereIdentity';
import { fail, ok, type AgentTool } from '../engine/types';
import { AT_LEAST_0, bool, byIdTool, CHANGE_FIELDS, idOnly, notFound, num, oneOf, patchOf, schema, state, str, tool } from './context';

const CATEGORY = oneOf(['recovery', 'bonus']);

export const REWARD_TOOLS: AgentTool[] = [
  tool({
    name: 'create_reward',
    description: 'Create a reward that can be redeemed with coins.',
    schema: schema({ title: str(), category: CATEGORY, cost: AT_LEAST_0, isRepeatable: bool(), icon: str() }, ['title', 'category']),
    run: (a) => ok(state().addReward(a as never)),
  }),
  byIdTool(
    {
      name: 'update_reward',
      description: CHANGE_FIELDS('reward'),
      schema: schema({ id: str(), title: str(), cost: AT_LEAST_0, category: CATEGORY, isRepeatable: bool(), icon: str() }, ['id']),
    },
    () => state().rewards,
    'reward',
    (id, a) => state().updateReward(id, patchOf(a)),
  ),
  tool({
    name: 'create_sphere',
    description: 'Create a sphere.',
    schema: schema({ name: str(), colorKey: oneOf(['career', 'health', 'finance', 'relations', 'growth']), icon: str() }, ['name', 'colorKey']),
    run: (a) => {
      const candidate = { name: a.name as string, colorKey: a.colorKey as string };
      const spheres = state().spheres;
      const twin = candidate.name.trim() === '' ? undefined : spheres.find((s) => sphereKey(s) === sphereKey(candidate));
      if (twin) return fail(`a sphere with this name and color already exists (id ${twin.id}), use it`);
      return ok(state().addSphere(a as never));
    },
  }),
  tool({
    name: 'update_sphere',
    description: CHANGE_FIELDS('sphere'),
    schema: schema({ id: str(), name: str(), icon: str(), order: num(0) }, ['id']),
    run: (a) => {
      const spheres = state().spheres;
      const sphere = spheres.find((s) => s.id === a.id);
      if (!sphere) return notFound('sphere', a.id);
      if (typeof a.name === 'string') {
        const renamed = { name: a.name, colorKey: sphere.colorKey };
        if (sphereKey(renamed) !== sphereKey(sphere) && sphereKeyTaken(spheres, renamed, sphere.id)) {
          return fail('another sphere already has this name and color');
        }
      }
      state().updateSphere(sphere.id, patchOf(a));
      return ok({ id: sphere.id });
    },
  }),
  tool({
    name: 'claim_quest',
    description: 'Claim a completed quest reward.',
    schema: idOnly,
    run: (a) => {
      if (!state().quests.some((q) => q.id === a.id)) return notFound('quest', a.id);
      const outcome = state().claimQuest(a.id as string);
      return outcome ? ok({ xp: outcome.xp, coins: outcome.coins }) : fail('quest is not done, or its reward was already claimed');
    },
  }),
];
