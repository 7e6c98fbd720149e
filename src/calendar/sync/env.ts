/**
 * What the calendar sync works with: one device's database, its Google
 * connection and API client, and the hooks into the rest of the app. The app
 * runs one of these; tests run two side by side to play two devices.
 */
import type { Db } from '../../db';
import type { Block, Calendar } from '../../domain/types';
import type { NotificationPrefs } from '../../rules/notificationPrefs';
import type { CalendarApi } from '../api';
import type { UntitledLabels } from '../blockLabels';
import type { GoogleConnection } from '../connection';

export interface GoogleSyncEnv {
  db(): Db;
  connection: GoogleConnection;
  api: CalendarApi;
  /** The schedule's words for untitled rest and free blocks. */
  blockLabels(): UntitledLabels;
  /** The device's notification preferences, read tolerantly. */
  notificationPrefs(): NotificationPrefs | null;
  /** Settles once the store's pending database writes are done. */
  flush(): Promise<void>;
  /** Told once for each new block Google would not take because the account may only read its calendar. */
  insertRefused?(calendar: Calendar): void;
  now?(): number;
}

/** What a push writes back onto the block: the event link and its mark of being in step, or Google's copy after a refused change. */
export type PushedFields = Partial<Block>;

export const clockMs = (env: GoogleSyncEnv) => env.now?.() ?? Date.now();
export const clockIso = (env: GoogleSyncEnv) => new Date(clockMs(env)).toISOString();

/** A later stamp than the row's own (an unreadable one counts as none), so that the other devices take the write. */
export const stampAfter = (env: GoogleSyncEnv, updatedAt: string) =>
  new Date(Math.max(clockMs(env), (Date.parse(updatedAt) || 0) + 1)).toISOString();
