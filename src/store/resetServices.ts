/**
 * The steps of a full local reset that belong to other parts of the app:
 * the guided tour, the calendar connection, the agent's tables
 * and the sync engine's state. Each is replaced by its owner's own call once
 * that part exists; these forms do the plain database and storage work.
 */
import { inArray } from 'drizzle-orm';
import { getDb, googleCalendarState, googleLinks, syncState } from '../db';

/** Ends a running guided tour. */
export function endTour(): void {}

/** Settles once no calendar pull runs. */
export async function googlePullIdle(): Promise<void> {}

export async function wipeGoogleCalendarState(): Promise<void> {
  const db = getDb();
  await db.delete(googleCalendarState).run();
  await db.delete(googleLinks).run();
}

export { clearAgentData as clearAgentTables } from '../agent/store/agentDb';

const SYNC_ENGINE_KEYS = [
  'cursor',
  'dek',
  'generation',
  'user_id',
  'reconciled_once',
  'reset_pending',
  'failed_seqs',
  'tombstones_scrubbed',
];

export async function clearSyncState(): Promise<void> {
  await getDb().delete(syncState).where(inArray(syncState.key, SYNC_ENGINE_KEYS)).run();
}
