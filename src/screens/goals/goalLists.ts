/** Which goals the goals list shows and how it groups them by sphere. */
import type { Goal, GoalStatus, Sphere } from '../../domain/types';

export type StatusView = Extract<GoalStatus, 'active' | 'completed'>;
/** `all` or a sphere id. */
export type SphereFilter = string;
export const ALL_SPHERES = 'all';

export interface GoalGroup {
  /** The sphere name, trimmed and in lower case; null for goals whose sphere does not exist. */
  key: string | null;
  /** The sphere that created the group. */
  sphere: Sphere | null;
  goals: Goal[];
}

export function shownGoals(goals: readonly Goal[], view: StatusView, filter: SphereFilter): Goal[] {
  return goals.filter((g) => g.status === view && (filter === ALL_SPHERES || g.primarySphereId === filter));
}

const nameKey = (s: Sphere) => (typeof s.name === 'string' ? s.name : '').trim().toLowerCase();
const stamp = (g: Goal) => (typeof g.createdAt === 'string' ? g.createdAt : '');

/**
 * One group per sphere name (trimmed, any case), in the order the groups were
 * created walking the spheres in store order; goals with no existing sphere
 * last. Archived spheres still hold their goals. Newest goal first inside a group.
 */
export function groupGoalsBySphere(goals: readonly Goal[], spheres: readonly Sphere[]): GoalGroup[] {
  const groups = new Map<string, GoalGroup>();
  const placed = new Set<Goal>();
  for (const sphere of spheres) {
    const mine = goals.filter((g) => g.primarySphereId === sphere.id);
    if (mine.length === 0) continue;
    const key = nameKey(sphere);
    const group = groups.get(key) ?? { key, sphere, goals: [] };
    groups.set(key, group);
    for (const g of mine) {
      group.goals.push(g);
      placed.add(g);
    }
  }
  const out = [...groups.values()];
  const orphans = goals.filter((g) => !placed.has(g));
  if (orphans.length > 0) out.push({ key: null, sphere: null, goals: orphans });
  for (const group of out) group.goals.sort((a, b) => (stamp(a) < stamp(b) ? 1 : stamp(a) > stamp(b) ? -1 : 0));
  return out;
}
