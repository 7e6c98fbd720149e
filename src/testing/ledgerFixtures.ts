import type { LedgerEntry } from '../domain/types';

let seq = 0;

/** A ledger entry with plain defaults; only what a case cares about needs saying. */
export function entry(over: Partial<LedgerEntry> = {}): LedgerEntry {
  seq += 1;
  const at = over.occurredAt ?? '2025-03-10T10:00:00.000Z';
  return {
    id: `e${seq}`,
    occurredAt: at,
    sourceType: 'task',
    sourceId: 't1',
    xpDelta: 0,
    coinDelta: 0,
    status: 'paid',
    releaseOf: null,
    sphereId: null,
    goalId: null,
    note: null,
    updatedAt: at,
    ...over,
  };
}
