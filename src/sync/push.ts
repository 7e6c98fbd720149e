/** Sending this device's dirty rows, encrypted, in batches per table. */
import type { Db, SyncedTable } from '../db';
import { applyPulledRows, isApplied } from './apply';
import { markRowsClean, updateRowsIfUnchanged } from './batchWrites';
import { cryptoReady, encryptRow, NONCE_BYTES, randomBytes, rowAad } from './crypto';
import { EPOCH_TIME, normalizeTime, storableTime, toHex } from './encoding';
import { currentUserId, type SyncEnv } from './env';
import { messageOf, ResetIncompleteError, StaleKeyError, SyncLimitError, SyncStoppedError } from './errors';
import { recoverFromKeyRotation } from './keys';
import { rowsWithIds } from './remote';
import * as state from './syncState';
import { dirtyRows, SYNC_TABLES, type Row } from './tables';

export const PUSH_BATCH = 200;

/** The largest row ciphertext, in bytes, the cloud stores; it refuses a whole call holding a larger one. */
export const MAX_SEALED_ROW_BYTES = 1_048_576;

/** Why a record of this device could not be sent: too large for the cloud, or refused for a value in it. */
export type UnsentReason = 'too-large' | 'refused';

/** A record of this device the cloud cannot take as it is; it stays dirty and goes once changed. */
export interface UnsentRow {
  table: string;
  id: string;
  /** What the user calls the record (its title or name), when it has one. */
  title: string | null;
  reason: UnsentReason;
}

interface Accepted {
  out_table_name: string;
  out_id: string;
  out_updated_at: string;
}

interface PushRow {
  table_name: string;
  id: string;
  updated_at: string;
  deleted_at: string | null;
  ciphertext_hex: string;
}

const rowKey = (table: string, id: string, time: string) => `${table}\u0000${id}\u0000${time}`;

export interface PushResult {
  /** Rows the backend stored. */
  accepted: number;
  /** Refused rows replaced here by the cloud's newer copy. */
  applied: number;
  /** Refused rows whose cloud copy could not be taken; they stay dirty. */
  refused: number;
  /** Rows the cloud cannot take as they are. */
  unsent: UnsentRow[];
}

/**
 * Rows the cloud refused alone for a value in them, by table, id and update
 * time, so an unchanged one is not sent again at every sync. Kept by the caller
 * from one push to the next.
 */
export type RefusedMemory = Map<string, UnsentReason>;

const TITLE_CHARS = 120;

function unsentRow(table: string, row: Row, reason: UnsentReason): UnsentRow {
  const named = typeof row.title === 'string' ? row.title : typeof row.name === 'string' ? row.name : null;
  return { table, id: row.id, title: named === null ? null : named.slice(0, TITLE_CHARS), reason };
}

/** A refusal that names a value of one row: a row too large, or a time or other value the cloud cannot read. */
function rowRefusal(error: unknown): UnsentReason | null {
  if (messageOf(error).includes('sync_limit: row_size')) return 'too-large';
  const code = (error as { code?: unknown } | null)?.code;
  // The database's data exceptions.
  return typeof code === 'string' && code.startsWith('22') ? 'refused' : null;
}

/**
 * Another writer (an import, an older build, a hand edit) may have left a
 * time the cloud refuses, which would fail the whole call. An update time
 * that is not one counts as the epoch, the oldest: any properly stamped copy
 * wins over it. A deletion time that is not one becomes the update time.
 * Mended rows are written here first, so what is sealed is what is stored.
 */
async function mendTimes(db: Db, table: SyncedTable, name: string, rows: Row[]): Promise<Row[]> {
  const mends = new Map<string, Record<string, unknown>>();
  for (const row of rows) {
    const stored = storableTime(row.updatedAt);
    const deletionFine = row.deletedAt == null || storableTime(row.deletedAt) !== null;
    if (stored !== null && deletionFine) continue;
    const updatedAt = stored ?? EPOCH_TIME;
    const deletedAt = deletionFine ? row.deletedAt : updatedAt;
    console.warn('[sync] mending a row whose stored time the cloud would refuse', name, row.id);
    mends.set(row.id, { updatedAt, deletedAt });
  }
  if (mends.size === 0) return rows;
  const outcome = await updateRowsIfUnchanged(db, table, rows.filter((r) => mends.has(r.id)).map((r) => ({ values: mends.get(r.id)!, seen: r })));
  const [failure] = outcome.failed.values();
  if (outcome.failed.size > 0) throw failure;
  // A row changed meanwhile waits for the next sync, with the time that change gave it.
  return rows.flatMap((row) => {
    if (!mends.has(row.id)) return [row];
    return outcome.written.has(row.id) ? [{ ...row, ...mends.get(row.id) } as Row] : [];
  });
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
  const applied = results.filter(isApplied).length;
  const refused = ids.length - applied - results.filter((r) => r === 'skipped').length;
  if (refused > 0) console.warn('[sync] the cloud refused rows and its copy could not be taken', table, refused);
  return { applied, refused };
}

export async function pushDirtyRows(env: SyncEnv, dek: Uint8Array, memory: RefusedMemory = new Map()): Promise<PushResult> {
  await cryptoReady();
  const db = env.db();
  const userId = currentUserId(env);
  if (await state.isResetPending(db)) throw new ResetIncompleteError();
  const generation = (await state.getCachedGeneration(db)) ?? 1;
  const batchSize = env.pushBatchSize ?? PUSH_BATCH;
  const refusedBefore = new Map(memory);
  memory.clear();
  let accepted = 0;
  let applied = 0;
  let refused = 0;
  const unsent: UnsentRow[] = [];

  /** The call's answer; a refusal is thrown as the matching error, or returned when it names a row. */
  const call = async (name: string, rows: PushRow[]): Promise<{ echoed: Accepted[] } | { refusal: UnsentReason }> => {
    const { data, error } = await env.backend().rpc('push_sync_rows', { p_rows: rows, p_generation: generation });
    if (!error) return { echoed: (data ?? []) as Accepted[] };
    const message = messageOf(error);
    if (message.includes('stale dek generation')) {
      await recoverFromKeyRotation(env);
      throw new StaleKeyError();
    }
    const refusal = rowRefusal(error);
    if (refusal) return { refusal };
    const limit = message.indexOf('sync_limit:');
    if (limit >= 0) throw new SyncLimitError(message.slice(limit + 'sync_limit:'.length).trim());
    throw new Error(`push failed for table "${name}": ${message}`);
  };

  for (const { name, table } of SYNC_TABLES) {
    const rows = await mendTimes(db, table, name, await dirtyRows(db, table));
    const sealed = (from: number) => {
      const slice: Row[] = [];
      for (const row of rows.slice(from, from + batchSize)) {
        const reason = refusedBefore.get(rowKey(name, row.id, row.updatedAt));
        if (reason) {
          memory.set(rowKey(name, row.id, row.updatedAt), reason);
          unsent.push(unsentRow(name, row, reason));
        } else slice.push(row);
      }
      const times = slice.map((r) => normalizeTime(r.updatedAt));
      // One call to the random source for the whole batch.
      const nonces = randomBytes(NONCE_BYTES * slice.length);
      const payload = slice.map((row, k) => {
        const t = times[k]!;
        const nonce = nonces.subarray(k * NONCE_BYTES, (k + 1) * NONCE_BYTES);
        // Encrypted with its update time normalised, as t.
        const ciphertext = encryptRow(row, dek, rowAad(userId, name, row.id, t), nonce);
        if (ciphertext.length > MAX_SEALED_ROW_BYTES) return null;
        return { table_name: name, id: row.id, updated_at: t, deleted_at: row.deletedAt == null ? null : normalizeTime(String(row.deletedAt)), ciphertext_hex: toHex(ciphertext) };
      });
      // The cloud would refuse the whole call for one of these: they stay here, named.
      slice.forEach((row, k) => payload[k] === null && unsent.push(unsentRow(name, row, 'too-large')));
      return slice.flatMap((row, k) => (payload[k] ? [{ row, time: times[k]!, payload: payload[k] }] : []));
    };

    /** Sends the rows and marks those the cloud stored clean; returns those it kept a newer copy of. */
    const send = async (batch: { row: Row; time: string; payload: PushRow }[], answer: ReturnType<typeof call>): Promise<Row[]> => {
      const result = await answer;
      if ('refusal' in result) {
        // Which row the cloud refused, it does not say: each goes again alone.
        if (batch.length === 1) {
          const [{ row }] = batch as [(typeof batch)[0]];
          memory.set(rowKey(name, row.id, row.updatedAt), result.refusal);
          unsent.push(unsentRow(name, row, result.refusal));
          return [];
        }
        const older: Row[] = [];
        for (const one of batch) older.push(...(await send([one], call(name, [one.payload]))));
        return older;
      }
      const echoed = new Set(result.echoed.map((a) => rowKey(a.out_table_name, a.out_id, normalizeTime(a.out_updated_at))));
      // Only rows that reached the account they belong to, and are still as they were read: an edit made meanwhile is pushed next time.
      if (currentUserId(env) !== userId) throw new SyncStoppedError();
      await markRowsClean(db, table, batch.filter((b) => echoed.has(rowKey(name, b.row.id, b.time))).map((b) => b.row), new Date().toISOString());
      accepted += echoed.size;
      return batch.filter((b) => !echoed.has(rowKey(name, b.row.id, b.time))).map((b) => b.row);
    };

    let batch = rows.length > 0 ? sealed(0) : null;
    for (let i = 0; batch; i += batchSize) {
      // The request is on its way while the next batch is encrypted.
      const answer = batch.length > 0 ? call(name, batch.map((b) => b.payload)) : null;
      answer?.catch(() => undefined);
      const current = batch;
      batch = i + batchSize < rows.length ? sealed(i + batchSize) : null;
      if (!answer) continue;
      const older = await send(current, answer);
      if (older.length > 0) {
        const taken = await takeCloudCopies(env, dek, name, older.map((row) => row.id));
        applied += taken.applied;
        refused += taken.refused;
      }
    }
  }
  return { accepted, applied, refused, unsent };
}
