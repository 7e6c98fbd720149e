/** Once per device: tombstones lose their content, here and in the cloud copy. */
import { getTableName } from 'drizzle-orm';
import { blankContent } from '../db';
import { EPOCH_TIME, normalizeTime } from './encoding';
import type { SyncEnv } from './env';
import * as state from './syncState';
import { deletedRows, SYNC_TABLES, unchangedSince, updateRows } from './tables';

const sameJson = (a: unknown, b: unknown) => JSON.stringify(a ?? null) === JSON.stringify(b ?? null);

export async function scrubOldTombstones(env: SyncEnv): Promise<number> {
  const db = env.db();
  if (await state.getTombstonesScrubbed(db)) return 0;
  let written = 0;
  for (const { table } of SYNC_TABLES) {
    const blank = blankContent(table);
    for (const row of await deletedRows(db, table)) {
      if (Object.entries(blank).every(([key, value]) => sameJson(row[key], value))) continue;
      const patch: Record<string, unknown> = { ...blank };
      if (row.dirty || row.syncedAt != null) {
        let base = EPOCH_TIME;
        try {
          base = normalizeTime(row.updatedAt);
        } catch {
          // an unreadable time counts as the epoch
        }
        patch.updatedAt = new Date(Date.parse(base) + 1).toISOString();
        patch.dirty = true;
      }
      written++;
      try {
        await updateRows(db, table, patch, unchangedSince(table, [row]));
      } catch (error) {
        console.warn('[sync] tombstone scrub could not write a row', getTableName(table), row.id, error);
      }
    }
  }
  await state.setTombstonesScrubbed(db);
  return written;
}
