/** A device's own data on an account switch, and the local side of a cloud reset. */
import { eq, isNull } from 'drizzle-orm';
import { syncState, type Db } from '../db';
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

export async function hasAuthoredLocalData(db: Db): Promise<boolean> {
  for (const name of AUTHORED_TABLES) {
    const { table } = syncTable(name)!;
    const live = (await db
      .select({ id: table.id })
      .from(table as never)
      .where(isNull(table.deletedAt))
      .limit(1)
      .all()) as unknown[];
    if (live.length > 0) return true;
  }
  return false;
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

const isSingleton = (name: string) => name === 'profile' || name === 'settings';

/** The new sync columns of a table's rows for the choice. */
function restamp(choice: 'merge' | 'upload', name: string, userId: string, now: string): Partial<Remembered> {
  if (choice === 'upload') {
    // A name and settings never synced here would yield to the account's at the first pull;
    // uploading claims them as the account's newest copy.
    return isSingleton(name) ? { userId, dirty: true, updatedAt: now, syncedAt: now } : { userId, dirty: true, updatedAt: now };
  }
  return isSingleton(name) ? { userId, dirty: false, updatedAt: EPOCH_TIME } : { userId, dirty: true };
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

/**
 * Re-stamps every row for the account (for "upload", past `cloud`, the
 * account's own stamps); on a failure puts back every table already changed.
 */
async function restampRows(db: Db, choice: 'merge' | 'upload', userId: string, cloud: ReadonlyMap<string, string>): Promise<void> {
  const done: { table: (typeof SYNC_TABLES)[number]['table']; rows: (Remembered & { id: string })[] }[] = [];
  const now = new Date().toISOString();
  try {
    for (const { name, table } of SYNC_TABLES) {
      const rows = (await syncColumnsOfRows(db, table)) as (Remembered & { id: string })[];
      done.push({ table, rows });
      await updateRows(db, table, restamp(choice, name, userId, now));
      if (choice !== 'upload') continue;
      for (const { id } of rows) {
        const later = uploadStamp(cloud.get(rowPlace(name, id)), now);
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
  const cloud = choice === 'upload' ? await cloudStamps(env.backend()) : new Map<string, string>();
  if (choice === 'discard') {
    await clearAllDomainTables(db);
  } else {
    // The calendar connection does not move between accounts.
    await deleteAllRows(db, syncTable('google_links')!.table);
    await restampRows(db, choice, userId, cloud);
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

