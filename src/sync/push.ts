/** Sending this device's dirty rows, encrypted, in batches per table. */
import { applyPulledRow } from './apply';
import { cryptoReady, encryptRow, rowAad } from './crypto';
import { normalizeTime, toHex } from './encoding';
import { currentUserId, type SyncEnv } from './env';
import { messageOf, ResetIncompleteError, StaleKeyError, SyncLimitError } from './errors';
import { recoverFromKeyRotation } from './keys';
import { rowsWithIds } from './remote';
import * as state from './syncState';
import { dirtyRows, SYNC_TABLES, unchangedSince, updateRows, type Row } from './tables';

export const PUSH_BATCH = 200;

interface Accepted {
  out_table_name: string;
  out_id: string;
  out_updated_at: string;
}

const rowKey = (table: string, id: string, time: string) => `${table}\u0000${id}\u0000${time}`;

export interface PushResult {
  /** Rows the backend stored. */
  accepted: number;
  /** Refused rows replaced here by the cloud's newer copy. */
  applied: number;
  /** Refused rows whose cloud copy could not be taken; they stay dirty. */
  refused: number;
}

/**
 * The backend refuses a row older than its stored copy, which happens when
 * this device's clock runs behind another's. The row would stay dirty and
 * refused at every push, and the cloud's copy lies behind the cursor, so take
 * that copy now under the conflict rule (it wins, being newer).
 */
async function takeCloudCopies(env: SyncEnv, dek: Uint8Array, table: string, ids: readonly string[]) {
  const copies = new Map((await rowsWithIds(env.backend(), table, ids)).map((row) => [row.id, row]));
  let applied = 0;
  let refused = 0;
  for (const id of ids) {
    const copy = copies.get(id);
    const result = copy ? await applyPulledRow(env.db(), dek, copy) : 'gone';
    // Skipped: the row was edited again meanwhile, later still; that edit goes out next time.
    if (result === 'applied') applied++;
    else if (result !== 'skipped') refused++;
  }
  if (refused > 0) console.warn('[sync] the cloud refused rows and its copy could not be taken', table, refused);
  return { applied, refused };
}

export async function pushDirtyRows(env: SyncEnv, dek: Uint8Array): Promise<PushResult> {
  await cryptoReady();
  const db = env.db();
  const userId = currentUserId(env);
  if (await state.isResetPending(db)) throw new ResetIncompleteError();
  const generation = (await state.getCachedGeneration(db)) ?? 1;
  let accepted = 0;
  let applied = 0;
  let refused = 0;

  for (const { name, table } of SYNC_TABLES) {
    const rows = (await dirtyRows(db, table)).filter((row) => {
      if (!Number.isNaN(Date.parse(row.updatedAt))) return true;
      // Bad data must not stop every other row from syncing; it stays dirty here.
      console.warn('[sync] row has an unreadable update time and is not pushed', name, row.id);
      return false;
    });
    for (let i = 0; i < rows.length; i += PUSH_BATCH) {
      const slice = rows.slice(i, i + PUSH_BATCH);
      const times = slice.map((r) => normalizeTime(r.updatedAt));
      const payload = slice.map((row, k) => {
        const t = times[k]!;
        return {
          table_name: name,
          id: row.id,
          updated_at: t,
          deleted_at: row.deletedAt ?? null,
          ciphertext_hex: toHex(encryptRow({ ...row, updatedAt: t }, dek, rowAad(userId, name, row.id, t))),
        };
      });
      const { data, error } = await env.backend().rpc('push_sync_rows', { p_rows: payload, p_generation: generation });
      if (error) {
        const message = messageOf(error);
        if (message.includes('stale dek generation')) {
          await recoverFromKeyRotation(env);
          throw new StaleKeyError();
        }
        const limit = message.indexOf('sync_limit:');
        if (limit >= 0) throw new SyncLimitError(message.slice(limit + 'sync_limit:'.length).trim());
        throw new Error(`push failed for table "${name}": ${message}`);
      }
      const echoed = new Set(
        ((data ?? []) as Accepted[]).map((a) => rowKey(a.out_table_name, a.out_id, normalizeTime(a.out_updated_at))),
      );
      const clean: Row[] = slice.filter((row, k) => echoed.has(rowKey(name, row.id, times[k]!)));
      if (clean.length > 0) {
        // Only rows still as they were read: an edit made meanwhile is pushed next time.
        await updateRows(db, table, { dirty: false, syncedAt: new Date().toISOString() }, unchangedSince(table, clean));
      }
      accepted += echoed.size;
      const older = slice.filter((row, k) => !echoed.has(rowKey(name, row.id, times[k]!)));
      if (older.length > 0) {
        const taken = await takeCloudCopies(env, dek, name, older.map((row) => row.id));
        applied += taken.applied;
        refused += taken.refused;
      }
    }
  }
  return { accepted, applied, refused };
}
