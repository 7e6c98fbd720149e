/**
 * A small client of the Google Calendar API v3: each call takes the access
 * token first, gives up after 20 s and turns a refusal into GoogleApiError.
 */
import type { GoogleEvent, GoogleEventInput } from '../rules/googleEvents';
import { GoogleApiError, GoogleSyncTokenInvalidError } from './errors';

export const API_TIMEOUT_MS = 20_000;
export const EVENTS_PAGE_SIZE = 250;
export const INSTANCES_PAGE_SIZE = 2500;

export interface EventsPage {
  /** The account's role on the calendar: "owner", "writer", "reader", "freeBusyReader" or "none". */
  accessRole?: string;
  items?: GoogleEvent[];
  nextPageToken?: string;
  nextSyncToken?: string;
}

export interface CalendarListEntry {
  id: string;
  summary?: string;
  primary?: boolean;
  accessRole?: string;
  dataOwner?: string;
}

const seg = encodeURIComponent;

function reasonOf(text: string): string | undefined {
  try {
    const body = JSON.parse(text) as { error?: { errors?: { reason?: unknown }[] } };
    const reason = body.error?.errors?.[0]?.reason;
    return typeof reason === 'string' ? reason : undefined;
  } catch {
    return undefined;
  }
}

export function createCalendarApi(apiOrigin: string, fetcher: typeof fetch = (...args) => fetch(...args)) {
  async function request<T>(
    token: string,
    method: string,
    path: string,
    body?: unknown,
    query?: URLSearchParams,
    ifMatch?: string,
  ): Promise<T> {
    const url = `${apiOrigin}/calendar/v3${path}${query && [...query].length ? `?${query}` : ''}`;
    const response = await fetcher(url, {
      method,
      headers: { Authorization: `Bearer ${token}`, 'Content-Type': 'application/json', ...(ifMatch ? { 'If-Match': ifMatch } : {}) },
      ...(body === undefined ? {} : { body: JSON.stringify(body) }),
      signal: AbortSignal.timeout(API_TIMEOUT_MS),
    });
    if (!response.ok) {
      const text = await response.text().catch(() => '');
      throw new GoogleApiError(`Google Calendar API ${method} ${path} returned ${response.status}: ${text}`, response.status, reasonOf(text));
    }
    if (response.status === 204) return undefined as T;
    return (await response.json()) as T;
  }

  /** A delete that finds nothing to delete has done its work. */
  async function deleteGone(token: string, path: string): Promise<void> {
    try {
      await request<void>(token, 'DELETE', path);
    } catch (error) {
      if (error instanceof GoogleApiError && (error.status === 404 || error.status === 410)) return;
      throw error;
    }
  }

  return {
    insertEvent: (token: string, calendarId: string, event: GoogleEventInput) =>
      request<GoogleEvent>(token, 'POST', `/calendars/${seg(calendarId)}/events`, event),

    /** With an etag, Google refuses the patch (412) when the event changed since that version. */
    updateEvent: (token: string, calendarId: string, eventId: string, patch: Partial<GoogleEventInput>, etag?: string) =>
      request<GoogleEvent>(token, 'PATCH', `/calendars/${seg(calendarId)}/events/${seg(eventId)}`, patch, undefined, etag),

    getEvent: (token: string, calendarId: string, eventId: string) =>
      request<GoogleEvent>(token, 'GET', `/calendars/${seg(calendarId)}/events/${seg(eventId)}`),

    deleteEvent: (token: string, calendarId: string, eventId: string) =>
      deleteGone(token, `/calendars/${seg(calendarId)}/events/${seg(eventId)}`),

    async listEvents(token: string, calendarId: string, opts: { syncToken?: string; timeMin?: string; pageToken?: string }) {
      const query = new URLSearchParams({ singleEvents: 'false', maxResults: String(EVENTS_PAGE_SIZE) });
      if (opts.syncToken) query.set('syncToken', opts.syncToken);
      else if (opts.timeMin) query.set('timeMin', opts.timeMin);
      if (opts.pageToken) query.set('pageToken', opts.pageToken);
      try {
        return await request<EventsPage>(token, 'GET', `/calendars/${seg(calendarId)}/events`, undefined, query);
      } catch (error) {
        if (error instanceof GoogleApiError && error.status === 410) throw new GoogleSyncTokenInvalidError();
        throw error;
      }
    },

    async listInstances(token: string, calendarId: string, eventId: string, params: Record<string, string>) {
      const items: GoogleEvent[] = [];
      let pageToken: string | undefined;
      do {
        const query = new URLSearchParams({ ...params, maxResults: String(INSTANCES_PAGE_SIZE) });
        if (pageToken) query.set('pageToken', pageToken);
        const page = await request<EventsPage>(
          token,
          'GET',
          `/calendars/${seg(calendarId)}/events/${seg(eventId)}/instances`,
          undefined,
          query,
        );
        items.push(...(page.items ?? []));
        pageToken = page.nextPageToken;
      } while (pageToken);
      return items;
    },

    getGoogleCalendarListEntry: (token: string, calendarId: string) =>
      request<CalendarListEntry>(token, 'GET', `/users/me/calendarList/${seg(calendarId)}`),

    deleteGoogleCalendar: (token: string, calendarId: string) => deleteGone(token, `/calendars/${seg(calendarId)}`),

    async listGoogleCalendars(token: string) {
      return (await request<{ items?: CalendarListEntry[] }>(token, 'GET', '/users/me/calendarList')).items ?? [];
    },

    createGoogleCalendar: (token: string, summary: string) =>
      request<{ id: string; summary: string }>(token, 'POST', '/calendars', { summary }),
  };
}

export type CalendarApi = ReturnType<typeof createCalendarApi>;
