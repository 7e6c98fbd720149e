/**
 * The ledger is the only record of XP and coin movements; every total is
 * summed from it when read.
 */
import type { Difficulty, LedgerEntry, LedgerSourceType, LedgerStatus } from '../domain/types';
import { DIFFICULTY_XP } from '../lib/constants';
import { nowIso, uid } from '../lib/ids';
import { roundHalfUp } from './rounding';

export const REVERSAL_NOTE = 'reversal:';
export const STAGE_NOTE = 'stage:';
export const SLIP_NOTE = 'slip:';

/** Inclusive: a completion exactly 24 hours old can still be taken back. */
export const REVERSAL_WINDOW_MS = 86_400_000;

export interface LedgerTotals {
  totalXp: number;
  totalCoinsEarned: number;
  coinsSpent: number;
  coinBalance: number;
  heldXp: number;
}

/**
 * Held entries count toward nothing but `heldXp`. A reversal nets against
 * the side it undoes: taking back a payout lowers the coins earned, giving
 * back a purchase or penalty lowers the coins spent, so undo never shows up
 * as spending. The balance is the plain sum either way.
 */
export function ledgerTotals(entries: readonly LedgerEntry[]): LedgerTotals {
  let totalXp = 0;
  let earned = 0;
  let spent = 0;
  let heldXp = 0;
  for (const e of entries) {
    if (e.status === 'held') {
      heldXp += e.xpDelta;
      continue;
    }
    totalXp += e.xpDelta;
    const coins = e.coinDelta;
    if (e.sourceType === 'reversal') {
      if (coins < 0) earned += coins;
      else spent -= coins;
    } else if (coins >= 0) earned += coins;
    else spent -= coins;
  }
  return { totalXp, totalCoinsEarned: earned, coinsSpent: spent, coinBalance: earned - spent, heldXp };
}

/** Totals of two runs of entries, from the totals of each (every entry counts on its own). */
export function addTotals(a: LedgerTotals, b: LedgerTotals): LedgerTotals {
  const earned = a.totalCoinsEarned + b.totalCoinsEarned;
  const spent = a.coinsSpent + b.coinsSpent;
  return { totalXp: a.totalXp + b.totalXp, totalCoinsEarned: earned, coinsSpent: spent, coinBalance: earned - spent, heldXp: a.heldXp + b.heldXp };
}

export function suggestXp(difficulty: Difficulty): number {
  return DIFFICULTY_XP[difficulty] ?? 0;
}

/** Coins that go with an amount of XP: one per 5 XP, halves up. */
export function suggestCoins(xp: number): number {
  return roundHalfUp(xp / 5);
}

export function formatXpAmount(n: number): string {
  return n < 0 ? `${n} XP` : `+${n + 0} XP`;
}

export interface EntryInput {
  sourceType: LedgerSourceType;
  sourceId: string;
  xpDelta?: number;
  coinDelta?: number;
  status?: LedgerStatus;
  releaseOf?: string | null;
  sphereId?: string | null;
  goalId?: string | null;
  note?: string | null;
}

export function makeEntry(input: EntryInput, at: string = nowIso()): LedgerEntry {
  return {
    id: uid(),
    occurredAt: at,
    sourceType: input.sourceType,
    sourceId: input.sourceId,
    xpDelta: roundHalfUp(input.xpDelta ?? 0),
    coinDelta: roundHalfUp(input.coinDelta ?? 0),
    status: input.status ?? 'paid',
    releaseOf: input.releaseOf ?? null,
    sphereId: input.sphereId ?? null,
    goalId: input.goalId ?? null,
    note: input.note ?? null,
    updatedAt: at,
  };
}

/** Ids of the entries that some reversal entry takes back by name. */
export function reversedEntryIds(entries: readonly LedgerEntry[]): Set<string> {
  const ids = new Set<string>();
  for (const e of entries) {
    if (e.sourceType === 'reversal' && e.note?.startsWith(REVERSAL_NOTE)) ids.add(e.note.slice(REVERSAL_NOTE.length));
  }
  return ids;
}

export function reversalWindowOpen(completedAt: string | Date | null | undefined, now: Date = new Date()): boolean {
  if (completedAt == null) return true;
  const done = completedAt instanceof Date ? completedAt.getTime() : Date.parse(completedAt);
  return now.getTime() - done <= REVERSAL_WINDOW_MS;
}

export function makeReversalEntry(entry: LedgerEntry, at: string = nowIso()): LedgerEntry {
  return makeEntry(
    {
      sourceType: 'reversal',
      sourceId: entry.sourceId,
      xpDelta: -entry.xpDelta,
      coinDelta: -entry.coinDelta,
      status: 'paid',
      sphereId: entry.sphereId ?? null,
      goalId: entry.goalId ?? null,
      note: `${REVERSAL_NOTE}${entry.id}`,
    },
    at,
  );
}

/** Paid entries of a source that no reversal of the same source names. */
export function unreversedEntries(
  entries: readonly LedgerEntry[],
  sourceType: LedgerSourceType,
  sourceId: string,
): LedgerEntry[] {
  const reversed = reversedEntryIds(entries.filter((e) => e.sourceId === sourceId));
  return entries.filter(
    (e) => e.sourceType === sourceType && e.sourceId === sourceId && e.status === 'paid' && !reversed.has(e.id),
  );
}

/** Positive paid XP per day key, in the order of dayKeys; dayOf maps a stamp to its day. */
export function xpByDay(
  entries: readonly LedgerEntry[],
  dayKeys: readonly string[],
  dayOf: (stamp: string) => string,
): number[] {
  const index = new Map<string, number>();
  dayKeys.forEach((k, i) => index.set(k, i));
  const sums = dayKeys.map(() => 0);
  for (const e of entries) {
    if (e.status !== 'paid' || !(e.xpDelta > 0)) continue;
    const i = index.get(dayOf(e.occurredAt));
    if (i !== undefined) sums[i] = (sums[i] ?? 0) + e.xpDelta;
  }
  return sums;
}

/** Positive paid XP per sphere id. */
export function xpBySphere(entries: readonly LedgerEntry[]): Record<string, number> {
  const sums: Record<string, number> = {};
  for (const e of entries) {
    if (e.status !== 'paid' || !(e.xpDelta > 0) || !e.sphereId) continue;
    sums[e.sphereId] = (sums[e.sphereId] ?? 0) + e.xpDelta;
  }
  return sums;
}
