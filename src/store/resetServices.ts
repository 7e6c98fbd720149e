/**
 * The steps of a full local reset that belong to other parts of the app:
 * the guided tour, the calendar connection, the agent's tables
 * and the sync engine's state.
 */
import { getDb } from '../db';
import { clearAgentData } from '../agent/store/agentDb';
import { googlePullIdle as calendarPullIdle, wipeGoogleCalendarState as wipeCalendar } from '../calendar/app';
import { clearSyncState as clearSyncKeys } from '../sync/syncState';
import { useTourStore } from '../tour/tourStore';

/** Ends a running guided tour. */
export function endTour(): void {
  useTourStore.getState().end();
}

/** Settles once no calendar pull runs (at most a few seconds). */
export const googlePullIdle = (): Promise<void> => calendarPullIdle();

/** Local reset: link rows go outright, so the account's other devices keep the connection. */
export const wipeGoogleCalendarState = (): Promise<void> => wipeCalendar();

export function clearAgentTables(): Promise<void> {
  return clearAgentData();
}

export function clearSyncState(): Promise<void> {
  return clearSyncKeys(getDb());
}
