/**
 * How schedule blocks and Google Calendar events map onto each other, and
 * the decisions of both sync directions. No I/O: the push and pull code
 * calls these with what it read.
 */
import { sha256 } from '@noble/hashes/sha2.js';
import type { Block } from '../domain/types';
import { allDayIso, allDayKey, blockRuleText, DAY_MS, deviceZone, googleRecurrence, isExpandableSeries, seriesOccurrences } from './recurrence';
import { changedLocally, pristineImport } from './calendarRemoval';
import type { NotificationPrefs } from './notificationPrefs';
import { ownProperties } from './ownEvents';

export interface GoogleEventTime {
  date?: string | null;
  dateTime?: string | null;
  timeZone?: string | null;
}

export interface GoogleEvent {
  id?: string;
  status?: string;
  summary?: string | null;
  start?: GoogleEventTime;
  end?: GoogleEventTime;
  recurrence?: string[] | null;
  recurringEventId?: string | null;
  originalStartTime?: GoogleEventTime;
  updated?: string;
  etag?: string;
  extendedProperties?: { private?: Record<string, unknown> | null } | null;
}

export interface GoogleEventInput {
  /** An id the program chose; Google makes one when absent. */
  id?: string;
  summary: string;
  start: GoogleEventTime;
  end: GoogleEventTime;
  recurrence?: string[];
  reminders?: GoogleReminders;
  extendedProperties?: { private: Record<string, string> };
}

export interface GoogleReminders {
  useDefault: false;
  overrides: { method: 'popup'; minutes: number }[];
}

export type PushAction = 'skip' | 'update' | 'create';
export type PullAction = 'cancel-occurrence' | 'unlink' | 'delete' | 'skip' | 'update' | 'create';

/**
 * The id every device gives the block imported from one event: SHA-256 of
 * the calendar and event ids, cut to 16 bytes with the version-5 and
 * RFC 4122 variant bits, so that the encrypted sync merges the copies.
 */
export function importedBlockId(calendarId: string, eventId: string): string {
  const digest = sha256(new TextEncoder().encode(`velmarind-import\n${calendarId}\n${eventId}`));
  const bytes = digest.slice(0, 16);
  bytes[6] = (bytes[6]! & 0x0f) | 0x50;
  bytes[8] = (bytes[8]! & 0x3f) | 0x80;
  const hex = [...bytes].map((b) => b.toString(16).padStart(2, '0')).join('');
  return `${hex.slice(0, 8)}-${hex.slice(8, 12)}-${hex.slice(12, 16)}-${hex.slice(16, 20)}-${hex.slice(20)}`;
}

/** A series the engine cannot expand stays out of pushes (Google holds its truth). */
function unexpandableSeries(block: Block): boolean {
  return block.isRecurring && (block.recurrenceRule ?? '').trim() !== '' && !isExpandableSeries(block);
}

/** A timed block that ends when it starts, or before: Google holds no such event. */
function emptyTimedRange(block: Block): boolean {
  return !block.allDay && !(Date.parse(block.end) > Date.parse(block.start));
}

export function decidePushAction(block: Block): PushAction {
  if (unexpandableSeries(block) || emptyTimedRange(block)) return 'skip';
  if (block.googleEventId) {
    return block.googleUpdatedAt && block.updatedAt <= block.googleUpdatedAt ? 'skip' : 'update';
  }
  return 'create';
}

/**
 * The event body of a block. `untitled` names a block without a title as the
 * schedule shows it (its task's or habit's title, or the word for its kind).
 */
export function toGoogleEventInput(block: Block, timeZone?: string | null, untitled = ''): GoogleEventInput {
  const title = (block.title ?? '').trim();
  const input: GoogleEventInput = { summary: title || untitled, start: {}, end: {}, extendedProperties: ownProperties(block) };
  if (block.isRecurring && (block.recurrenceRule ?? '').trim() !== '') {
    // Shorthand ("daily", "weekdays") is this program's own: Google takes only rule lines.
    input.recurrence = googleRecurrence(blockRuleText(block.recurrenceRule!));
  }
  if (block.allDay) {
    const startMs = Date.parse(block.start);
    // The schedule shows an all-day block that ends on its first day as that one day; Google refuses it as empty.
    input.start = { date: allDayKey(startMs), dateTime: null };
    input.end = { date: allDayKey(Math.max(Date.parse(block.end), startMs + DAY_MS)), dateTime: null };
  } else {
    const zone = (block.isRecurring && block.timeZone) || timeZone || deviceZone();
    // The explicit nulls clear a former date when an update turns an all-day event into a timed one.
    input.start = { date: null, dateTime: block.start, timeZone: zone };
    input.end = { date: null, dateTime: block.end, timeZone: zone };
  }
  return input;
}

/** The event reminders for the task reminders the user chose; nothing leaves Google's defaults. */
export function remindersFromPrefs(prefs: NotificationPrefs | null): GoogleReminders | undefined {
  if (!prefs?.enabled) return undefined;
  const overrides: GoogleReminders['overrides'] = [];
  if (prefs.task.before) overrides.push({ method: 'popup', minutes: prefs.task.beforeMinutes });
  if (prefs.task.atStart) overrides.push({ method: 'popup', minutes: 0 });
  return overrides.length ? { useDefault: false, overrides } : undefined;
}

/** Roles under which Google refuses every write to a calendar's events. */
const READ_ONLY_ROLES: readonly unknown[] = ['reader', 'freeBusyReader', 'none'];

export const isReadOnlyAccessRole = (role: unknown): boolean => READ_ONLY_ROLES.includes(role);

export const isRecurringGoogleEvent = (event: GoogleEvent): boolean =>
  Array.isArray(event.recurrence) && event.recurrence.length > 0;

/** The identity of an occurrence: the UTC instant of a time, or the day of a date. */
export function occurrenceKey(time: GoogleEventTime | null | undefined): string | undefined {
  if (time?.dateTime) {
    const ms = Date.parse(time.dateTime);
    return Number.isFinite(ms) ? new Date(ms).toISOString() : undefined;
  }
  return time?.date ?? undefined;
}

export interface EventFields {
  start: string;
  end: string;
  title: string | null;
  allDay: boolean;
  isRecurring: boolean;
  recurrence?: string[];
  timeZone?: string;
  originalStart?: string;
}

export function fromGoogleEvent(event: GoogleEvent): EventFields | null {
  const allDay = !!event.start?.date && !event.start.dateTime;
  const startValue = allDay ? event.start?.date : event.start?.dateTime;
  const endValue = allDay ? (event.end?.date ?? undefined) : (event.end?.dateTime ?? undefined);
  if (!startValue || !endValue) return null;
  const startMs = Date.parse(allDay ? `${startValue}T00:00:00Z` : startValue);
  const endMs = Date.parse(allDay ? `${endValue}T00:00:00Z` : endValue);
  if (!Number.isFinite(startMs) || !Number.isFinite(endMs)) return null;
  const isRecurring = isRecurringGoogleEvent(event);
  const fields: EventFields = {
    start: allDay ? allDayIso(startValue) : new Date(startMs).toISOString(),
    end: allDay ? allDayIso(endValue) : new Date(endMs).toISOString(),
    title: event.summary ?? null,
    allDay,
    isRecurring,
  };
  if (isRecurring) fields.recurrence = [...event.recurrence!];
  if (isRecurring && !allDay && event.start?.timeZone) fields.timeZone = event.start.timeZone;
  const original = occurrenceKey(event.originalStartTime);
  if (original) fields.originalStart = original;
  return fields;
}

export function decidePullAction(event: GoogleEvent, linked: boolean, locallyChanged: boolean): PullAction {
  if (event.status === 'cancelled') {
    if (event.recurringEventId) return 'cancel-occurrence';
    if (!linked) return 'skip';
    return locallyChanged ? 'unlink' : 'delete';
  }
  if (!fromGoogleEvent(event)) return 'skip';
  if (!linked) return 'create';
  return locallyChanged ? 'skip' : 'update';
}

/** How far past the window's start a series is searched for an occurrence that a full listing must show. */
const SERIES_LOOK_AHEAD_MS = 400 * DAY_MS;

/**
 * Whether a full listing from `windowStartMs` shows that the block's event is
 * gone: the block is in step and was linked to that event before the listing
 * began (`linkedBefore`, block id to event id, read from the rows then, for a
 * link's stamp may come from another device's clock), and its event (or a
 * series occurrence) ends inside the window, a day of slack away from its edge
 * so that all-day dates in other zones never count. Exceptions follow their
 * series.
 */
export function goneFromFullListing(
  block: Block,
  listed: ReadonlySet<string>,
  linkedBefore: ReadonlyMap<string, string>,
  windowStartMs: number,
): boolean {
  if (!block.googleEventId || listed.has(block.googleEventId) || block.seriesId) return false;
  if (changedLocally(block) || linkedBefore.get(block.id) !== block.googleEventId) return false;
  const from = windowStartMs + DAY_MS;
  if (block.isRecurring && (block.recurrenceRule ?? '').trim() !== '') {
    return (seriesOccurrences(block, from, from + SERIES_LOOK_AHEAD_MS)?.length ?? 0) > 0;
  }
  return Date.parse(block.end) > from;
}

export interface DuplicateCleanup {
  drop: string[];
  repoint: { from: string; to: string }[];
}

/**
 * Blocks that share an event id: the program's own block wins over imports,
 * then the lower id. Later pristine imports are dropped and their exceptions
 * move to the kept series.
 */
export function planDuplicateCleanup(blocks: readonly Block[]): DuplicateCleanup {
  const groups = new Map<string, Block[]>();
  for (const b of blocks) {
    if (!b.googleEventId) continue;
    const group = groups.get(b.googleEventId) ?? [];
    group.push(b);
    groups.set(b.googleEventId, group);
  }
  const plan: DuplicateCleanup = { drop: [], repoint: [] };
  for (const group of groups.values()) {
    if (group.length < 2) continue;
    const sorted = [...group].sort((a, b) => {
      const imported = Number(!!a.importedFromGoogle) - Number(!!b.importedFromGoogle);
      if (imported !== 0) return imported;
      return a.id < b.id ? -1 : a.id > b.id ? 1 : 0;
    });
    const kept = sorted[0]!;
    for (const b of sorted.slice(1)) {
      if (!pristineImport(b)) continue;
      plan.drop.push(b.id);
      if (b.isRecurring) plan.repoint.push({ from: b.id, to: kept.id });
    }
  }
  return plan;
}

export { changedLocally };
