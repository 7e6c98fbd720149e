/** Coin penalties: a daily cap on the logical day and a floor at zero unless hardcore. */
import type { LedgerEntry } from '../domain/types';
import { dayKeyOf } from '../lib/dayKeys';
import { reversedEntryIds } from './ledger';

/** Coins that penalties may still take today. */
export function penaltyAllowance(
  entries: readonly LedgerEntry[],
  dailyCap: number,
  dayStartHour: number,
  now: Date = new Date(),
): number {
  const today = dayKeyOf(now, dayStartHour);
  const reversed = reversedEntryIds(entries);
  let taken = 0;
  for (const e of entries) {
    if (e.sourceType !== 'penalty' || e.status !== 'paid' || reversed.has(e.id)) continue;
    if (dayKeyOf(e.occurredAt, dayStartHour) === today) taken -= e.coinDelta;
  }
  return Math.max(0, dailyCap - taken);
}

export function coinsAfterPenalty(balance: number, amount: number, hardcore: boolean): number {
  return hardcore ? balance - amount : Math.max(0, balance - amount);
}
