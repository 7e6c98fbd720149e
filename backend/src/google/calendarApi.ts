/** The Calendar API v3 as the stand-in speaks it: calendar list, calendars, events with a change log and sync tokens, instances. */
import { Hono, type Context } from 'hono';
import { apiError, b64, unb64 } from './answers.js';
import { cancelledView, clean, eventEndMs, IMMUTABLE, isEventId, mergePatch, validateTimes } from './events.js';
import { findEvent, instanceOf, MAX_EXPANSION_MS, occurrencesOf } from './instances.js';
import { RecurrenceError, type EventTime } from './recurrence.js';
import { isoNow, type GoogleState, type Json, type StoredCalendar } from './state.js';

export function calendarApiRoutes(state: GoogleState): Hono {
  const api = new Hono();
  api.use('*', async (c, next) => {
    const m = /^Bearer\s+(.+)$/.exec(c.req.header('authorization') ?? '');
    const entry = m ? state.access.get(m[1]!.trim()) : undefined;
    const grant = entry ? state.grants.get(entry.refreshToken) : undefined;
    if (!entry || entry.expiresAt < Date.now() || !grant || grant.revoked) {
      return apiError(
        c,
        401,
        'Request had invalid authentication credentials. Expected OAuth 2 access token, login cookie or other valid authentication credential.',
        'authError',
        { location: 'Authorization', locationType: 'header' },
      );
    }
    return next();
  });

  const notFound = (c: Context) => apiError(c, 404, 'Not Found', 'notFound');

  /** Events of a calendar the account may only read (or only see as busy) cannot be written. */
  const readOnly = (c: Context, cal: StoredCalendar) =>
    cal.accessRole === 'owner' || cal.accessRole === 'writer'
      ? null
      : apiError(c, 403, 'You need to have writer access to this calendar.', 'requiredAccessLevel');

  /** A write whose If-Match names another version of the event than the stored one. */
  function staleEtag(c: Context, current: Json) {
    const expected = c.req.header('if-match');
    if (!expected || expected.trim() === '*' || expected.trim() === current.etag) return null;
    return apiError(c, 412, 'Precondition Failed', 'conditionNotMet', { location: 'If-Match', locationType: 'header' });
  }

  api.get('/users/me/calendarList', (c) => {
    const items = [...state.calendars.values()].filter((cal) => !cal.deleted).map((cal) => state.listEntry(cal));
    return c.json({ kind: 'calendar#calendarList', etag: `"${state.seq}"`, nextSyncToken: b64({ list: state.seq }), items });
  });

  api.get('/users/me/calendarList/:calendarId', (c) => {
    const cal = state.calendar(c.req.param('calendarId'));
    return cal ? c.json(state.listEntry(cal)) : notFound(c);
  });

  api.post('/calendars', async (c) => {
    const body = (await c.req.json().catch(() => null)) as Json | null;
    if (!body || typeof body.summary !== 'string' || body.summary.trim() === '') {
      return apiError(c, 400, 'Missing title.', 'required');
    }
    const cal = state.addCalendar({ summary: body.summary });
    state.seq += 1;
    return c.json({ kind: 'calendar#calendar', etag: `"${state.seq}"`, id: cal.id, summary: cal.summary, timeZone: cal.timeZone });
  });

  api.delete('/calendars/:calendarId', (c) => {
    const cal = state.calendar(c.req.param('calendarId'));
    if (!cal) return notFound(c);
    if (cal.primary) return apiError(c, 400, 'Cannot delete primary calendar.', 'cannotDeletePrimaryCalendar');
    if (cal.accessRole !== 'owner') return apiError(c, 403, 'Forbidden', 'forbidden');
    cal.deleted = true;
    return c.body(null, 204);
  });

  api.get('/calendars/:calendarId/events', (c) => {
    const cal = state.calendar(c.req.param('calendarId'));
    if (!cal) return notFound(c);
    const q = c.req.query();
    const singleEvents = q.singleEvents === 'true';
    const showDeleted = q.showDeleted === 'true';
    const maxResults = Math.min(Math.max(Number(q.maxResults ?? 250) || 250, 1), 2500);
    let fromSeq = 0;
    let upto = state.seq;
    let offset = 0;
    if (q.pageToken) {
      const page = unb64<{ cal: string; from: number; upto: number; offset: number }>(q.pageToken);
      if (!page || page.cal !== cal.id) return apiError(c, 400, 'Invalid page token value.', 'invalid', { location: 'pageToken', locationType: 'parameter' });
      ({ from: fromSeq, upto, offset } = page);
    } else if (q.syncToken) {
      if (q.timeMin || q.timeMax || q.q || q.orderBy || q.updatedMin) {
        return apiError(c, 400, 'Invalid combination of parameters: syncToken cannot be used together with timeMin, timeMax, orderBy, q or updatedMin.', 'invalid');
      }
      const sync = unb64<{ cal: string; seq: number; epoch: number }>(q.syncToken);
      if (!sync || sync.cal !== cal.id) return apiError(c, 400, 'Invalid sync token value.', 'invalid', { location: 'syncToken', locationType: 'parameter' });
      if (sync.epoch !== state.tokenEpoch) {
        return apiError(c, 410, 'Sync token is no longer valid, a full sync is required.', 'fullSyncRequired');
      }
      fromSeq = sync.seq;
    }
    const incremental = fromSeq > 0 || !!q.syncToken;
    const timeMin = q.timeMin ? Date.parse(q.timeMin) : null;
    const timeMax = q.timeMax ? Date.parse(q.timeMax) : null;
    if ((q.timeMin && !Number.isFinite(timeMin)) || (q.timeMax && !Number.isFinite(timeMax))) {
      return apiError(c, 400, 'Bad Request', 'badRequest');
    }
    if (singleEvents && incremental) return apiError(c, 400, 'singleEvents is not supported with syncToken here.', 'invalid');
    const changes = [...cal.events.values()].filter((e) => e.seq > fromSeq && e.seq <= upto).sort((a, b) => a.seq - b.seq);
    let items: Json[] = [];
    for (const { resource } of changes) {
      const cancelled = resource.status === 'cancelled';
      if (incremental) {
        items.push(cancelled ? cancelledView(resource) : resource);
        continue;
      }
      // A full listing hides deleted events, but keeps cancelled instances of
      // recurring events when singleEvents and showDeleted are both false.
      if (cancelled && !showDeleted && !(resource.recurringEventId && !singleEvents)) continue;
      if (resource.recurrence && !cancelled) {
        if (singleEvents) {
          const from = timeMin ?? Date.parse((resource.start as EventTime).dateTime ?? `${(resource.start as EventTime).date}T00:00:00Z`);
          const to = timeMax ?? from + 366 * 86_400_000;
          for (const occ of occurrencesOf(cal, resource, from, Math.min(to, from + MAX_EXPANSION_MS))) {
            const id = `${resource.id as string}_${occ.suffix}`;
            if (!cal.events.has(id)) items.push(instanceOf(resource, occ));
          }
          continue;
        }
        if (timeMin !== null && occurrencesOf(cal, resource, timeMin, timeMin + MAX_EXPANSION_MS).length === 0) continue;
        items.push(resource);
        continue;
      }
      if (timeMin !== null && eventEndMs(resource) <= timeMin) continue;
      if (timeMax !== null && Date.parse((resource.start as EventTime).dateTime ?? `${(resource.start as EventTime).date}T00:00:00Z`) >= timeMax) continue;
      items.push(cancelled ? cancelledView(resource) : resource);
    }
    items = items.slice(offset);
    const more = items.length > maxResults;
    items = items.slice(0, maxResults);
    return c.json({
      kind: 'calendar#events',
      etag: `"${state.seq}"`,
      summary: cal.summary,
      updated: isoNow(),
      timeZone: cal.timeZone,
      accessRole: cal.accessRole,
      defaultReminders: [],
      ...(more
        ? { nextPageToken: b64({ cal: cal.id, from: fromSeq, upto, offset: offset + maxResults }) }
        : { nextSyncToken: b64({ cal: cal.id, seq: upto, epoch: state.tokenEpoch }) }),
      items,
    });
  });

  api.post('/calendars/:calendarId/events', async (c) => {
    const cal = state.calendar(c.req.param('calendarId'));
    if (!cal) return notFound(c);
    const refused = readOnly(c, cal);
    if (refused) return refused;
    const raw = (await c.req.json().catch(() => null)) as Json | null;
    if (!raw) return apiError(c, 400, 'Parse Error', 'parseError');
    // Null stands for "not set": it is not stored.
    const body = mergePatch({}, raw);
    const invalid = validateTimes(body);
    if (invalid) return apiError(c, 400, invalid.message, invalid.reason);
    const given = body.id;
    if (given !== undefined && !isEventId(given)) return apiError(c, 400, 'Invalid resource id value.', 'invalid');
    // Deleted events keep their ids: a cancelled one still holds it.
    if (given !== undefined && cal.events.has(given)) return apiError(c, 409, 'The requested identifier already exists.', 'duplicate');
    if (body.recurrence) {
      try {
        occurrencesOf(cal, body, 0, 1);
      } catch (error) {
        if (error instanceof RecurrenceError) return apiError(c, 400, 'Invalid recurrence rule.', 'invalid');
        throw error;
      }
    }
    return c.json(state.insert(cal, clean(body), given));
  });

  api.get('/calendars/:calendarId/events/:eventId', (c) => {
    const cal = state.calendar(c.req.param('calendarId'));
    const found = cal ? findEvent(cal, c.req.param('eventId')) : null;
    if (!found) return notFound(c);
    return c.json(found.stored?.resource ?? found.virtual!);
  });

  async function change(c: Context, mode: 'patch' | 'update') {
    const cal = state.calendar(c.req.param('calendarId')!);
    const id = c.req.param('eventId')!;
    const found = cal ? findEvent(cal, id) : null;
    if (!cal || !found) return notFound(c);
    const refused = readOnly(c, cal);
    if (refused) return refused;
    const body = (await c.req.json().catch(() => null)) as Json | null;
    if (!body) return apiError(c, 400, 'Parse Error', 'parseError');
    const current = found.stored?.resource ?? found.virtual!;
    if (current.status === 'cancelled') return apiError(c, 410, 'Resource has been deleted', 'deleted');
    const stale = staleEtag(c, current);
    if (stale) return stale;
    const keep = Object.fromEntries(Object.entries(current).filter(([k]) => IMMUTABLE.includes(k) || k === 'created' || k === 'creator' || k === 'organizer'));
    const next = mode === 'patch' ? mergePatch(current, clean(body)) : { ...keep, ...clean(body), status: 'confirmed' };
    const invalid = validateTimes(next);
    if (invalid) return apiError(c, 400, invalid.message, invalid.reason);
    if (next.recurrence && !next.recurringEventId) {
      try {
        occurrencesOf(cal, next, 0, 1);
      } catch (error) {
        if (error instanceof RecurrenceError) return apiError(c, 400, 'Invalid recurrence rule.', 'invalid');
        throw error;
      }
    }
    return c.json(state.touch(cal, id, next));
  }
  api.patch('/calendars/:calendarId/events/:eventId', (c) => change(c, 'patch'));
  api.put('/calendars/:calendarId/events/:eventId', (c) => change(c, 'update'));

  api.delete('/calendars/:calendarId/events/:eventId', (c) => {
    const cal = state.calendar(c.req.param('calendarId'));
    const id = c.req.param('eventId');
    const found = cal ? findEvent(cal, id) : null;
    if (!cal || !found) return notFound(c);
    const refused = readOnly(c, cal);
    if (refused) return refused;
    const current = found.stored?.resource ?? found.virtual!;
    if (current.status === 'cancelled') return apiError(c, 410, 'Resource has been deleted', 'deleted');
    const stale = staleEtag(c, current);
    if (stale) return stale;
    state.touch(cal, id, { ...current, status: 'cancelled' });
    if (current.recurrence) {
      for (const e of cal.events.values()) {
        if (e.resource.recurringEventId === id && e.resource.status !== 'cancelled') {
          state.touch(cal, e.resource.id as string, { ...e.resource, status: 'cancelled' });
        }
      }
    }
    return c.body(null, 204);
  });

  api.get('/calendars/:calendarId/events/:eventId/instances', (c) => {
    const cal = state.calendar(c.req.param('calendarId'));
    const master = cal?.events.get(c.req.param('eventId'));
    if (!cal || !master || master.resource.status === 'cancelled') return notFound(c);
    if (!master.resource.recurrence) return c.json({ kind: 'calendar#events', items: [master.resource] });
    const q = c.req.query();
    const startOf = master.resource.start as EventTime;
    const from = q.timeMin ? Date.parse(q.timeMin) : Date.parse(startOf.dateTime ?? `${startOf.date}T00:00:00Z`) - 1;
    const to = q.timeMax ? Date.parse(q.timeMax) : from + MAX_EXPANSION_MS;
    if (!Number.isFinite(from) || !Number.isFinite(to)) return apiError(c, 400, 'Bad Request', 'badRequest');
    const showDeleted = q.showDeleted === 'true';
    const maxResults = Math.min(Math.max(Number(q.maxResults ?? 250) || 250, 1), 2500);
    const offset = q.pageToken ? (unb64<{ offset: number }>(q.pageToken)?.offset ?? 0) : 0;
    const all: Json[] = [];
    const listed = new Set<string>();
    const wanted = q.originalStart ? (Date.parse(q.originalStart.length === 10 ? `${q.originalStart}T00:00:00Z` : q.originalStart)) : null;
    for (const occ of occurrencesOf(cal, master.resource, from, Math.min(to, from + MAX_EXPANSION_MS))) {
      if (wanted !== null && occ.startMs !== wanted) continue;
      const id = `${master.resource.id as string}_${occ.suffix}`;
      const exception = cal.events.get(id);
      listed.add(id);
      if (exception) {
        if (exception.resource.status !== 'cancelled' || showDeleted) all.push(exception.resource);
      } else all.push(instanceOf(master.resource, occ));
    }
    // Moved instances whose new time falls in the window but whose original did not.
    for (const e of wanted === null ? cal.events.values() : []) {
      const r = e.resource;
      if (r.recurringEventId !== master.resource.id || listed.has(r.id as string) || r.status === 'cancelled') continue;
      const s = Date.parse((r.start as EventTime).dateTime ?? `${(r.start as EventTime).date}T00:00:00Z`);
      if (s >= from && s < to) all.push(r);
    }
    const page = all.slice(offset, offset + maxResults);
    return c.json({
      kind: 'calendar#events',
      summary: cal.summary,
      timeZone: cal.timeZone,
      ...(offset + maxResults < all.length ? { nextPageToken: b64({ offset: offset + maxResults }) } : {}),
      items: page,
    });
  });

  return api;
}
