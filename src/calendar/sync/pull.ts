/**
 * Pulling Google's changes, calendar by calendar, with incremental sync
 * tokens. A pull writes straight to the database; the store reloads afterwards.
 */
import { and, eq, isNotNull, isNull } from 'drizzle-orm';
import { blocks as blocksTable } from '../../db';
import type { Calendar } from '../../domain/types';
import { changedLocally } from '../../rules/calendarRemoval';
import { decidePullAction, fromGoogleEvent, goneFromFullListing, occurrenceKey, type GoogleEvent } from '../../rules/googleEvents';
import { decideOwnEvent, ownerOf, pushedVersion } from '../../rules/ownEvents';
import { GoogleApiError, GoogleSyncTokenInvalidError } from '../errors';
import { forgetRemovedCalendars, forgetUnlinkedPushedSummaries, getPullCursor, setCalendarAccessRole, setPullCursor } from '../linkState';
import { createPullApply } from './apply';
import { clockMs, type GoogleSyncEnv } from './env';
import { FULL_PULL_WINDOW_MS, refreshInstances } from './instances';
import { blockById, liveBlocks, liveCalendar, liveCalendars } from './rows';

export const CALENDAR_CHECK_EVERY = 50;

async function listAll(env: GoogleSyncEnv, token: string, googleCalendarId: string, syncToken: string | undefined) {
  const events: GoogleEvent[] = [];
  let nextSyncToken: string | undefined;
  let accessRole: string | undefined;
  let pageToken: string | undefined;
  const windowStart = clockMs(env) - FULL_PULL_WINDOW_MS;
  const timeMin = syncToken ? undefined : new Date(windowStart).toISOString();
  do {
    const page = await env.api.listEvents(token, googleCalendarId, { syncToken, timeMin, pageToken });
    events.push(...(page.items ?? []));
    if (typeof page.accessRole === 'string') accessRole = page.accessRole;
    if (page.nextSyncToken) nextSyncToken = page.nextSyncToken;
    pageToken = page.nextPageToken;
  } while (pageToken);
  // A full listing holds every live event of the window: what it leaves out is gone.
  const full = syncToken ? null : { windowStart };
  return { events, nextSyncToken, accessRole, full };
}

async function pullCalendar(env: GoogleSyncEnv, token: string, calendar: Calendar): Promise<number> {
  const db = env.db();
  const cursor = await getPullCursor(db, calendar.id);
  const syncToken = cursor?.version === 2 ? cursor.syncToken : undefined;
  // The links a listing can judge: those the rows held before it began, whoever made them and whatever their stamps.
  const linkedBefore = new Map(
    (
      await db
        .select({ id: blocksTable.id, eventId: blocksTable.googleEventId })
        .from(blocksTable)
        .where(and(eq(blocksTable.calendarId, calendar.id), isNull(blocksTable.deletedAt), isNotNull(blocksTable.googleEventId)))
        .all()
    ).map((r) => [r.id, r.eventId!]),
  );
  let listed;
  try {
    listed = await listAll(env, token, calendar.googleCalendarId, syncToken);
  } catch (error) {
    if (!(error instanceof GoogleSyncTokenInvalidError) || !syncToken) throw error;
    listed = await listAll(env, token, calendar.googleCalendarId, undefined);
  }
  if (!(await liveCalendar(db, calendar.id))) return 0;
  if (listed.accessRole) await setCalendarAccessRole(db, calendar.id, listed.accessRole);

  const apply = createPullApply(env, calendar, await liveBlocks(db));
  const dropped = await apply.cleanDuplicates();

  const ordered = [...listed.events.filter((e) => !e.recurringEventId), ...listed.events.filter((e) => e.recurringEventId)];
  let handled = 0;
  for (const event of ordered) {
    if (handled > 0 && (handled + 1) % CALENDAR_CHECK_EVERY === 0 && !(await liveCalendar(db, calendar.id))) {
      return handled + dropped;
    }
    handled += 1;
    if (!event.id) continue;
    const withId = event as GoogleEvent & { id: string };
    let linked = apply.indexed(event.id);
    const series = event.recurringEventId ? apply.indexed(event.recurringEventId) : undefined;
    const key = occurrenceKey(event.originalStartTime);
    const seriesRecurring = !!series && series.isRecurring && (series.recurrenceRule ?? '').trim() !== '';
    if (series && seriesRecurring && key) {
      if (linked && linked.seriesId !== series.id) linked = await apply.moveToSeries(linked, series, key);
      else if (!linked) linked = await apply.linkException(series, key, event.id);
    }
    if (!linked && !event.recurringEventId && event.status !== 'cancelled') {
      const ownerId = ownerOf(event);
      if (ownerId) {
        // The program made this event: it never becomes a second block.
        const owner = apply.get(ownerId) ?? (await blockById(db, ownerId));
        const own = decideOwnEvent(event, owner, calendar.id);
        if (own === 'delete') await deleteStray(env, token, calendar, event.id);
        if (own !== 'link') continue;
        linked = await apply.linkOwn(owner!, event.id);
      }
    }
    if (linked) {
      const version = pushedVersion(event, linked.id);
      // Google holds a later version of the block than this device: it comes by sync, with its own link.
      if (version !== null && version > linked.updatedAt) continue;
      if (version === linked.updatedAt && changedLocally(linked)) linked = await apply.markInStep(linked);
    }
    const action = decidePullAction(event, !!linked, !!linked && changedLocally(linked));
    if (action === 'skip') continue;
    if (action === 'delete' || action === 'unlink') {
      await apply.dropLinked(linked!, action);
      continue;
    }
    if (action === 'cancel-occurrence') {
      await apply.cancelOccurrence(event.id, linked, seriesRecurring ? series : undefined, key);
      continue;
    }
    const fields = fromGoogleEvent(event)!;
    if (action === 'create') {
      if (event.recurringEventId && !(series && seriesRecurring)) continue;
      await apply.importEvent(withId, fields, series, key);
      continue;
    }
    await apply.follow(linked!, fields);
  }

  let gone = 0;
  if (listed.full) {
    const ids = new Set(listed.events.map((e) => e.id).filter((id): id is string => !!id));
    const unlisted = apply
      .blocks()
      .filter((b) => b.calendarId === calendar.id && goneFromFullListing(b, ids, linkedBefore, listed.full!.windowStart));
    for (const b of unlisted) {
      const current = apply.get(b.id);
      if (!current) continue;
      await apply.dropLinked(current, 'delete');
      gone += 1;
    }
  }

  const refreshed = await refreshInstances(env, token, calendar, apply);
  if (await liveCalendar(db, calendar.id)) {
    await setPullCursor(db, calendar.id, { syncToken: listed.nextSyncToken ?? '', version: 2 });
  }
  return listed.events.length + refreshed + dropped + gone;
}

/** An event the program made for a block deleted or moved away since: nobody else will delete it. */
async function deleteStray(env: GoogleSyncEnv, token: string, calendar: Calendar, eventId: string) {
  try {
    await env.api.deleteEvent(token, calendar.googleCalendarId, eventId);
  } catch (error) {
    console.warn('[google-calendar] stray event delete failed', error);
  }
}

export async function pullGoogleCalendarEvents(env: GoogleSyncEnv): Promise<number> {
  if (!env.connection.isConfigured()) return 0;
  const token = await env.connection.getValidGoogleAccessToken();
  if (!token) return 0;
  const db = env.db();
  await forgetRemovedCalendars(db);
  await forgetUnlinkedPushedSummaries(db);
  let total = 0;
  const failed: string[] = [];
  for (const calendar of await liveCalendars(db)) {
    try {
      total += await pullCalendar(env, token, calendar);
    } catch (error) {
      if (error instanceof GoogleApiError && (error.status === 404 || error.status === 410)) continue;
      console.error('[google-calendar] pull failed for', calendar.googleCalendarId, error);
      failed.push(calendar.name);
    }
  }
  if (failed.length) throw new Error(`Google Calendar pull failed for: ${failed.join(', ')}`);
  return total;
}
