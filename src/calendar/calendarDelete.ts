/** Deleting a calendar in Google, with every outcome the calendar list can show. */
import type { CalendarApi } from './api';
import type { GoogleConnection } from './connection';
import { GoogleApiError, GoogleAuthExpiredError } from './errors';

export type CalendarDeleteFailure = 'primary' | 'notOwner' | 'expired' | 'rateLimited' | 'notFound' | 'failed' | 'unknown';

function mapFailure(error: unknown): CalendarDeleteFailure {
  if (error instanceof GoogleAuthExpiredError) return 'expired';
  if (!(error instanceof GoogleApiError)) return 'failed';
  if (error.isRateLimit) return 'rateLimited';
  if (error.status === 404 || error.status === 410) return 'notFound';
  if (error.status === 403) return 'notOwner';
  return 'failed';
}

/** Null when the calendar is gone in Google, else why it was not deleted (or may not have been). */
export async function deleteCalendarInGoogle(
  connection: GoogleConnection,
  api: CalendarApi,
  googleCalendarId: string,
): Promise<CalendarDeleteFailure | null> {
  let token: string | null;
  let email: string | null;
  let entry;
  try {
    token = await connection.getValidGoogleAccessToken();
    email = await connection.getConnectedEmail();
    if (!token || !email) return 'failed';
    entry = await api.getGoogleCalendarListEntry(token, googleCalendarId);
  } catch (error) {
    console.error('[google-calendar] calendar lookup before delete failed', error);
    return mapFailure(error);
  }
  if (entry.primary) return 'primary';
  if (entry.accessRole !== 'owner' || (entry.dataOwner ?? '').toLowerCase() !== email.toLowerCase()) return 'notOwner';
  try {
    await api.deleteGoogleCalendar(token, googleCalendarId);
    return null;
  } catch (error) {
    console.error('[google-calendar] calendar delete failed', error);
    if (error instanceof GoogleApiError && error.status < 500) return mapFailure(error);
    try {
      await api.getGoogleCalendarListEntry(token, googleCalendarId);
      return 'unknown';
    } catch (lookup) {
      return lookup instanceof GoogleApiError && lookup.status === 404 ? null : 'unknown';
    }
  }
}
