/** Once-per-database claims and pristine-row checks against the stored rows. */
import { and, eq, gte, inArray, lt } from 'drizzle-orm';
import { getDb, syncState, type Db, type SyncedTable } from '../db';
import { uid } from '../lib/ids';

/**
 * Claims a key of the device's sync state: succeeds only for the caller whose
 * value was stored, so the claimed work happens once per database even when
 * two upkeeps overlap. A claim is never released.
 */
export async function claimSyncStateKey(key: string): Promise<boolean> {
  const value = uid();
  const db = getDb();
  await db.insert(syncState).values({ key, value }).onConflictDoNothing().run();
  const row = await db.select().from(syncState).where(eq(syncState.key, key)).get();
  return row?.value === value;
}

/** Bound parameters stay well below SQLite's limit. */
const ID_CHUNK = 500;

interface PristineProbe {
  id: string;
  dirty: boolean;
  syncedAt: string | null;
}

/** Of the given ids, those whose stored row is clean and was never synced. */
export async function pristineRowIds(table: SyncedTable, ids: readonly string[]): Promise<Set<string>> {
  const out = new Set<string>();
  for (let i = 0; i < ids.length; i += ID_CHUNK) {
    const chunk = ids.slice(i, i + ID_CHUNK);
    const rows = (await getDb()
      .select({ id: table.id, dirty: table.dirty, syncedAt: table.syncedAt })
      .from(table as typeof syncState & SyncedTable)
      .where(inArray(table.id, chunk))
      .all()) as PristineProbe[];
    for (const r of rows) if (!r.dirty && r.syncedAt == null) out.add(r.id);
  }
  return out;
}

/** Seeded clean on this device and never edited or synced. */
export function isPristine(record: { dirty?: boolean; syncedAt?: string | null }): boolean {
  return record.dirty === false && record.syncedAt == null;
}

/** Removes every quest claim, so the quests of a period can be made again. */
export async function clearQuestClaims(db: Db = getDb()): Promise<void> {
  // Every key with the prefix: ';' is the character after ':'.
  await db
    .delete(syncState)
    .where(and(gte(syncState.key, 'quests_seeded:'), lt(syncState.key, 'quests_seeded;')))
    .run();
}
