/** Write tools for rewards, spheres and quests that need no confirmation of their own. */
import { SPHERE_NAME_MAX } from '../../lib/constants';
import { sphereKey, sphereKeyTaken } from '../../store/sphereIdentity';
import { fail, ok, type AgentTool } from '../engine/types';
import { AT_LEAST_0, bool, CHANGE_FIELDS, idOnly, int, known, named, oneOf, patchOf, schema, state, str, tool } from './context';

const CATEGORY = oneOf(['recovery', 'bonus']);
const SPHERE_NAME = named(SPHERE_NAME_MAX);

const findReward = (id: unknown) => state().rewards.find((r) => r.id === id)!;

export const REWARD_TOOLS: AgentTool[] = [
  tool({
    name: 'create_reward',
    description: 'Create a reward that can be redeemed with coins.',
    schema: schema({ title: named(), category: CATEGORY, cost: AT_LEAST_0, isRepeatable: bool(), icon: str() }, ['title', 'category']),
    // A recovery reward is stored free, whatever cost is given, as the store makes it.
    run: (a) => ok(state().addReward(a as never)),
  }),
  tool({
    name: 'update_reward',
    description: CHANGE_FIELDS('reward'),
    schema: schema({ id: str(), title: named(), cost: AT_LEAST_0, category: CATEGORY, isRepeatable: bool(), icon: str() }, ['id']),
    check: known('reward'),
    run: (a) => {
      const patch = patchOf(a);
      // Recovery is never bought: a reward that is, or becomes, one keeps no price, as addReward stores it.
      if ((a.category ?? findReward(a.id).category) === 'recovery') patch.cost = 0;
      state().updateReward(a.id as string, patch);
      return ok({ id: a.id });
    },
  }),
  tool({
    name: 'create_sphere',
    description: 'Create a sphere.',
    schema: schema({ name: SPHERE_NAME, colorKey: oneOf(['career', 'health', 'finance', 'relations', 'growth']), icon: str() }, ['name', 'colorKey']),
    run: (a) => {
      const candidate = { name: a.name as string, colorKey: a.colorKey as string };
      const twin = state().spheres.find((s) => sphereKey(s) === sphereKey(candidate));
      if (twin) return fail(`a sphere with this name and color already exists (id ${twin.id}), use it`);
      return ok(state().addSphere(a as never));
    },
  }),
  tool({
    name: 'update_sphere',
    description: CHANGE_FIELDS('sphere'),
    schema: schema({ id: str(), name: SPHERE_NAME, icon: str(), order: int(0) }, ['id']),
    check: known('sphere'),
    run: (a) => {
      const spheres = state().spheres;
      const sphere = spheres.find((s) => s.id === a.id)!;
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
    check: known('quest'),
    run: (a) => {
      const outcome = state().claimQuest(a.id as string);
      return outcome ? ok({ xp: outcome.xp, coins: outcome.coins }) : fail('quest is not done, or its reward was already claimed');
    },
  }),
];
