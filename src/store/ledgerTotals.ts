/**
 * Ledger totals per ledger list. The store replaces the list on every change,
 * so its identity is a safe key; an action that appends entries works the new
 * totals out from the old ones, so neither the action nor the level and
 * balance selectors read the whole ledger again after a press.
 */
import type { LedgerEntry } from '../domain/types';
import { addTotals, ledgerTotals, type LedgerTotals } from '../rules/ledger';

const known = new WeakMap<readonly LedgerEntry[], LedgerTotals>();

export function totalsOf(ledger: readonly LedgerEntry[]): LedgerTotals {
  let totals = known.get(ledger);
  if (!totals) {
    totals = ledgerTotals(ledger);
    known.set(ledger, totals);
  }
  return totals;
}

/** A new ledger list with `entries` added at the end, its totals known at once. */
export function appendEntries(ledger: readonly LedgerEntry[], entries: readonly LedgerEntry[]): LedgerEntry[] {
  // concat copies a long list several times faster than spreading it.
  const next = ledger.concat(entries);
  known.set(next, addTotals(totalsOf(ledger), ledgerTotals(entries)));
  return next;
}
