/**
 * Two-way sync of schedule blocks with Google Calendar: pushes of local
 * changes as the store makes them, and pulls of Google's changes per
 * calendar with incremental sync tokens.
 */
import type { GoogleSyncEnv } from './env';
import { pullGoogleCalendarEvents } from './pull';
import { createPusher } from './push';

export type { GoogleSyncEnv, PushedFields } from './env';

export function createGoogleSync(env: GoogleSyncEnv) {
  return { ...createPusher(env), pullGoogleCalendarEvents: () => pullGoogleCalendarEvents(env) };
}

export type GoogleSync = ReturnType<typeof createGoogleSync>;
