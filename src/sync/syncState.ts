/** The sync engine's small local state: one key of `sync_state` at a time. */
import { eq, inArray } from 'drizzle-orm';
import { syncState, type Db } from '../db';
import { fromBase64, toBase64 } from './encoding';

export async function readKey(db: Db, key: string): Promise<string | null> {
  const row = await db.select().from(syncState).where(eq(syncState.key, key)).get();
  return row?.value ?? null;
}

export async function writeKey(db: Db, key: string, value: string): Promise<void> {
  await db.insert(syncState).values({ key, value }).onConflictDoUpdate({ target: syncState.key, set: { value } }).run();
}

export async function deleteKeys(db: Db, keys: readonly string[]): Promise<void> {
  await db.delete(syncState).where(inArray(syncState.key, [...keys])).run();
}

const flag = (key: string) => ({
  get: async (db: Db) => (await readKey(db, key)) === '1',
  set: (db: Db, on = true) => (on ? writeKey(db, key, '1') : deleteKeys(db, [key])),
});

export async function getCursor(db: Db): Promise<number | null> {
  const text = await readKey(db, 'cursor');
  const n = text === null ? NaN : Number(text);
  return Number.isSafeInteger(n) && n >= 0 ? n : null;
}

export const setCursor = (db: Db, cursor: number) => writeKey(db, 'cursor', String(cursor));

export async function getCachedDek(db: Db): Promise<Uint8Array | null> {
  const text = await readKey(db, 'dek');
  if (text === null) return null;
  try {
    const key = fromBase64(text);
    return key.length === 32 ? key : null;
  } catch {
    return null;
  }
}

export const setCachedDek = (db: Db, dek: Uint8Array | null) =>
  dek ? writeKey(db, 'dek', toBase64(dek)) : deleteKeys(db, ['dek']);

export async function getCachedGeneration(db: Db): Promise<number | null> {
  const text = await readKey(db, 'generation');
  const n = text === null ? NaN : Number(text);
  return Number.isSafeInteger(n) ? n : null;
}

export const setCachedGeneration = (db: Db, generation: number | null) =>
  generation === null ? deleteKeys(db, ['generation']) : writeKey(db, 'generation', String(generation));

export const getSyncUserId = (db: Db) => readKey(db, 'user_id');
export const setSyncUserId = (db: Db, userId: string) => writeKey(db, 'user_id', userId);

const reconciled = flag('reconciled_once');
export const getReconciledOnce = reconciled.get;
export const setReconciledOnce = (db: Db) => reconciled.set(db);
export const clearReconciledOnce = (db: Db) => reconciled.set(db, false);

const resetPending = flag('reset_pending');
export const isResetPending = resetPending.get;
export const setResetPending = (db: Db, on: boolean) => resetPending.set(db, on);

const scrubbed = flag('tombstones_scrubbed');
export const getTombstonesScrubbed = scrubbed.get;
export const setTombstonesScrubbed = (db: Db) => scrubbed.set(db);

/**
 * Sequence numbers of pulled rows that failed to apply. Every number is
 * kept: one dropped here would never be pulled again and the devices would
 * drift apart for good.
 */
export async function getFailedSeqs(db: Db): Promise<number[]> {
  const text = await readKey(db, 'failed_seqs');
  if (text === null) return [];
  try {
    const value: unknown = JSON.parse(text);
    return Array.isArray(value) ? value.filter((n): n is number => typeof n === 'number' && Number.isFinite(n)) : [];
  } catch {
    return [];
  }
}

export const setFailedSeqs = (db: Db, seqs: readonly number[]) =>
  seqs.length === 0 ? deleteKeys(db, ['failed_seqs']) : writeKey(db, 'failed_seqs', JSON.stringify(seqs));

/** A page that keeps failing as a whole: where it starts and how often it was tried. */
export interface StuckPage {
  cursor: number;
  attempts: number;
}

export async function getStuckPage(db: Db): Promise<StuckPage | null> {
  const text = await readKey(db, 'stuck_page');
  if (text === null) return null;
  try {
    const value = JSON.parse(text) as Partial<StuckPage>;
    return typeof value.cursor === 'number' && typeof value.attempts === 'number'
      ? { cursor: value.cursor, attempts: value.attempts }
      : null;
  } catch {
    return null;
  }
}

export const setStuckPage = (db: Db, page: StuckPage | null) =>
  page ? writeKey(db, 'stuck_page', JSON.stringify(page)) : deleteKeys(db, ['stuck_page']);

const passphraseKey = (userId: string) => `passphrase_mode:${userId}`;

export async function getPassphraseMode(db: Db, userId: string): Promise<boolean | null> {
  const text = await readKey(db, passphraseKey(userId));
  return text === '1' ? true : text === '0' ? false : null;
}

export const setPassphraseMode = (db: Db, userId: string, on: boolean) => writeKey(db, passphraseKey(userId), on ? '1' : '0');

export const SYNC_STATE_KEYS = [
  'cursor',
  'dek',
  'generation',
  'user_id',
  'reconciled_once',
  'reset_pending',
  'failed_seqs',
  'tombstones_scrubbed',
  'stuck_page',
] as const;

export const clearSyncState = (db: Db) => deleteKeys(db, SYNC_STATE_KEYS);

export const clearCursorAndDek = (db: Db) =>
  deleteKeys(db, ['dek', 'generation', 'cursor', 'failed_seqs', 'tombstones_scrubbed', 'stuck_page']);
