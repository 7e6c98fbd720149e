/** One pulled row into the local database, under the conflict rule. */
import { eq } from 'drizzle-orm';
import type { Db } from '../db';
import { mergePauseRanges } from '../rules/pause';
import type { PauseRange } from '../domain/types';
import { decryptRow, rowAad } from './crypto';
import { fromPgHex, normalizeTime } from './encoding';
import { MalformedPgHexError } from './errors';
import type { RemoteRow } from './remote';
import { insertIfAbsent, ownColumns, syncTable, updateIfUnchanged, type Row, type SyncTable } from './tables';

export type ApplyResult = 'applied' | 'skipped' | 'unknown-table' | 'corrupt' | 'decrypt-failed' | 'write-failed';

const comparableTime = (value: string) => {
  try {
    return normalizeTime(value);
  } catch {
    return value;
  }
};

/** Whether the local row keeps its place against a pulled copy stamped `t`. */
function localWins(name: string, local: Row, t: string): boolean {
  const mine = comparableTime(local.updatedAt);
  if (mine > t) return !((name === 'profile' || name === 'settings') && local.syncedAt == null);
  if (mine === t) {
    if (!local.dirty) return true;
    console.warn('[sync] pull overwrote a dirty local row on a timestamp tie', name, local.id);
  }
  return false;
}

/** Times a pulled row is decided again when the local row keeps changing under it. */
const WRITE_ATTEMPTS = 5;

async function readLocal(db: Db, { table }: SyncTable, id: string): Promise<Row | null> {
  return ((await db
    .select()
    .from(table as never)
    .where(eq(table.id, id))
    .all()) as Row[])[0] ?? null;
}

/**
 * Applies a pulled row. `local` is the stored row with that id when the
 * caller has read it already (undefined: read it here; null: none).
 */
export async function applyPulledRow(db: Db, dek: Uint8Array, row: RemoteRow, local?: Row | null): Promise<ApplyResult> {
  const target = syncTable(row.table_name);
  if (!target) return 'unknown-table';
  let record: Record<string, unknown>;
  let t: string;
  try {
    t = normalizeTime(row.updated_at);
    const bytes = fromPgHex(row.ciphertext);
    record = decryptRow(bytes, dek, rowAad(row.user_id, row.table_name, row.id, t));
  } catch (error) {
    if (error instanceof MalformedPgHexError) {
      console.warn('[sync] pulled row has a malformed ciphertext column', row.table_name, row.id);
      return 'corrupt';
    }
    console.warn('[sync] failed to decrypt pulled row', row.table_name, row.id);
    return 'decrypt-failed';
  }

  const { name, table } = target;
  try {
    for (let attempt = 1; ; attempt++) {
      if (local === undefined) local = await readLocal(db, target, row.id);
      if (local && localWins(name, local, t)) return 'skipped';
      const written: Record<string, unknown> = {
        ...ownColumns(table, record),
        id: row.id,
        updatedAt: t,
        dirty: false,
        syncedAt: new Date().toISOString(),
      };
      if (name === 'settings' && local && Array.isArray(record.pauseRanges)) {
        const mine = Array.isArray(local.pauseRanges) ? (local.pauseRanges as PauseRange[]) : [];
        written.pauseRanges = mergePauseRanges(mine, record.pauseRanges as PauseRange[]);
      }
      // The row may have changed since it was read (the user edits while a
      // sync runs): then decide again against what is there now.
      if (local ? await updateIfUnchanged(db, table, written, local) : await insertIfAbsent(db, table, written)) {
        return 'applied';
      }
      if (attempt === WRITE_ATTEMPTS) throw new Error(`the local row kept changing during ${attempt} attempts`);
      local = undefined;
    }
  } catch (error) {
    console.warn('[sync] failed to write pulled row locally', name, row.id, error);
    return 'write-failed';
  }
}
