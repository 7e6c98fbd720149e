/**
 * Repairs made while loading after this device's first sync: records that
 * point at goals, plans or stages deleted on another device are detached,
 * spheres two devices created with the same identity are merged, and so are
 * the copies of one period's quest that devices made under different ids.
 * Every change is written like an edit, stamped so that it wins over the copy
 * it repairs.
 */
import {
  goals as goalsTable,
  habits as habitsTable,
  ledger as ledgerTable,
  persistPatch,
  plans as plansTable,
  quests as questsTable,
  spheres as spheresTable,
  stages as stagesTable,
  tasks as tasksTable,
  tombstonePatch,
} from '../db';
import type { Goal, Habit, LedgerEntry, Plan, Sphere, Stage, Task } from '../domain/types';
import { STAGE_NOTE } from '../rules/ledger';
import { planQuestMerges } from '../rules/questIdentity';
import { tombstonedRows } from './loadRows';
import { planSphereMerges, sphereRewrites } from './sphereIdentity';
import type { StoreAccess, StoreData } from './state';

/** For each id: the later of now and one millisecond after the record's own update time. */
export function laterStamp(
  records: readonly { id: string; updatedAt: string }[],
  ids: readonly string[],
  now: number = Date.now(),
): Map<string, string> {
  const times = new Map(records.map((r) => [r.id, Date.parse(r.updatedAt)]));
  const out = new Map<string, string>();
  for (const id of ids) {
    const own = times.get(id);
    const after = own === undefined || Number.isNaN(own) ? 1 : own + 1;
    out.set(id, new Date(Math.max(now, after)).toISOString());
  }
  return out;
}

export interface Orphans {
  tasks: { id: string; stageId?: string; goalId?: string }[];
  habitIds: string[];
  heldEntryIds: string[];
}

interface Dead {
  goals: readonly Goal[];
  plans: readonly Plan[];
  stages: readonly Stage[];
}

type OrphanSource = Pick<StoreData, 'goals' | 'plans' | 'stages' | 'tasks' | 'habits' | 'ledger'>;

export function findOrphans(state: OrphanSource, dead: Dead): Orphans {
  const deadGoals = new Set(dead.goals.map((g) => g.id));
  const planGoal = new Map<string, string>();
  for (const p of [...state.plans, ...dead.plans]) planGoal.set(p.id, p.goalId);
  const stagePlan = new Map<string, string>();
  for (const s of [...state.stages, ...dead.stages]) stagePlan.set(s.id, s.planId);
  const deadPlans = new Set(dead.plans.map((p) => p.id));
  for (const [planId, goalId] of planGoal) if (deadGoals.has(goalId)) deadPlans.add(planId);
  const deadStages = new Set(dead.stages.map((s) => s.id));
  for (const [stageId, planId] of stagePlan) if (deadPlans.has(planId)) deadStages.add(stageId);
  const liveGoals = new Set(state.goals.map((g) => g.id));

  const tasks: Orphans['tasks'] = [];
  for (const t of state.tasks) {
    let stageId = t.stageId ?? undefined;
    let goalId = t.goalId ?? undefined;
    let lostStage = false;
    if (stageId && deadStages.has(stageId)) {
      const planId = stagePlan.get(stageId);
      const stageGoal = planId ? planGoal.get(planId) : undefined;
      if (stageGoal && liveGoals.has(stageGoal) && !deadGoals.has(stageGoal)) goalId = stageGoal;
      stageId = undefined;
      lostStage = true;
    }
    if (goalId && deadGoals.has(goalId)) goalId = undefined;
    if (lostStage || goalId !== (t.goalId ?? undefined)) {
      tasks.push({ id: t.id, ...(stageId ? { stageId } : {}), ...(goalId ? { goalId } : {}) });
    }
  }
  const habitIds = state.habits.filter((h) => h.goalId && deadGoals.has(h.goalId)).map((h) => h.id);
  const heldEntryIds = state.ledger
    .filter((e) => e.status === 'held' && e.note?.startsWith(STAGE_NOTE) && deadStages.has(e.note.slice(STAGE_NOTE.length)))
    .map((e) => e.id);
  return { tasks, habitIds, heldEntryIds };
}

export async function repairOrphans(store: StoreAccess): Promise<void> {
  const [goals, plans, stages] = await Promise.all([
    tombstonedRows<Goal>(goalsTable),
    tombstonedRows<Plan>(plansTable),
    tombstonedRows<Stage>(stagesTable),
  ]);
  const state = store.get();
  const orphans = findOrphans(state, { goals, plans, stages });
  if (orphans.tasks.length + orphans.habitIds.length + orphans.heldEntryIds.length === 0) return;

  const taskStamps = laterStamp(state.tasks, orphans.tasks.map((t) => t.id));
  const habitStamps = laterStamp(state.habits, orphans.habitIds);
  const entryStamps = laterStamp(state.ledger, orphans.heldEntryIds);
  const taskFix = new Map(orphans.tasks.map((t) => [t.id, t]));
  const dropped = new Set(orphans.heldEntryIds);

  store.set({
    tasks: state.tasks.map((t) => {
      const fix = taskFix.get(t.id);
      return fix ? { ...t, stageId: fix.stageId ?? null, goalId: fix.goalId ?? null, updatedAt: taskStamps.get(t.id)! } : t;
    }),
    habits: state.habits.map((h) => (habitStamps.has(h.id) ? { ...h, goalId: null, updatedAt: habitStamps.get(h.id)! } : h)),
    ledger: state.ledger.filter((e) => !dropped.has(e.id)),
  });

  for (const t of orphans.tasks) {
    persistPatch(tasksTable, t.id, { stageId: t.stageId ?? null, goalId: t.goalId ?? null, updatedAt: taskStamps.get(t.id)! });
  }
  for (const id of orphans.habitIds) persistPatch(habitsTable, id, { goalId: null, updatedAt: habitStamps.get(id)! });
  for (const id of orphans.heldEntryIds) persistPatch(ledgerTable, id, tombstonePatch(ledgerTable, entryStamps.get(id)));
}

export async function dedupeSpheres(store: StoreAccess): Promise<void> {
  const removed = await tombstonedRows<Sphere>(spheresTable);
  const state = store.get();
  const merges = planSphereMerges(state.spheres, removed);
  const rewrites = sphereRewrites(merges, state);
  const survivorChanges = new Map<string, Partial<Sphere>>();
  for (const m of merges) {
    const change: Partial<Sphere> = { ...m.inherit };
    if (m.unhide) change.isArchived = false;
    if (Object.keys(change).length > 0) survivorChanges.set(m.survivorId, change);
  }
  const duplicateIds = merges.flatMap((m) => m.duplicateIds);
  const rewriteCount = rewrites.goals.length + rewrites.tasks.length + rewrites.habits.length + rewrites.ledger.length;
  if (duplicateIds.length === 0 && survivorChanges.size === 0 && rewriteCount === 0) return;

  const sphereStamps = laterStamp(state.spheres, [...duplicateIds, ...survivorChanges.keys()]);
  const goalStamps = laterStamp(state.goals, rewrites.goals.map((g) => g.id));
  const taskStamps = laterStamp(state.tasks, rewrites.tasks.map((t) => t.id));
  const habitStamps = laterStamp(state.habits, rewrites.habits.map((h) => h.id));
  const entryStamps = laterStamp(state.ledger, rewrites.ledger.map((e) => e.id));
  const duplicates = new Set(duplicateIds);
  const goalFix = new Map(rewrites.goals.map((g) => [g.id, g]));
  const sphereOf = (list: { id: string; sphereId: string }[]) => new Map(list.map((r) => [r.id, r.sphereId]));
  const taskFix = sphereOf(rewrites.tasks);
  const habitFix = sphereOf(rewrites.habits);
  const entryFix = sphereOf(rewrites.ledger);

  store.set({
    spheres: state.spheres
      .filter((s) => !duplicates.has(s.id))
      .map((s) => {
        const change = survivorChanges.get(s.id);
        return change ? { ...s, ...change, updatedAt: sphereStamps.get(s.id)! } : s;
      }),
    goals: state.goals.map((g) => {
      const fix = goalFix.get(g.id);
      return fix
        ? { ...g, primarySphereId: fix.primarySphereId, secondarySphereIds: fix.secondarySphereIds, updatedAt: goalStamps.get(g.id)! }
        : g;
    }),
    tasks: state.tasks.map((t) => (taskFix.has(t.id) ? { ...t, sphereId: taskFix.get(t.id)!, updatedAt: taskStamps.get(t.id)! } : t)),
    habits: state.habits.map((h) =>
      habitFix.has(h.id) ? { ...h, sphereId: habitFix.get(h.id)!, updatedAt: habitStamps.get(h.id)! } : h,
    ),
    ledger: state.ledger.map((e) =>
      entryFix.has(e.id) ? { ...e, sphereId: entryFix.get(e.id)!, updatedAt: entryStamps.get(e.id)! } : e,
    ),
  });

  for (const g of rewrites.goals) {
    persistPatch(goalsTable, g.id, {
      primarySphereId: g.primarySphereId,
      secondarySphereIds: g.secondarySphereIds,
      updatedAt: goalStamps.get(g.id)!,
    });
  }
  for (const t of rewrites.tasks) persistPatch(tasksTable, t.id, { sphereId: t.sphereId, updatedAt: taskStamps.get(t.id)! });
  for (const h of rewrites.habits) persistPatch(habitsTable, h.id, { sphereId: h.sphereId, updatedAt: habitStamps.get(h.id)! });
  for (const e of rewrites.ledger) persistPatch(ledgerTable, e.id, { sphereId: e.sphereId, updatedAt: entryStamps.get(e.id)! });
  for (const [id, change] of survivorChanges) persistPatch(spheresTable, id, { ...change, updatedAt: sphereStamps.get(id)! });
  for (const id of duplicateIds) persistPatch(spheresTable, id, tombstonePatch(spheresTable, sphereStamps.get(id)));
}

/** One quest per period and kind: the other copies go, and a claim made on any of them stays claimed. */
export function mergeQuestCopies(store: StoreAccess): void {
  const state = store.get();
  const merges = planQuestMerges(state.quests, Date.now());
  if (merges.length === 0) return;
  const duplicateIds = merges.flatMap((m) => m.duplicateIds);
  const claimed = new Set(merges.filter((m) => m.claim).map((m) => m.survivorId));
  const stamps = laterStamp(state.quests, [...duplicateIds, ...claimed]);
  const dropped = new Set(duplicateIds);

  store.set({
    quests: state.quests
      .filter((q) => !dropped.has(q.id))
      .map((q) => (claimed.has(q.id) ? { ...q, rewardClaimed: true, updatedAt: stamps.get(q.id)! } : q)),
  });

  for (const id of claimed) persistPatch(questsTable, id, { rewardClaimed: true, updatedAt: stamps.get(id)! });
  for (const id of duplicateIds) persistPatch(questsTable, id, tombstonePatch(questsTable, stamps.get(id)));
}
