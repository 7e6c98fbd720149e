/** What every store action shares: finding records, the update convention, levels and new records. */
import { nullCleared, persistPatch, type SyncedTable } from '../../db';
import type { LedgerEntry } from '../../domain/types';
import { nowIso, uid } from '../../lib/ids';
import { levelFromTotalXp } from '../../rules/levels';
import { totalsOf } from '../ledgerTotals';
import type { DomainLists, StoreAccess } from '../state';

export function levelOf(ledger: readonly LedgerEntry[]): number {
  return levelFromTotalXp(totalsOf(ledger).totalXp).level;
}

/** Fresh id and stamps of a new record. */
export function fresh(): { id: string; createdAt: string; updatedAt: string } {
  const at = nowIso();
  return { id: uid(), createdAt: at, updatedAt: at };
}

type Item<K extends keyof DomainLists> = DomainLists[K][number];

/** The list with the records of the given ids changed by `change`. */
export function mapIds<T extends { id: string }>(list: readonly T[], ids: Iterable<string>, change: (r: T) => T): T[] {
  const set = new Set(ids);
  return list.map((r) => (set.has(r.id) ? change(r) : r));
}

/**
 * The update convention: the patch and a new update time merged in memory,
 * the patch written with absent optional fields cleared. An unknown id
 * changes nothing.
 */
export function updateRecord<K extends keyof DomainLists>(
  store: StoreAccess,
  list: K,
  table: SyncedTable,
  id: string,
  patch: Partial<Item<K>>,
): void {
  const records = store.get()[list] as Item<K>[];
  const index = records.findIndex((r) => r.id === id);
  if (index < 0) return;
  const { id: _ignored, ...changes } = patch as Record<string, unknown>;
  const updatedAt = nowIso();
  const next = [...records];
  next[index] = { ...records[index]!, ...changes, updatedAt } as Item<K>;
  store.set({ [list]: next } as Partial<DomainLists>);
  persistPatch(table, id, { ...nullCleared(table, changes), updatedAt } as never);
}
