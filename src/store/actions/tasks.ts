/** Actions on tasks: adding, completing with payout, reopening, streak check-ins and deleting. */
import {
  ledger as ledgerTable,
  persistDeleteMany,
  persistInsert,
  persistInsertMany,
  persistPatch,
  stages as stagesTable,
  tasks as tasksTable,
} from '../../db';
import type { Difficulty, Goal, LedgerEntry, Plan, Quality, Stage, StreakMode, Task, TaskKind, TaskPriority } from '../../domain/types';
import { nowIso, uid } from '../../lib/ids';
import { payoutForTask, type Payout } from '../../rules/escrow';
import { checkInStreakTask, STREAK_CHECKIN_XP } from '../../rules/habits';
import { makeEntry, makeReversalEntry, reversalWindowOpen, reversedEntryIds, STAGE_NOTE, suggestXp } from '../../rules/ledger';
import { alignToRule, nextOccurrence } from '../../rules/taskRecurrence';
import type { StoreAccess, StoreData } from '../state';
import { appendEntries } from '../ledgerTotals';
import { fresh, levelOf, updateRecord } from './common';
import { freeBlocks, heldEntriesOfStages, writeFreedBlocks } from './workScope';

export interface TaskInput {
  title: string;
  notes?: string | null;
  kind?: TaskKind;
  stageId?: string | null;
  goalId?: string | null;
  sphereId?: string | null;
  parentTaskId?: string | null;
  difficulty: Difficulty;
  xp?: number;
  deadline?: string | null;
  scheduledStart?: string | null;
  estimatedMinutes?: number | null;
  priority?: TaskPriority | null;
  recurrenceRule?: string | null;
  targetCount?: number | null;
  streakMode?: StreakMode | null;
}

export interface CompletionHints {
  stageReadyToComplete?: { stage: Stage; heldToRelease: number };
  planReadyToComplete?: Plan;
  goalReadyToComplete?: Goal;
}

export interface CompletionResult extends CompletionHints {
  xpPaid: number;
  xpHeld: number;
  coinsPaid: number;
  levelBefore: number;
  levelAfter: number;
  leveledUp: boolean;
  streakJustCompleted: boolean;
}

type HintSource = Pick<StoreData, 'stages' | 'plans' | 'goals' | 'ledger'>;

const closable = (t: Task) => t.status !== 'archived' && t.kind !== 'recurring';

/** Which stage, plan and goal the change leaves ready to close. */
export function completionHints(state: HintSource, tasks: readonly Task[], stageId: string | null | undefined): CompletionHints {
  const stage = stageId ? state.stages.find((s) => s.id === stageId) : undefined;
  if (!stage || stage.status === 'completed') return {};
  const own = tasks.filter((t) => t.stageId === stage.id && closable(t));
  if (!own.every((t) => t.status === 'done' || t.status === 'skipped')) return {};
  const heldToRelease = heldEntriesOfStages(state.ledger, [stage.id]).reduce((sum, e) => sum + e.xpDelta, 0);
  const hints: CompletionHints = { stageReadyToComplete: { stage, heldToRelease } };
  const plan = state.plans.find((p) => p.id === stage.planId);
  if (!plan) return hints;
  const others = state.stages.filter((s) => s.planId === plan.id && s.id !== stage.id);
  const otherIds = new Set(others.map((s) => s.id));
  const planReady =
    others.every((s) => s.status === 'completed') &&
    tasks.every((t) => !(t.stageId && otherIds.has(t.stageId) && t.kind !== 'recurring' && t.status === 'open'));
  if (!planReady) return hints;
  if (plan.status === 'active') hints.planReadyToComplete = plan;
  const goal = state.goals.find((g) => g.id === plan.goalId);
  if (goal && goal.status === 'active' && state.plans.filter((p) => p.goalId === goal.id && p.status === 'active').length === 1) {
    hints.goalReadyToComplete = goal;
  }
  return hints;
}

interface PayoutContext {
  stage?: Stage;
  goalId: string | null;
  sphereId: string | null;
}

function payoutContext(state: StoreData, task: Task): PayoutContext {
  const stage = task.stageId ? state.stages.find((s) => s.id === task.stageId) : undefined;
  const stagePlan = stage ? state.plans.find((p) => p.id === stage.planId) : undefined;
  const goalId = task.goalId ?? stagePlan?.goalId ?? null;
  const goal = goalId ? state.goals.find((g) => g.id === goalId) : undefined;
  return { stage, goalId, sphereId: task.sphereId ?? goal?.primarySphereId ?? null };
}

function taskPayout(state: StoreData, task: Task, at: string): Payout {
  const ctx = payoutContext(state, task);
  return payoutForTask(
    {
      sourceType: 'task',
      sourceId: task.id,
      xp: task.xp,
      sphereId: ctx.sphereId,
      goalId: ctx.goalId,
      inStage: !!task.stageId,
      escrowEnabled: state.settings.escrow.enabled,
      payoutPercent: state.settings.escrow.payoutPercent,
      note: task.stageId ? `${STAGE_NOTE}${task.stageId}` : null,
    },
    at,
  );
}

/** A ready stage is touched so that it is pushed along with the task. */
function touchReadyStage(hints: CompletionHints): void {
  const stage = hints.stageReadyToComplete?.stage;
  if (stage) persistPatch(stagesTable, stage.id, { updatedAt: nowIso() });
}

function nextOf(task: Task, at: string, dayStartHour: number): Task | null {
  if (task.kind !== 'recurring' || !task.recurrenceRule || !(task.deadline || task.scheduledStart)) return null;
  const { dirty: _d, syncedAt: _s, ...fields } = task;
  return {
    ...fields,
    id: uid(),
    status: 'open',
    completedAt: null,
    quality: null,
    actualMinutes: null,
    lastOccurrenceAt: null,
    subtasks: task.subtasks.map((s) => ({ ...s, done: false })),
    deadline: task.deadline ? nextOccurrence(task.deadline, task.recurrenceRule, dayStartHour) : (task.deadline ?? null),
    scheduledStart: task.scheduledStart ? nextOccurrence(task.scheduledStart, task.recurrenceRule, dayStartHour) : (task.scheduledStart ?? null),
    createdAt: at,
    updatedAt: at,
  };
}

export function taskActions(store: StoreAccess) {
  return {
    addTask(input: TaskInput): Task {
      let dates = { deadline: input.deadline ?? null, scheduledStart: input.scheduledStart ?? null };
      if (input.kind === 'recurring' && input.recurrenceRule) {
        const aligned = alignToRule(input.recurrenceRule, dates, new Date(), store.get().settings.dayStartHour);
        dates = { deadline: aligned.deadline ?? null, scheduledStart: aligned.scheduledStart ?? null };
      }
      const task: Task = {
        ...fresh(),
        title: input.title,
        notes: input.notes ?? null,
        kind: input.kind ?? 'single',
        stageId: input.stageId ?? null,
        goalId: input.goalId ?? null,
        sphereId: input.sphereId ?? null,
        parentTaskId: input.parentTaskId ?? null,
        difficulty: input.difficulty,
        xp: input.xp ?? suggestXp(input.difficulty),
        ...dates,
        estimatedMinutes: input.estimatedMinutes ?? null,
        priority: input.priority ?? null,
        recurrenceRule: input.recurrenceRule ?? null,
        targetCount: input.targetCount ?? null,
        streakMode: input.streakMode ?? null,
        status: 'open',
        subtasks: [],
        currentCount: 0,
        checkIns: [],
      };
      store.set({ tasks: [...store.get().tasks, task] });
      persistInsert(tasksTable, task);
      return task;
    },

    updateTask(id: string, patch: Partial<Task>): void {
      updateRecord(store, 'tasks', tasksTable, id, patch);
    },

    completeTask(id: string, quality?: Quality): CompletionResult | null {
      const state = store.get();
      const task = state.tasks.find((t) => t.id === id);
      if (!task || task.status !== 'open') return null;
      const levelBefore = levelOf(state.ledger);
      const at = nowIso();
      const payout = taskPayout(state, task, at);
      const done: Task = {
        ...task,
        status: 'done',
        completedAt: at,
        quality: quality ?? task.quality ?? null,
        lastOccurrenceAt: task.kind === 'recurring' ? at : (task.lastOccurrenceAt ?? null),
        updatedAt: at,
      };
      const next = nextOf(task, at, state.settings.dayStartHour);
      const tasks = state.tasks.map((t) => (t.id === id ? done : t));
      if (next) tasks.push(next);
      const entries = payout.heldEntry ? [payout.paidEntry, payout.heldEntry] : [payout.paidEntry];
      const ledger = appendEntries(state.ledger, entries);
      const hints = completionHints({ ...state, ledger }, tasks, task.stageId);
      store.set({ tasks, ledger });
      persistPatch(tasksTable, id, {
        status: 'done',
        completedAt: at,
        quality: done.quality ?? null,
        lastOccurrenceAt: done.lastOccurrenceAt ?? null,
        updatedAt: at,
      });
      if (next) persistInsert(tasksTable, next);
      touchReadyStage(hints);
      persistInsertMany(ledgerTable, entries);
      const levelAfter = levelOf(ledger);
      return {
        xpPaid: payout.xpPaid,
        xpHeld: payout.xpHeld,
        coinsPaid: payout.coinsPaid,
        levelBefore,
        levelAfter,
        leveledUp: levelAfter > levelBefore,
        streakJustCompleted: false,
        ...hints,
      };
    },

    reopenTask(id: string): { reversed: boolean } | null {
      const state = store.get();
      const task = state.tasks.find((t) => t.id === id);
      if (!task || task.status !== 'done') return null;
      const reversed = reversalWindowOpen(task.completedAt ?? null);
      const at = nowIso();
      let reversal: LedgerEntry | undefined;
      let held: LedgerEntry | undefined;
      if (reversed) {
        const taken = reversedEntryIds(state.ledger);
        const paid = state.ledger.find(
          (e) => e.sourceType === 'task' && e.sourceId === id && e.status === 'paid' && !taken.has(e.id),
        );
        if (paid) reversal = makeReversalEntry(paid, at);
        held = state.ledger.find((e) => e.sourceType === 'task' && e.sourceId === id && e.status === 'held');
      }
      let ledger = held ? state.ledger.filter((e) => e !== held) : state.ledger;
      if (reversal) ledger = [...ledger, reversal];
      store.set({
        tasks: state.tasks.map((t) => (t.id === id ? { ...t, status: 'open', completedAt: null, updatedAt: at } : t)),
        ledger,
      });
      persistPatch(tasksTable, id, { status: 'open', completedAt: null, updatedAt: at });
      if (reversal) persistInsert(ledgerTable, reversal);
      if (held) persistDeleteMany(ledgerTable, [held.id]);
      return { reversed };
    },

    checkInStreak(id: string): CompletionResult | null {
      const state = store.get();
      const task = state.tasks.find((t) => t.id === id);
      if (!task || task.kind !== 'streak') return null;
      const checked = checkInStreakTask(task, new Date(), state.settings.dayStartHour, state.settings.pauseRanges);
      if (!checked) return null;
      const levelBefore = levelOf(state.ledger);
      const at = nowIso();
      const updated: Task = { ...checked.task, updatedAt: at };
      const tasks = state.tasks.map((t) => (t.id === id ? updated : t));
      let entries: LedgerEntry[];
      let payout: Payout | null = null;
      if (checked.completed) {
        payout = taskPayout(state, task, at);
        entries = payout.heldEntry ? [payout.paidEntry, payout.heldEntry] : [payout.paidEntry];
      } else {
        entries = [
          makeEntry({ sourceType: 'task', sourceId: id, xpDelta: STREAK_CHECKIN_XP, coinDelta: 0, sphereId: task.sphereId ?? null }, at),
        ];
      }
      const ledger = appendEntries(state.ledger, entries);
      const hints = checked.completed ? completionHints({ ...state, ledger }, tasks, task.stageId) : {};
      store.set({ tasks, ledger });
      persistPatch(tasksTable, id, {
        currentCount: updated.currentCount,
        checkIns: updated.checkIns,
        status: updated.status,
        completedAt: updated.completedAt ?? null,
        updatedAt: at,
      });
      touchReadyStage(hints);
      persistInsertMany(ledgerTable, entries);
      const levelAfter = levelOf(ledger);
      return {
        xpPaid: payout ? payout.xpPaid : entries.reduce((sum, e) => sum + e.xpDelta, 0),
        xpHeld: payout ? payout.xpHeld : 0,
        coinsPaid: payout ? payout.coinsPaid : 0,
        levelBefore,
        levelAfter,
        leveledUp: levelAfter > levelBefore,
        streakJustCompleted: checked.completed,
        ...hints,
      };
    },

    deleteTask(id: string): void {
      const state = store.get();
      if (!state.tasks.some((t) => t.id === id)) return;
      const gone = new Set(state.tasks.filter((t) => t.id === id || t.parentTaskId === id).map((t) => t.id));
      const freed = freeBlocks(state.blocks, 'taskId', gone);
      store.set({ tasks: state.tasks.filter((t) => !gone.has(t.id)), blocks: freed.blocks });
      persistDeleteMany(tasksTable, [...gone]);
      writeFreedBlocks(store, freed);
    },
  };
}
