/** Sending this device's dirty rows, encrypted, in batches per table. */
import { applyPulledRows } from './apply';
import { markRowsClean } from './batchWrites';
import { cryptoReady, encryptRow, NONCE_BYTES, randomBytes, rowAad } from './crypto';
import { normalizeTime, toHex } from './encoding';
import { currentUserId, type SyncEnv } from './env';
import { messageOf, ResetIncompleteError, StaleKeyError, SyncLimitError } from './errors';
import { recoverFromKeyRotation } from './keys';
import { rowsWithIds } from './remote';
import * as state from './syncState';
import { dirtyRows, SYNC_TABLES, type Row } from './tables';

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
  const copies = await rowsWithIds(env.backend(), table, ids);
  const results = await applyPulledRows(env.db(), dek, copies);
  // Skipped: the row was edited again meanwhile, later still; that edit goes out next time.
  const applied = results.filter((r) => r === 'applied').length;
  const refused = ids.length - applied - results.filter((r) => r === 'skipped').length;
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
    const sealed = (from: number) => {
      const slice = rows.slice(from, from + PUSH_BATCH);
      const times = slice.map((r) => normalizeTime(r.updatedAt));
      // One call to the random source for the whole batch.
      const nonces = randomBytes(NONCE_BYTES * slice.length);
      const payload = slice.map((row, k) => {
        const t = times[k]!;
        const nonce = nonces.subarray(k * NONCE_BYTES, (k + 1) * NONCE_BYTES);
        return {
          table_name: name,
          id: row.id,
          updated_at: t,
          deleted_at: row.deletedAt ?? null,
          // Encrypted with its update time normalised, as t.
          ciphertext_hex: toHex(encryptRow(row, dek, rowAad(userId, name, row.id, t), nonce)),
        };
      });
      return { slice, times, payload };
    };
    let batch = rows.length > 0 ? sealed(0) : null;
    for (let i = 0; batch; i += PUSH_BATCH) {
      const { slice, times, payload } = batch;
      // The request is on its way while the next batch is encrypted.
      const request = env.backend().rpc('push_sync_rows', { p_rows: payload, p_generation: generation }).then((r) => r);
      batch = i + PUSH_BATCH < rows.length ? sealed(i + PUSH_BATCH) : null;
      const { data, error } = await request;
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
      // Only rows still as they were read: an edit made meanwhile is pushed next time.
      await markRowsClean(db, table, clean, new Date().toISOString());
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
