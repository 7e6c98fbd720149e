/** Google's rules for an event body: its times, how a patch merges, what a client may not set, how a deletion is listed. */
import type { EventTime } from './recurrence.js';
import type { Json } from './state.js';

export function validateTimes(body: Json): { message: string; reason: string } | null {
  const start = body.start as EventTime | undefined;
  const end = body.end as EventTime | undefined;
  if (!start || (!start.date && !start.dateTime)) return { message: 'Missing start time.', reason: 'required' };
  if (!end || (!end.date && !end.dateTime)) return { message: 'Missing end time.', reason: 'required' };
  // A time is a date or a date-time, never both (a patch must clear the other with null).
  if ((start.date && start.dateTime) || (end.date && end.dateTime)) return { message: 'Bad Request', reason: 'badRequest' };
  const startMs = Date.parse(start.dateTime ?? `${start.date}T00:00:00Z`);
  const endMs = Date.parse(end.dateTime ?? `${end.date}T00:00:00Z`);
  if (!Number.isFinite(startMs) || !Number.isFinite(endMs)) return { message: 'Bad Request', reason: 'badRequest' };
  if (!!start.date !== !!end.date && !(start.dateTime && end.dateTime)) {
    return { message: 'Bad Request', reason: 'badRequest' };
  }
  if (endMs <= startMs) return { message: 'The specified time range is empty.', reason: 'timeRangeEmpty' };
  return null;
}

/** Merges a patch the way Google does: nested objects merge, null clears, arrays replace. */
export function mergePatch(target: Json, patch: Json): Json {
  const out: Json = { ...target };
  for (const [key, value] of Object.entries(patch)) {
    const inner = out[key];
    if (value === null) delete out[key];
    else if (typeof value === 'object' && !Array.isArray(value)) {
      out[key] = mergePatch(typeof inner === 'object' && inner !== null && !Array.isArray(inner) ? (inner as Json) : {}, value as Json);
    } else out[key] = value;
  }
  return out;
}

/** An event id a client may choose: base32hex digits in lower case, 5 to 1024 of them. */
export const isEventId = (id: unknown): id is string => typeof id === 'string' && /^[0-9a-v]{5,1024}$/.test(id);

export const IMMUTABLE = ['id', 'kind', 'etag', 'created', 'updated', 'iCalUID', 'htmlLink', 'recurringEventId', 'originalStartTime'];
export const clean = (body: Json) => Object.fromEntries(Object.entries(body).filter(([k]) => !IMMUTABLE.includes(k)));

/** What an incremental listing shows of a deleted event. */
export function cancelledView(resource: Json): Json {
  return {
    kind: 'calendar#event',
    etag: resource.etag,
    id: resource.id,
    status: 'cancelled',
    ...(resource.recurringEventId ? { recurringEventId: resource.recurringEventId, originalStartTime: resource.originalStartTime } : {}),
  };
}

export function eventEndMs(resource: Json): number {
  const end = resource.end as EventTime | undefined;
  return Date.parse(end?.dateTime ?? `${end?.date ?? ''}T00:00:00Z`);
}
