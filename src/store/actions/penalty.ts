/** Coin penalties: capped by the day's allowance and, unless hardcore, by the balance. */
import { ledger as ledgerTable, persistInsert } from '../../db';
import type { LedgerEntry } from '../../domain/types';
import { makeEntry } from '../../rules/ledger';
import { penaltyCharge } from '../../rules/penalties';
import type { StoreAccess } from '../state';

export interface PenaltyTarget {
  sourceId: string;
  sphereId: string | null;
  note: string;
}

/** Books the penalty entry, or returns null when nothing may be charged. */
export function chargePenalty(store: StoreAccess, requested: number, target: PenaltyTarget): LedgerEntry | null {
  const { ledger, settings } = store.get();
  const charge = penaltyCharge(ledger, settings, requested);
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
