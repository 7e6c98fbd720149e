/** Deleting a goal or plan: what lies below it, and deleting or unlinking that. */
import {
  blocks as blocksTable,
  goals as goalsTable,
  habits as habitsTable,
  ledger as ledgerTable,
  persistDelete,
  persistDeleteMany,
  persistPatchMany,
  plans as plansTable,
  stages as stagesTable,
  tasks as tasksTable,
} from '../../db';
import type { Block, Goal, LedgerEntry, Plan } from '../../domain/types';
import { nowIso } from '../../lib/ids';
import { STAGE_NOTE } from '../../rules/ledger';
import type { StoreAccess, StoreData } from '../state';
import { pushBlock } from './googlePush';

export type DeleteMode = 'unlink' | 'delete';
export type WorkScope = { goalId: string } | { planId: string };

export interface DeletionScope {
  planIds: string[];
  stageIds: string[];
  taskIds: string[];
}

export function deletionScope(state: Pick<StoreData, 'plans' | 'stages' | 'tasks'>, scope: WorkScope): DeletionScope {
  const planIds =
    'goalId' in scope ? state.plans.filter((p) => p.goalId === scope.goalId).map((p) => p.id) : [scope.planId];
  const plans = new Set(planIds);
  const stageIds = state.stages.filter((s) => plans.has(s.planId)).map((s) => s.id);
  const stages = new Set(stageIds);
  const taskIds = state.tasks
    .filter((t) => (t.stageId != null && stages.has(t.stageId)) || ('goalId' in scope && t.goalId === scope.goalId))
    .map((t) => t.id);
  return { planIds, stageIds, taskIds };
}

export function canRestoreGoal(goal: Pick<Goal, 'status'>): boolean {
  return goal.status === 'archived' || goal.status === 'abandoned';
}

export function canRestorePlan(plan: Pick<Plan, 'status'>, goal: Pick<Goal, 'status'> | null | undefined): boolean {
  return plan.status === 'archived' && !!goal && goal.status !== 'completed';
}

export function heldEntriesOfStages(ledger: readonly LedgerEntry[], stageIds: Iterable<string>): LedgerEntry[] {
  const notes = new Set([...stageIds].map((id) => `${STAGE_NOTE}${id}`));
  return ledger.filter((e) => e.status === 'held' && e.note != null && notes.has(e.note));
}

export interface FreedBlocks {
  blocks: Block[];
  link: 'taskId' | 'habitId';
  ids: string[];
  updatedAt: string;
}

/** Blocks of removed tasks or habits stay on the schedule as free time: the new list, set with the removal. */
export function freeBlocks(blocks: Block[], link: 'taskId' | 'habitId', ids: ReadonlySet<string>): FreedBlocks {
  const updatedAt = nowIso();
  const freed = blocks.filter((b) => b[link] != null && ids.has(b[link]!)).map((b) => b.id);
  if (freed.length === 0) return { blocks, link, ids: [], updatedAt };
  const freedSet = new Set(freed);
  return {
    blocks: blocks.map((b) => (freedSet.has(b.id) ? { ...b, [link]: null, type: 'free', updatedAt } : b)),
    link,
    ids: freed,
    updatedAt,
  };
}

/** Writes the freed blocks and sends each to its event, so that one on a Google calendar stays in step. */
export function writeFreedBlocks(store: StoreAccess, { blocks, link, ids, updatedAt }: FreedBlocks): void {
  persistPatchMany(blocksTable, ids, { [link]: null, type: 'free', updatedAt });
  const freed = new Set(ids);
  for (const b of blocks) if (freed.has(b.id)) pushBlock(store, b);
}

export function deleteCascade(store: StoreAccess, scope: WorkScope, mode: DeleteMode): void {
  const state = store.get();
  const { planIds, stageIds, taskIds } = deletionScope(state, scope);
  const targetGoal =
    'goalId' in scope ? scope.goalId : (state.plans.find((p) => p.id === scope.planId)?.goalId ?? null);
  const doomed = new Set<string>();
  if (mode === 'delete') {
    const inScope = new Set(taskIds);
    for (const t of state.tasks) if (inScope.has(t.id) || (t.parentTaskId && inScope.has(t.parentTaskId))) doomed.add(t.id);
  }
  const updatedAt = nowIso();
  const plans = new Set(planIds);
  const stages = new Set(stageIds);
  const unlinked = new Set(mode === 'unlink' ? taskIds : []);
  const unlinkGoal = 'planId' in scope ? targetGoal : null;
  const held = heldEntriesOfStages(state.ledger, stageIds);
  const heldIds = new Set(held.map((e) => e.id));
  const goalHabits =
    'goalId' in scope ? state.habits.filter((h) => h.goalId === scope.goalId).map((h) => h.id) : [];
  const habitSet = new Set(goalHabits);
  const freed = freeBlocks(state.blocks, 'taskId', doomed);

  store.set({
    goals: 'goalId' in scope ? state.goals.filter((g) => g.id !== scope.goalId) : state.goals,
    habits: habitSet.size ? state.habits.map((h) => (habitSet.has(h.id) ? { ...h, goalId: null, updatedAt } : h)) : state.habits,
    plans: state.plans.filter((p) => !plans.has(p.id)),
    stages: state.stages.filter((s) => !stages.has(s.id)),
    tasks: state.tasks
      .filter((t) => !doomed.has(t.id))
      .map((t) => (unlinked.has(t.id) ? { ...t, stageId: null, goalId: unlinkGoal, updatedAt } : t)),
    ledger: held.length ? state.ledger.filter((e) => !heldIds.has(e.id)) : state.ledger,
    blocks: freed.blocks,
  });
  writeFreedBlocks(store, freed);

  if ('goalId' in scope) persistDelete(goalsTable, scope.goalId);
  persistPatchMany(habitsTable, goalHabits, { goalId: null, updatedAt });
  persistDeleteMany(plansTable, planIds);
  persistDeleteMany(stagesTable, stageIds);
  persistDeleteMany(ledgerTable, [...heldIds]);
  persistDeleteMany(tasksTable, [...doomed]);
  if (unlinked.size) persistPatchMany(tasksTable, [...unlinked], { stageId: null, goalId: unlinkGoal, updatedAt });
}

/** The deletion of a stage: its holds and itself go; its tasks go too or lose the stage. */
export function deleteStageWork(store: StoreAccess, stageId: string, mode: DeleteMode): void {
  const state = store.get();
  if (!state.stages.some((s) => s.id === stageId)) return;
  const held = heldEntriesOfStages(state.ledger, [stageId]);
  const heldIds = new Set(held.map((e) => e.id));
  const stageTasks = state.tasks.filter((t) => t.stageId === stageId).map((t) => t.id);
  const taskSet = new Set(stageTasks);
  const updatedAt = nowIso();
  store.set({
    stages: state.stages.filter((s) => s.id !== stageId),
    ledger: state.ledger.filter((e) => !heldIds.has(e.id)),
    tasks:
      mode === 'delete'
        ? state.tasks.filter((t) => !taskSet.has(t.id))
        : state.tasks.map((t) => (taskSet.has(t.id) ? { ...t, stageId: null, updatedAt } : t)),
  });
  persistDeleteMany(ledgerTable, [...heldIds]);
  persistDelete(stagesTable, stageId);
  if (mode === 'delete') persistDeleteMany(tasksTable, stageTasks);
  else persistPatchMany(tasksTable, stageTasks, { stageId: null, updatedAt });
}
