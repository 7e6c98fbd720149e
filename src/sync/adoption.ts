/** A device's own data on an account switch, and the local side of a cloud reset. */
import { eq, isNull, type SQL } from 'drizzle-orm';
import { syncState, type Db, type SyncedTable } from '../db';
import { clearAgentData } from '../agent/store/agentDb';
import type { IdentityProof } from '../auth';
import { clearQuestClaims } from '../store/claims';
import { EPOCH_TIME } from './encoding';
import { currentUserId, guardedHydrate, type SyncEnv } from './env';
import { check, cloudStamps, rowPlace } from './remote';
import * as state from './syncState';
import { deleteAllRows, liveRowCount, markAllRowsDirty, SYNC_TABLES, syncColumnsOfRows, syncTable, updateRows, type Row } from './tables';

export const AUTHORED_TABLES = ['tasks', 'goals', 'plans', 'stages', 'habits', 'rewards', 'routines', 'blocks'] as const;
export type AdoptChoice = 'merge' | 'upload' | 'discard';

export async function localRowCounts(db: Db): Promise<Record<string, number>> {
  const counts: Record<string, number> = {};
  for (const { name, table } of SYNC_TABLES) {
    counts[name] = await liveRowCount(db, table);
  }
  return counts;
}

async function anyRow(db: Db, table: SyncedTable, where: SQL): Promise<boolean> {
  const found = (await db
    .select({ id: table.id })
    .from(table as never)
    .where(where)
    .limit(1)
    .all()) as unknown[];
  return found.length > 0;
}

export async function hasAuthoredLocalData(db: Db): Promise<boolean> {
  for (const name of AUTHORED_TABLES) {
    const { table } = syncTable(name)!;
    if (await anyRow(db, table, isNull(table.deletedAt))) return true;
  }
  return false;
}

/** Rows this device changed and never sent; the Google links stay behind on any account switch. */
async function hasUnsentRows(db: Db): Promise<boolean> {
  for (const { name, table } of SYNC_TABLES) {
    if (name === 'google_links') continue;
    if (await anyRow(db, table, eq(table.dirty, true))) return true;
  }
  return false;
}

/**
 * Whether this device, when it last synced with another account, holds changes
 * that never reached it: switching to `userId` must not drop them unasked.
 */
export async function unsentFromAnotherAccount(db: Db, userId: string): Promise<boolean> {
  const stored = await state.getSyncUserId(db);
  return stored !== null && stored !== userId && (await hasUnsentRows(db));
}

/** Whether the user decides what becomes of this device's data before it syncs with `userId`. */
export async function adoptChoiceNeeded(db: Db, userId: string): Promise<boolean> {
  if ((await state.getSyncUserId(db)) === userId) return false;
  return (await hasAuthoredLocalData(db)) || (await unsentFromAnotherAccount(db, userId));
}

export async function remoteRowCount(env: SyncEnv): Promise<number> {
  const { count, error } = await env
    .backend()
    .from('sync_rows')
    .select('seq', { count: 'exact', head: true })
    .is('deleted_at', null)
    .in('table_name', [...AUTHORED_TABLES]);
  check({ data: null, error });
  return count ?? 0;
}

/** Every synced row gone, and the store's once-only seed claims with them, so the defaults come back. */
export async function clearAllDomainTables(db: Db): Promise<void> {
  for (const { table } of SYNC_TABLES) await deleteAllRows(db, table);
  await db.delete(syncState).where(eq(syncState.key, 'spheres_seeded')).run();
  await clearQuestClaims(db);
}

type Remembered = Pick<Row, 'userId' | 'dirty' | 'updatedAt' | 'syncedAt'>;

const SINGLETON_TABLES = ['profile', 'settings'];
const isSingleton = (name: string) => SINGLETON_TABLES.includes(name);

/** The new sync columns of a table's rows for the choice. */
function restamp(choice: 'merge' | 'upload', userId: string, now: string): Partial<Remembered> {
  return choice === 'upload' ? { userId, dirty: true, updatedAt: now } : { userId, dirty: true };
}

/**
 * "merge" for the name or settings: where the account has its own, the
 * device's give way to it at the first pull (stamped at the epoch and never
 * synced, so no stamp from another account competes). Where it has none, the
 * device's own go to it, by their own edit time; a default never edited nor
 * synced stays behind.
 */
function mergedSingleton(row: Remembered, userId: string, accountHasOne: boolean): Partial<Remembered> {
  const own = row.dirty || row.syncedAt != null;
  return own && !accountHasOne ? { userId, dirty: true, syncedAt: null } : { userId, dirty: false, updatedAt: EPOCH_TIME, syncedAt: null };
}

/** Which of the tables hold a live row in the account. */
async function tablesHeld(env: SyncEnv, names: readonly string[]): Promise<Set<string>> {
  const rows = check(await env.backend().from('sync_rows').select('table_name').in('table_name', [...names]).is('deleted_at', null)) as
    | { table_name: string }[]
    | null;
  return new Set((rows ?? []).map((r) => r.table_name));
}

/**
 * For "upload", a stamp just past the account's copy of a row when that copy
 * is not older than now (a device with a faster clock wrote it); null when
 * now already wins.
 */
function uploadStamp(cloud: string | undefined, now: string): string | null {
  const at = cloud === undefined ? NaN : Date.parse(cloud);
  return at >= Date.parse(now) ? new Date(at + 1).toISOString() : null;
}

/** What a choice needs to know of the account before anything here changes. */
interface AccountCopy {
  /** For "upload": the account's stamps, by `rowPlace`. */
  stamps: ReadonlyMap<string, string>;
  /** For "merge": the singleton tables the account has a live row of. */
  singletons: ReadonlySet<string>;
}

/**
 * Re-stamps every row for the account (for "upload", past the account's own
 * stamps); on a failure puts back every table already changed.
 */
async function restampRows(db: Db, choice: 'merge' | 'upload', userId: string, account: AccountCopy): Promise<void> {
  const done: { table: (typeof SYNC_TABLES)[number]['table']; rows: (Remembered & { id: string })[] }[] = [];
  const now = new Date().toISOString();
  try {
    for (const { name, table } of SYNC_TABLES) {
      const rows = (await syncColumnsOfRows(db, table)) as (Remembered & { id: string })[];
      done.push({ table, rows });
      if (choice === 'merge' && isSingleton(name)) {
        const held = account.singletons.has(name);
        for (const row of rows) await updateRows(db, table, mergedSingleton(row, userId, held), eq(table.id, row.id));
        continue;
      }
      await updateRows(db, table, restamp(choice, userId, now));
      if (choice !== 'upload') continue;
      for (const { id } of rows) {
        const later = uploadStamp(account.stamps.get(rowPlace(name, id)), now);
        if (later) await updateRows(db, table, { updatedAt: later }, eq(table.id, id));
      }
    }
  } catch (error) {
    for (const { table, rows } of done) {
      for (const { id, ...remembered } of rows) {
        await updateRows(db, table, remembered, eq(table.id, id)).catch(() => undefined);
      }
    }
    throw error;
  }
}

export async function applyAdoptChoice(env: SyncEnv, choice: AdoptChoice, userId: string): Promise<void> {
  const db = env.db();
  await env.googlePullIdle().catch(() => undefined);
  // Read before anything here changes, so a failed read leaves the device as it was.
  const account: AccountCopy = {
    stamps: choice === 'upload' ? await cloudStamps(env.backend()) : new Map(),
    singletons: choice === 'merge' ? await tablesHeld(env, SINGLETON_TABLES) : new Set(),
  };
  if (choice === 'discard') {
    await clearAllDomainTables(db);
  } else {
    // The calendar connection does not move between accounts.
    await deleteAllRows(db, syncTable('google_links')!.table);
    await restampRows(db, choice, userId, account);
  }
  await clearAgentData(db);
  try {
    await env.wipeGoogleCalendar();
  } catch (error) {
    console.error('[google-calendar] wipe failed', error);
  }
  await state.clearReconciledOnce(db);
  await guardedHydrate(env);
  await state.clearSyncState(db);
  await state.setSyncUserId(db, userId);
}

export async function finishLocalReset(db: Db): Promise<void> {
  await state.clearCursorAndDek(db);
  await markAllRowsDirty(db);
  await state.setResetPending(db, false);
}

/** Empties the account's cloud copy after a fresh proof; this device's rows are then pushed anew. */
export async function resetCloud(env: SyncEnv, proof: IdentityProof): Promise<void> {
  const userId = currentUserId(env);
  const db = env.db();
  await env.proveIdentity(proof, async (client) => {
    await state.setResetPending(db, true);
    check(await client.rpc('reset_cloud_data'));
  });
  await state.setPassphraseMode(db, userId, false);
  await finishLocalReset(db);
}

