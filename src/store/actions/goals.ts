/** Actions on goals, plans and stages. */
import {
  goals as goalsTable,
  ledger as ledgerTable,
  persistDeleteMany,
  persistInsert,
  persistInsertMany,
  persistPatch,
  persistPatchMany,
  plans as plansTable,
  stages as stagesTable,
} from '../../db';
import type { Difficulty, Goal, LedgerEntry, Plan, Stage } from '../../domain/types';
import { joinLabel } from '../../i18n/format';
import { nowIso } from '../../lib/ids';
import { burnEscrow, releaseEscrow } from '../../rules/escrow';
import { makeEntry, makeReversalEntry, suggestCoins, unreversedEntries } from '../../rules/ledger';
import type { StoreAccess, StoreData } from '../state';
import { STORE_TEXTS } from '../store.texts';
import { fresh, levelOf, mapIds, updateRecord } from './common';
import { canRestorePlan, deleteCascade, deleteStageWork, heldEntriesOfStages, type DeleteMode } from './workScope';

export interface GoalInput {
  title: string;
  description?: string | null;
  primarySphereId: string;
  secondarySphereIds?: string[];
  difficulty: Difficulty;
  bonusXp?: number;
  deadline?: string | null;
  createPlan?: boolean;
  planStages?: string[];
}

export interface PlanInput {
  goalId: string;
  title: string;
  description?: string | null;
  deadline?: string | null;
  bonusXp?: number;
  stageTitles?: string[];
}

export interface StageInput {
  planId: string;
  title: string;
  deadline?: string | null;
  bonusXp?: number;
}

export interface StageCompletion {
  bonusXp: number;
  escrowReleased: number;
  levelAfter: number;
  planReadyToComplete?: Plan;
}

/** A new plan and its stages; the first stage opens at once. */
function newPlan(input: PlanInput): { plan: Plan; stages: Stage[] } {
  const plan: Plan = {
    ...fresh(),
    goalId: input.goalId,
    title: input.title,
    description: input.description ?? null,
    deadline: input.deadline ?? null,
    bonusXp: input.bonusXp ?? 0,
    status: 'active',
  };
  const stages: Stage[] = (input.stageTitles ?? []).map((title, order) => ({
    ...fresh(),
    title,
    planId: plan.id,
    order,
    bonusXp: 0,
    status: order === 0 ? 'active' : 'pending',
    gating: 'parallel',
  }));
  return { plan, stages };
}

function writeNewPlan({ plan, stages }: { plan: Plan; stages: Stage[] }): void {
  persistInsert(plansTable, plan);
  persistInsertMany(stagesTable, stages);
}

/** Restoring a goal: it is active again, its goal payouts are reversed and its completed, unpaid plans reopen. */
function goalRestoration(state: StoreData, id: string, at: string) {
  const reversals = unreversedEntries(state.ledger, 'goal', id).map((e) => makeReversalEntry(e, at));
  const reopened = state.plans
    .filter((p) => p.goalId === id && p.status === 'completed' && unreversedEntries(state.ledger, 'plan', p.id).length === 0)
    .map((p) => p.id);
  return {
    change: {
      goals: mapIds(state.goals, [id], (g) => ({ ...g, status: 'active', completedAt: null, updatedAt: at })),
      plans: mapIds(state.plans, reopened, (p) => ({ ...p, status: 'active', updatedAt: at })),
      ledger: [...state.ledger, ...reversals],
    } satisfies Partial<StoreData>,
    write() {
      persistPatch(goalsTable, id, { status: 'active', completedAt: null, updatedAt: at });
      persistPatchMany(plansTable, reopened, { status: 'active', updatedAt: at });
      persistInsertMany(ledgerTable, reversals);
    },
  };
}

export function goalActions(store: StoreAccess) {
  function addPlan(input: PlanInput): Plan {
    const created = newPlan(input);
    const state = store.get();
    store.set({ plans: [...state.plans, created.plan], stages: [...state.stages, ...created.stages] });
    writeNewPlan(created);
    return created.plan;
  }

  function restoreGoal(id: string): void {
    const state = store.get();
    if (!state.goals.some((g) => g.id === id)) return;
    const restoration = goalRestoration(state, id, nowIso());
    store.set(restoration.change);
    restoration.write();
  }

  return {
    addGoal(input: GoalInput): Goal {
      const goal: Goal = {
        ...fresh(),
        title: input.title,
        description: input.description ?? null,
        primarySphereId: input.primarySphereId,
        secondarySphereIds: input.secondarySphereIds ?? [],
        difficulty: input.difficulty,
        bonusXp: input.bonusXp ?? 0,
        deadline: input.deadline ?? null,
        status: 'active',
        progressMode: 'auto',
      };
      const state = store.get();
      const created = input.createPlan
        ? newPlan({ goalId: goal.id, title: joinLabel(STORE_TEXTS[state.locale].plan, goal.title, state.locale), stageTitles: input.planStages ?? [] })
        : null;
      store.set(
        created
          ? { goals: [...state.goals, goal], plans: [...state.plans, created.plan], stages: [...state.stages, ...created.stages] }
          : { goals: [...state.goals, goal] },
      );
      persistInsert(goalsTable, goal);
      if (created) writeNewPlan(created);
      return goal;
    },

    updateGoal(id: string, patch: Partial<Goal>): void {
      updateRecord(store, 'goals', goalsTable, id, patch);
    },

    completeGoal(id: string): { bonusXp: number; levelAfter: number } {
      const state = store.get();
      const goal = state.goals.find((g) => g.id === id);
      if (!goal || goal.status !== 'active') return { bonusXp: 0, levelAfter: levelOf(state.ledger) };
      const at = nowIso();
      const paidBefore = unreversedEntries(state.ledger, 'goal', id).length > 0;
      const entry = paidBefore
        ? null
        : makeEntry(
            { sourceType: 'goal', sourceId: id, xpDelta: goal.bonusXp, coinDelta: suggestCoins(goal.bonusXp), sphereId: goal.primarySphereId, goalId: id },
            at,
          );
      const closedPlans = state.plans.filter((p) => p.goalId === id && p.status === 'active').map((p) => p.id);
      const ledger = entry ? [...state.ledger, entry] : state.ledger;
      store.set({
        goals: mapIds(state.goals, [id], (g) => ({ ...g, status: 'completed', completedAt: at, updatedAt: at })),
        plans: mapIds(state.plans, closedPlans, (p) => ({ ...p, status: 'completed', updatedAt: at })),
        ledger,
      });
      persistPatch(goalsTable, id, { status: 'completed', completedAt: at, updatedAt: at });
      persistPatchMany(plansTable, closedPlans, { status: 'completed', updatedAt: at });
      if (entry) persistInsert(ledgerTable, entry);
      return { bonusXp: entry ? entry.xpDelta : 0, levelAfter: levelOf(ledger) };
    },

    archiveGoal(id: string): void {
      updateRecord(store, 'goals', goalsTable, id, { status: 'archived' });
    },

    abandonGoal(id: string): void {
      updateRecord(store, 'goals', goalsTable, id, { status: 'abandoned' });
    },

    restoreGoal,

    deleteGoal(id: string, mode: DeleteMode): void {
      deleteCascade(store, { goalId: id }, mode);
    },

    addPlan,

    updatePlan(id: string, patch: Partial<Plan>): void {
      updateRecord(store, 'plans', plansTable, id, patch);
    },

    completePlan(id: string): { bonusXp: number } {
      const state = store.get();
      const plan = state.plans.find((p) => p.id === id);
      if (!plan || plan.status !== 'active') return { bonusXp: 0 };
      const at = nowIso();
      const entry =
        unreversedEntries(state.ledger, 'plan', id).length > 0
          ? null
          : makeEntry({ sourceType: 'plan', sourceId: id, xpDelta: plan.bonusXp, coinDelta: suggestCoins(plan.bonusXp) }, at);
      const closed = state.stages.filter((s) => s.planId === id && s.status !== 'completed').map((s) => s.id);
      store.set({
        plans: mapIds(state.plans, [id], (p) => ({ ...p, status: 'completed', updatedAt: at })),
        stages: mapIds(state.stages, closed, (s) => ({ ...s, status: 'completed', updatedAt: at })),
        ledger: entry ? [...state.ledger, entry] : state.ledger,
      });
      persistPatch(plansTable, id, { status: 'completed', updatedAt: at });
      persistPatchMany(stagesTable, closed, { status: 'completed', updatedAt: at });
      if (entry) persistInsert(ledgerTable, entry);
      return { bonusXp: entry ? entry.xpDelta : 0 };
    },

    restorePlan(id: string): boolean {
      const state = store.get();
      const plan = state.plans.find((p) => p.id === id);
      const goal = plan ? state.goals.find((g) => g.id === plan.goalId) : undefined;
      if (!plan || !goal || !canRestorePlan(plan, goal)) return false;
      const at = nowIso();
      const restoration = goal.status !== 'active' ? goalRestoration(state, goal.id, at) : null;
      const plans = mapIds(restoration?.change.plans ?? state.plans, [id], (p): Plan => ({ ...p, status: 'active', updatedAt: at }));
      store.set({ ...restoration?.change, plans });
      persistPatch(plansTable, id, { status: 'active', updatedAt: at });
      restoration?.write();
      return true;
    },

    archivePlan(id: string): void {
      updateRecord(store, 'plans', plansTable, id, { status: 'archived' });
    },

    deletePlan(id: string, mode: DeleteMode): void {
      deleteCascade(store, { planId: id }, mode);
    },

    addStage(input: StageInput): Stage {
      const state = store.get();
      const stage: Stage = {
        ...fresh(),
        title: input.title,
        planId: input.planId,
        order: state.stages.filter((s) => s.planId === input.planId).length,
        deadline: input.deadline ?? null,
        bonusXp: input.bonusXp ?? 0,
        status: 'pending',
        gating: 'parallel',
      };
      store.set({ stages: [...state.stages, stage] });
      persistInsert(stagesTable, stage);
      return stage;
    },

    updateStage(id: string, patch: Partial<Stage>): void {
      updateRecord(store, 'stages', stagesTable, id, patch);
    },

    completeStage(id: string): StageCompletion | null {
      const state = store.get();
      const stage = state.stages.find((s) => s.id === id);
      if (!stage || stage.status === 'completed') return null;
      const at = nowIso();
      const held = heldEntriesOfStages(state.ledger, [id]);
      const releases = releaseEscrow(state.ledger, id, at);
      const bonus = makeEntry(
        { sourceType: 'stage', sourceId: id, xpDelta: stage.bonusXp, coinDelta: suggestCoins(stage.bonusXp) },
        at,
      );
      const ledger: LedgerEntry[] = [...burnEscrow(state.ledger, id), ...releases, bonus];
      const siblings = state.stages.filter((s) => s.planId === stage.planId);
      // Judged by the statuses before this completion: a pending stage opens when no pending one comes before it.
      const opened = siblings
        .filter(
          (s) =>
            s.id !== id &&
            s.status === 'pending' &&
            !siblings.some((o) => o.id !== s.id && o.status === 'pending' && o.order < s.order),
        )
        .map((s) => s.id);
      const stages = mapIds(
        mapIds(state.stages, [id], (s): Stage => ({ ...s, status: 'completed', updatedAt: at })),
        opened,
        (s): Stage => ({ ...s, status: 'active', updatedAt: at }),
      );
      store.set({ stages, ledger });
      persistPatch(stagesTable, id, { status: 'completed', updatedAt: at });
      persistPatchMany(stagesTable, opened, { status: 'active', updatedAt: at });
      persistInsertMany(ledgerTable, releases);
      persistInsert(ledgerTable, bonus);
      persistDeleteMany(ledgerTable, held.map((e) => e.id));
      const plan = state.plans.find((p) => p.id === stage.planId);
      const planDone =
        plan && plan.status === 'active' && stages.filter((s) => s.planId === plan.id).every((s) => s.status === 'completed');
      return {
        bonusXp: bonus.xpDelta,
        escrowReleased: releases.reduce((sum, e) => sum + e.xpDelta, 0),
        levelAfter: levelOf(ledger),
        ...(planDone ? { planReadyToComplete: plan } : {}),
      };
    },

    deleteStage(id: string, mode: DeleteMode): void {
      deleteStageWork(store, id, mode);
    },
  };
}
