/** Actions on habits: check-ins, un-checks, slips and their undo. */
import { habits as habitsTable, ledger as ledgerTable, persistDelete, persistInsert, persistPatch } from '../../db';
import type { Cadence, Habit, HabitPolarity } from '../../domain/types';
import { dayKeyOf } from '../../lib/dayKeys';
import { nowIso } from '../../lib/ids';
import { checkInHabit as checkInRule, uncheckHabit as uncheckRule } from '../../rules/habits';
import { makeEntry, makeReversalEntry, reversedEntryIds, SLIP_NOTE, suggestCoins } from '../../rules/ledger';
import type { StoreAccess } from '../state';
import { fresh, updateRecord } from './common';
import { chargePenalty } from './penalty';
import { freeBlocks, writeFreedBlocks } from './workScope';

export interface HabitInput {
  title: string;
  description?: string | null;
  sphereId: string;
  goalId?: string | null;
  polarity?: HabitPolarity;
  cadence?: Cadence;
  xpPerCheckIn?: number;
  coinPenalty?: number;
}

function streakColumns(h: Habit) {
  return {
    currentStreak: h.currentStreak,
    bestStreak: h.bestStreak,
    freezesLeft: h.freezesLeft,
    checkIns: h.checkIns,
    updatedAt: h.updatedAt,
  };
}

export function habitActions(store: StoreAccess) {
  return {
    addHabit(input: HabitInput): Habit {
      const habit: Habit = {
        ...fresh(),
        title: input.title,
        description: input.description ?? null,
        sphereId: input.sphereId,
        goalId: input.goalId ?? null,
        polarity: input.polarity ?? 'positive',
        cadence: input.cadence ?? { type: 'daily' },
        xpPerCheckIn: input.xpPerCheckIn ?? 5,
        coinPenalty: input.coinPenalty ?? 10,
        currentStreak: 0,
        bestStreak: 0,
        freezesLeft: 1,
        checkIns: [],
        isArchived: false,
      };
      store.set({ habits: [...store.get().habits, habit] });
      persistInsert(habitsTable, habit);
      return habit;
    },

    updateHabit(id: string, patch: Partial<Habit>): void {
      updateRecord(store, 'habits', habitsTable, id, patch);
    },

    checkInHabit(id: string): { xp: number; streak: number } | null {
      const state = store.get();
      const habit = state.habits.find((h) => h.id === id);
      if (!habit) return null;
      const at = nowIso();
      const today = dayKeyOf(new Date(), state.settings.dayStartHour);
      const result = checkInRule(habit, today, state.settings.pauseRanges, at);
      if (!result) return null;
      const updated = result.habit;
      const entry = makeEntry(
        { sourceType: 'habit', sourceId: id, xpDelta: result.xpDelta, coinDelta: result.coinDelta, sphereId: habit.sphereId },
        at,
      );
      store.set({
        habits: state.habits.map((h) => (h.id === id ? updated : h)),
        ledger: [...state.ledger, entry],
      });
      persistPatch(habitsTable, id, streakColumns(updated));
      persistInsert(ledgerTable, entry);
      return { xp: entry.xpDelta, streak: updated.currentStreak };
    },

    uncheckHabit(id: string, dayKey: string): void {
      const state = store.get();
      const habit = state.habits.find((h) => h.id === id);
      if (!habit || !habit.checkIns.includes(dayKey)) return;
      const at = nowIso();
      const today = dayKeyOf(new Date(), state.settings.dayStartHour);
      const updated = uncheckRule(habit, dayKey, today, state.settings.pauseRanges, at);
      const entry = makeEntry(
        {
          sourceType: 'reversal',
          sourceId: id,
          xpDelta: -habit.xpPerCheckIn,
          coinDelta: -suggestCoins(habit.xpPerCheckIn),
          sphereId: habit.sphereId,
        },
        at,
      );
      store.set({
        habits: state.habits.map((h) => (h.id === id ? updated : h)),
        ledger: [...state.ledger, entry],
      });
      persistPatch(habitsTable, id, streakColumns(updated));
      persistInsert(ledgerTable, entry);
    },

    slipHabit(id: string): { coins: number; entryId?: string } | null {
      const state = store.get();
      const habit = state.habits.find((h) => h.id === id);
      if (!habit || habit.polarity !== 'negative' || !state.settings.penaltiesEnabled) return null;
      const entry = chargePenalty(store, habit.coinPenalty, {
        sourceId: id,
        sphereId: habit.sphereId,
        note: `${SLIP_NOTE}${habit.title}`,
      });
      return entry ? { coins: -entry.coinDelta, entryId: entry.id } : { coins: 0 };
    },

    undoSlip(entryId: string): boolean {
      const state = store.get();
      const entry = state.ledger.find((e) => e.id === entryId);
      if (!entry || entry.sourceType !== 'penalty' || reversedEntryIds(state.ledger).has(entryId)) return false;
      const reversal = makeReversalEntry(entry);
      store.set({ ledger: [...state.ledger, reversal] });
      persistInsert(ledgerTable, reversal);
      return true;
    },

    deleteHabit(id: string): void {
      const state = store.get();
      if (!state.habits.some((h) => h.id === id)) return;
      const freed = freeBlocks(state.blocks, 'habitId', new Set([id]));
      store.set({ habits: state.habits.filter((h) => h.id !== id), blocks: freed.blocks });
      persistDelete(habitsTable, id);
      writeFreedBlocks(store, freed);
    },
  };
}
