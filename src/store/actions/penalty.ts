/** Coin penalties: capped by the day's allowance and, unless hardcore, by the balance. */
import { ledger as ledgerTable, persistInsert } from '../../db';
import type { LedgerEntry } from '../../domain/types';
import { ledgerTotals, makeEntry } from '../../rules/ledger';
import { coinsAfterPenalty, penaltyAllowance } from '../../rules/penalties';
import type { StoreAccess } from '../state';

export interface PenaltyTarget {
  sourceId: string;
  sphereId: string | null;
  note: string;
}

/** The coins a penalty of `requested` may take now; 0 or less books nothing. */
export function penaltyCharge(store: StoreAccess, requested: number): number {
  const { ledger, settings } = store.get();
  const balance = ledgerTotals(ledger).coinBalance;
  const allowed = penaltyAllowance(ledger, settings.penaltyDailyCap, settings.dayStartHour, new Date());
  const capped = Math.min(requested, allowed);
  return balance - coinsAfterPenalty(balance, capped, settings.hardcoreBalance);
}

/** Books the penalty entry, or returns null when nothing may be charged. */
export function chargePenalty(store: StoreAccess, requested: number, target: PenaltyTarget): LedgerEntry | null {
  const charge = penaltyCharge(store, requested);
  if (!(charge > 0)) return null;
  const entry = makeEntry({
    sourceType: 'penalty',
    sourceId: target.sourceId,
    xpDelta: 0,
    coinDelta: -charge,
    sphereId: target.sphereId,
    note: target.note,
  });
  store.set({ ledger: [...store.get().ledger, entry] });
  persistInsert(ledgerTable, entry);
  return entry;
}
