/** Coin penalties: a daily cap on the logical day and a floor at zero unless hardcore. */
import type { LedgerEntry, Settings } from '../domain/types';
import { dayKeyOf } from '../lib/dayKeys';
import { ledgerTotals, reversedEntryIds } from './ledger';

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

/** The coins a penalty of `requested` takes now: capped by the day's allowance, then by the balance unless hardcore. */
export function penaltyCharge(
  entries: readonly LedgerEntry[],
  settings: Pick<Settings, 'penaltyDailyCap' | 'dayStartHour' | 'hardcoreBalance'>,
  requested: number,
  now: Date = new Date(),
): number {
  const balance = ledgerTotals(entries).coinBalance;
  const capped = Math.min(requested, penaltyAllowance(entries, settings.penaltyDailyCap, settings.dayStartHour, now));
  return balance - coinsAfterPenalty(balance, capped, settings.hardcoreBalance);
}
