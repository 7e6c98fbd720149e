/**
 * The steps of a full local reset that belong to other parts of the app:
 * the guided tour, the calendar connection, the agent's tables
 * and the sync engine's state. The tour and calendar forms stand in until
 * those parts exist; they do the plain database and storage work.
 */
import { getDb, googleCalendarState, googleLinks } from '../db';
import { clearAgentData } from '../agent/store/agentDb';
import { clearSyncState as clearSyncKeys } from '../sync/syncState';

/** Ends a running guided tour. */
export function endTour(): void {}

/** Settles once no calendar pull runs. */
export async function googlePullIdle(): Promise<void> {}

export async function wipeGoogleCalendarState(): Promise<void> {
  const db = getDb();
  await db.delete(googleCalendarState).run();
  await db.delete(googleLinks).run();
}

export function clearAgentTables(): Promise<void> {
  return clearAgentData();
}

export function clearSyncState(): Promise<void> {
  return clearSyncKeys(getDb());
}
