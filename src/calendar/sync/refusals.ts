/** Telling a refusal Google will repeat for ever from one worth pushing again. */
import type { Calendar } from '../../domain/types';
import { isReadOnlyAccessRole } from '../../rules/googleEvents';
import { GoogleApiError } from '../errors';
import { setCalendarAccessRole } from '../linkState';
import type { GoogleSyncEnv } from './env';

/** Google refused the write, and not for a limit on use: maybe for want of access. */
export const writeRefused = (error: unknown): error is GoogleApiError =>
  error instanceof GoogleApiError && error.status === 403 && !error.isRateLimit;

/** Whether Google lists the calendar as one the account may only read; the role is recorded for the interface. */
export async function confirmedReadOnly(env: GoogleSyncEnv, token: string, calendar: Calendar): Promise<boolean> {
  const entry = await env.api.getGoogleCalendarListEntry(token, calendar.googleCalendarId).catch(() => null);
  if (typeof entry?.accessRole !== 'string') return false;
  await setCalendarAccessRole(env.db(), calendar.id, entry.accessRole);
  return isReadOnlyAccessRole(entry.accessRole);
}

/**
 * Whether Google will never take a change or deletion it refused: the event
 * is another organiser's, or the account may only read the calendar. Any
 * other refusal leaves the local change to be pushed again.
 */
export async function refusedForGood(env: GoogleSyncEnv, error: unknown, token: string, calendar: Calendar): Promise<boolean> {
  if (!writeRefused(error)) return false;
  return error.reason === 'forbiddenForNonOrganizer' || (await confirmedReadOnly(env, token, calendar));
}
