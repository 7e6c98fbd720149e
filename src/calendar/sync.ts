/**
 * Two-way sync of schedule blocks with Google Calendar: pushes of local
 * changes as the store makes them, and pulls of Google's changes per
 * calendar with incremental sync tokens. A pull writes straight to the
 * database; the store reloads afterwards.
 */
import { and, eq, isNotNull, isNull } from 'drizzle-orm';
import { blocks as blocksTable, calendars as calendarsTable, habits as habitsTable, tasks as tasksTable, tombstonePatch, type Db } from '../db';
import type { Block, Calendar } from '../domain/types';
import { nowIso, uid } from '../lib/ids';
import { changedLocally } from '../rules/calendarRemoval';
import {
  decidePullAction,
  decidePushAction,
  fromGoogleEvent,
  goneFromFullListing,
  importedBlockId,
  isReadOnlyAccessRole,
  occurrenceKey,
  planDuplicateCleanup,
  remindersFromPrefs,
  toGoogleEventInput,
  type EventFields,
  type GoogleEvent,
} from '../rules/googleEvents';
import type { NotificationPrefs } from '../rules/notificationPrefs';
import { isExpandableSeries, mergeRecurrence, needsInstances, withExdate, withInstances } from '../rules/recurrence';
import type { CalendarApi } from './api';
import { EVERY_BLOCK_LABELS, type UntitledLabels } from './blockLabels';
import type { GoogleConnection } from './connection';
import { GoogleApiError, GoogleSyncTokenInvalidError } from './errors';
import {
  forgetRemovedCalendars,
  forgetUnlinkedPushedSummaries,
  getPullCursor,
  getPushedSummary,
  setCalendarAccessRole,
  setPullCursor,
  setPushedSummary,
} from './linkState';

export const FULL_PULL_WINDOW_MS = 2_592_000_000;
export const INSTANCE_WINDOW_AHEAD_MS = 31_536_000_000;
export const INSTANCE_REFRESH_HORIZON_MS = 15_552_000_000;
export const CALENDAR_CHECK_EVERY = 50;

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

/** What a push writes back onto the block: the event link and its stamps, or Google's copy after a refused change. */
type PushedFields = Partial<Block> & { updatedAt: string };

/** The event a push left a block linked to, and the Google calendar it lives in. */
interface EventLink {
  eventId: string;
  googleCalendarId: string;
}

const asBlock = (row: unknown) => row as Block;

/** What a block takes from its event; a recurring one keeps its local exclusions. */
const eventBlockFields = (fields: EventFields, currentRule: string | null | undefined) => ({
  start: fields.start,
  end: fields.end,
  title: fields.title,
  allDay: fields.allDay,
  isRecurring: fields.isRecurring,
  timeZone: fields.timeZone ?? null,
  recurrenceRule: fields.recurrence ? mergeRecurrence(fields.recurrence, currentRule) : null,
});

export function createGoogleSync(env: GoogleSyncEnv) {
  const now = () => env.now?.() ?? Date.now();
  const iso = () => new Date(now()).toISOString();

  async function liveCalendar(db: Db, id: string): Promise<Calendar | null> {
    const rows = await db.select().from(calendarsTable).where(eq(calendarsTable.id, id)).all();
    const row = rows[0];
    return row && !row.deletedAt ? (row as Calendar) : null;
  }

  async function blockById(db: Db, id: string): Promise<Block | null> {
    const rows = await db.select().from(blocksTable).where(eq(blocksTable.id, id)).all();
    return rows[0] ? asBlock(rows[0]) : null;
  }

  const liveBlocks = async (db: Db) => (await db.select().from(blocksTable).where(isNull(blocksTable.deletedAt)).all()).map(asBlock);

  const patchBlock = (db: Db, id: string, patch: Partial<Block>) =>
    db
      .update(blocksTable)
      .set(patch as Partial<typeof blocksTable.$inferInsert>)
      .where(eq(blocksTable.id, id))
      .run();

  const textOf = (value: unknown) => (typeof value === 'string' ? value.trim() : '');

  /** The title of the task or habit an untitled block shows, if it has one. */
  async function linkedTitle(db: Db, block: Block): Promise<string | null> {
    if (block.taskId) {
      const [task] = await db.select({ title: tasksTable.title }).from(tasksTable).where(eq(tasksTable.id, block.taskId)).all();
      if (textOf(task?.title)) return textOf(task!.title);
    }
    if (block.habitId) {
      const [habit] = await db.select({ title: habitsTable.title }).from(habitsTable).where(eq(habitsTable.id, block.habitId)).all();
      if (textOf(habit?.title)) return textOf(habit!.title);
    }
    return null;
  }

  const kindWord = (block: Block, labels: UntitledLabels) => (block.type === 'rest' ? labels.rest : labels.busy);

  /** What the schedule shows for a block without a title: its task's or habit's title, else the word for its kind. */
  async function untitledName(db: Db, block: Block): Promise<string> {
    return (await linkedTitle(db, block)) ?? kindWord(block, env.blockLabels());
  }

  /**
   * The title a pulled event gives a block. For an untitled block, a summary
   * that is a name a push derived stays out of it: the one this device sent
   * last, the word for its kind in any language (another device may read
   * another), or its task's or habit's title.
   */
  async function pulledTitle(db: Db, block: Block, summary: string | null): Promise<string | null | undefined> {
    if (textOf(block.title) || summary === null) return summary;
    const derived = new Set([kindWord(block, env.blockLabels()), ...EVERY_BLOCK_LABELS.map((labels) => kindWord(block, labels))]);
    const linked = await linkedTitle(db, block);
    if (linked) derived.add(linked);
    const sent = await getPushedSummary(db, block.id);
    if (sent) derived.add(sent.trim());
    return derived.has(summary.trim()) ? block.title : summary;
  }

  // --- push ---

  /** Google refused the write, and not for a limit on use: maybe for want of access. */
  const writeRefused = (error: unknown): error is GoogleApiError => error instanceof GoogleApiError && error.status === 403 && !error.isRateLimit;

  /**
   * Whether Google will never take a change or deletion it refused: the event
   * is another organiser's, or the account may only read the calendar. Any
   * other refusal leaves the local change to be pushed again.
   */
  async function refusedForGood(error: unknown, token: string, calendar: Calendar): Promise<boolean> {
    if (!writeRefused(error)) return false;
    return error.reason === 'forbiddenForNonOrganizer' || (await confirmedReadOnly(token, calendar));
  }

  /**
   * One push at a time per block. A push or deletion that comes while an
   * earlier one of the same block is on its way waits for it and is handed
   * the event that one left, so an edit or a deletion made while the event
   * is being created acts on that event instead of making a second one or
   * leaving it behind. The work never raises and every request times out,
   * so a failed push releases the next one.
   */
  const turns = new Map<string, Promise<EventLink | null>>();
  function inTurn(id: string, work: (before: EventLink | null | undefined) => Promise<EventLink | null>): Promise<void> {
    const earlier = turns.get(id);
    const turn = (earlier ? earlier.then(work) : work(undefined)).catch(() => null);
    turns.set(id, turn);
    return turn.then(() => {
      if (turns.get(id) === turn) turns.delete(id);
    });
  }

  /** Whether Google lists the calendar as one the account may only read; the role is recorded for the interface. */
  async function confirmedReadOnly(token: string, calendar: Calendar): Promise<boolean> {
    const entry = await env.api.getGoogleCalendarListEntry(token, calendar.googleCalendarId).catch(() => null);
    if (typeof entry?.accessRole !== 'string') return false;
    await setCalendarAccessRole(env.db(), calendar.id, entry.accessRole);
    return isReadOnlyAccessRole(entry.accessRole);
  }

  /**
   * A new block Google would not take because the account may only read its
   * calendar stays here without a calendar: kept there, it would show locked
   * like the calendar's own events and fail again at every change.
   */
  async function keepWithoutCalendar(block: Block, calendar: Calendar, linked: (fields: PushedFields) => void) {
    const db = env.db();
    await env.flush();
    const current = await blockById(db, block.id);
    if (!current || current.deletedAt || current.calendarId !== calendar.id) return;
    const fields = { calendarId: null, updatedAt: stampAfter(current.updatedAt) };
    await patchBlock(db, block.id, { ...fields, dirty: true });
    linked(fields);
    env.insertRefused?.(calendar);
  }

  async function pushOne(block: Block, linked: (fields: PushedFields) => void, token: string, calendar: Calendar): Promise<EventLink | null> {
    const db = env.db();
    const googleCalendarId = calendar.googleCalendarId;
    const untitled = await untitledName(db, block);
    let target: string;
    let zone: string | null | undefined;
    if (block.seriesId) {
      const series = await blockById(db, block.seriesId);
      if (!series?.googleEventId || !block.originalStart) return null;
      let instanceId = block.googleEventId ?? undefined;
      if (!instanceId) {
        const instances = await env.api.listInstances(token, googleCalendarId, series.googleEventId, {
          originalStart: block.originalStart,
        });
        instanceId = instances.find((i) => occurrenceKey(i.originalStartTime) === block.originalStart)?.id;
      }
      if (!instanceId) return null;
      target = instanceId;
      zone = series.timeZone;
    } else if (decidePushAction(block) === 'create') {
      const body = toGoogleEventInput(block, undefined, untitled);
      const reminders = block.allDay ? undefined : remindersFromPrefs(env.notificationPrefs());
      let event: GoogleEvent;
      try {
        event = await env.api.insertEvent(token, googleCalendarId, reminders ? { ...body, reminders } : body);
      } catch (error) {
        if (!writeRefused(error) || !(await confirmedReadOnly(token, calendar))) throw error;
        await keepWithoutCalendar(block, calendar, linked);
        return null;
      }
      await setPushedSummary(db, block.id, body.summary);
      const fields = await recordPush(db, block, event.id!);
      if (fields === 'gone') {
        // Deleted while Google made the event: left there, a full pull would bring the block back.
        await env.api.deleteEvent(token, googleCalendarId, event.id!);
        return null;
      }
      if (fields) linked(fields);
      return { eventId: event.id!, googleCalendarId };
    } else {
      target = block.googleEventId!;
    }
    const body = toGoogleEventInput(block, zone, untitled);
    let event: GoogleEvent;
    try {
      event = await env.api.updateEvent(token, googleCalendarId, target, body);
    } catch (error) {
      if (!(await refusedForGood(error, token, calendar))) throw error;
      // Left changed locally, the block would never follow Google again.
      console.warn('[google-calendar] change refused, taking Google\'s copy back', error);
      const copy = await takeGoogleCopy(block, token, googleCalendarId, target, false);
      if (copy) linked(copy);
      return { eventId: target, googleCalendarId };
    }
    await setPushedSummary(db, block.id, body.summary);
    const fields = await recordPush(db, block, event.id!);
    if (fields && fields !== 'gone') linked(fields);
    return { eventId: event.id!, googleCalendarId };
  }

  /** A later stamp than the row's own (an unreadable one counts as none), so that the other devices take the write. */
  const stampAfter = (updatedAt: string) => new Date(Math.max(now(), (Date.parse(updatedAt) || 0) + 1)).toISOString();

  /**
   * Writes the event id as a change of its own: a new `updatedAt` and dirty,
   * so that it reaches the other devices even when a sync already took the
   * row before Google answered. The block is in step again unless it was
   * edited while the push ran; then its edit stays to be pushed. "gone" when
   * the block was deleted meanwhile.
   */
  async function recordPush(db: Db, pushed: Block, eventId: string): Promise<PushedFields | 'gone' | null> {
    await env.flush();
    for (let attempt = 0; attempt < 3; attempt++) {
      const current = await blockById(db, pushed.id);
      if (!current || current.deletedAt) return 'gone';
      const at = stampAfter(current.updatedAt);
      const inStep = current.updatedAt === pushed.updatedAt;
      const fields = { googleEventId: eventId, googleUpdatedAt: inStep ? at : pushed.updatedAt, updatedAt: at };
      await db
        .update(blocksTable)
        .set({ ...fields, dirty: true })
        .where(and(eq(blocksTable.id, pushed.id), eq(blocksTable.updatedAt, current.updatedAt)))
        .run();
      if ((await blockById(db, pushed.id))?.updatedAt === at) return fields;
    }
    return null;
  }

  /**
   * After Google refused a change or a deletion, the block takes the event as
   * Google holds it and is in step again; a deleted block comes back. Nothing
   * happens when the event is gone or the row moved on (deleted, or revived
   * elsewhere) meanwhile.
   */
  async function takeGoogleCopy(block: Block, token: string, googleCalendarId: string, eventId: string, deleted: boolean) {
    const event = await env.api.getEvent(token, googleCalendarId, eventId);
    const fields = event.status === 'cancelled' ? null : fromGoogleEvent(event);
    if (!fields) return null;
    const db = env.db();
    await env.flush();
    const current = await blockById(db, block.id);
    if (!current || !!current.deletedAt !== deleted) return null;
    const at = stampAfter(current.updatedAt);
    const copy: Block = {
      ...(deleted ? block : current),
      ...eventBlockFields(fields, (deleted ? block : current).recurrenceRule),
      title: await pulledTitle(db, deleted ? block : current, fields.title),
      googleEventId: eventId,
      googleUpdatedAt: at,
      updatedAt: at,
      deletedAt: null,
      dirty: true,
    };
    const { id: _id, createdAt: _created, ...patch } = copy;
    await patchBlock(db, block.id, patch);
    return copy;
  }

  async function push(given: Block, linked: (fields: PushedFields) => void, before: EventLink | null | undefined): Promise<EventLink | null> {
    const known = before ?? null;
    if (!env.connection.isConfigured()) return known;
    const db = env.db();
    let block = given;
    if (before !== undefined) {
      // Memory may have missed what the earlier push linked; the row holds it, with every edit made meanwhile.
      await env.flush();
      const current = await blockById(db, given.id);
      if (!current || current.deletedAt) return known;
      block = current;
    }
    if (!block.calendarId || decidePushAction(block) === 'skip') return known;
    const token = await env.connection.getValidGoogleAccessToken();
    if (!token) return known;
    const calendar = await liveCalendar(db, block.calendarId);
    if (!calendar?.googleCalendarId) return known;
    if (before && block.googleEventId === before.eventId && before.googleCalendarId !== calendar.googleCalendarId) {
      // Moved to another calendar while its event was being made in the old one.
      await env.api.deleteEvent(token, before.googleCalendarId, before.eventId);
      const fields = { googleEventId: null, googleUpdatedAt: null, updatedAt: stampAfter(block.updatedAt) };
      await patchBlock(db, block.id, { ...fields, dirty: true });
      linked(fields);
      block = { ...block, ...fields };
    }
    const creating = !block.seriesId && !block.googleEventId;
    const link = await pushOne(block, linked, token, calendar);
    if (link && creating && block.isRecurring) {
      await env.flush();
      const exceptions = (await liveBlocks(db)).filter((b) => b.seriesId === block.id && !b.googleEventId);
      for (const exception of exceptions) {
        await pushOne(exception, () => undefined, token, calendar);
      }
    }
    return link ?? known;
  }

  function pushBlockToGoogle(block: Block, linked: (fields: PushedFields) => void): Promise<void> {
    return inTurn(block.id, async (before) => {
      try {
        return await push(block, linked, before);
      } catch (error) {
        console.error('[google-calendar] push failed', error);
        return before ?? null;
      }
    });
  }

  async function pushDeletion(block: Block, revived: (block: Block) => void, exceptions: readonly Block[], before: EventLink | null) {
    if (!env.connection.isConfigured()) return;
    if (block.isRecurring && (block.recurrenceRule ?? '').trim() !== '' && !isExpandableSeries(block)) return;
    // Deleted while its event was being made, the block had no event id in memory: the event made is the one to delete.
    const made = block.googleEventId ? null : before;
    const eventId = block.googleEventId ?? made?.eventId;
    if (!eventId || (!made && !block.calendarId)) return;
    const token = await env.connection.getValidGoogleAccessToken();
    if (!token) return;
    const calendar = block.calendarId ? await liveCalendar(env.db(), block.calendarId) : null;
    const googleCalendarId = made?.googleCalendarId ?? calendar?.googleCalendarId;
    if (!googleCalendarId) return;
    try {
      await env.api.deleteEvent(token, googleCalendarId, eventId);
    } catch (error) {
      const owner = calendar?.googleCalendarId === googleCalendarId ? calendar : null;
      if (!owner || !(await refusedForGood(error, token, owner))) throw error;
      console.warn('[google-calendar] deletion refused, taking Google\'s copy back', error);
      // A series comes back whole: the exceptions deleted with it are Google's instances.
      for (const b of [block, ...exceptions]) {
        const id = b === block ? eventId : b.googleEventId;
        const copy = id ? await takeGoogleCopy(b, token, googleCalendarId, id, true) : null;
        if (copy) revived(copy);
      }
    }
  }

  /**
   * Deletes the block's event; when Google refuses, the block comes back as
   * Google holds it and `revived` gets it, and so does each exception of a
   * series deleted with it.
   */
  function pushBlockDeletedToGoogle(block: Block, revived: (block: Block) => void = () => undefined, exceptions: readonly Block[] = []): Promise<void> {
    return inTurn(block.id, async (before) => {
      try {
        await pushDeletion(block, revived, exceptions, before ?? null);
      } catch (error) {
        console.error('[google-calendar] delete push failed', error);
      }
      return null;
    });
  }

  // --- pull ---

  async function listAll(token: string, googleCalendarId: string, syncToken: string | undefined) {
    const events: GoogleEvent[] = [];
    let nextSyncToken: string | undefined;
    let accessRole: string | undefined;
    let pageToken: string | undefined;
    const windowStart = now() - FULL_PULL_WINDOW_MS;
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

  async function pullCalendar(token: string, calendar: Calendar): Promise<number> {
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
      listed = await listAll(token, calendar.googleCalendarId, syncToken);
    } catch (error) {
      if (!(error instanceof GoogleSyncTokenInvalidError) || !syncToken) throw error;
      listed = await listAll(token, calendar.googleCalendarId, undefined);
    }
    if (!(await liveCalendar(db, calendar.id))) return 0;
    if (listed.accessRole) await setCalendarAccessRole(db, calendar.id, listed.accessRole);

    const all = await liveBlocks(db);
    const byId = new Map(all.map((b) => [b.id, b]));
    const write = async (id: string, patch: Partial<Block>) => {
      const current = byId.get(id);
      if (current) byId.set(id, { ...current, ...patch });
      await patchBlock(db, id, patch);
    };
    const stamp = (b: Block): Partial<Block> => {
      const at = iso();
      return changedLocally(b) ? { updatedAt: at, dirty: true } : { updatedAt: at, googleUpdatedAt: at, dirty: true };
    };
    const tombstone = async (id: string) => {
      byId.delete(id);
      await db.update(blocksTable).set(tombstonePatch(blocksTable, iso())).where(eq(blocksTable.id, id)).run();
    };
    const detach = async (b: Block, clearSeries: boolean) =>
      write(b.id, {
        googleEventId: null,
        googleUpdatedAt: null,
        calendarId: null,
        ...(clearSeries ? { seriesId: null, originalStart: null } : {}),
        updatedAt: iso(),
        dirty: true,
      });
    const liveExceptions = (seriesId: string) => [...byId.values()].filter((b) => b.seriesId === seriesId);
    /** A block whose event is gone, with the exceptions of its series. */
    const dropLinked = async (target: Block, action: 'delete' | 'unlink') => {
      const group = target.isRecurring ? [target, ...liveExceptions(target.id)] : [target];
      for (const b of group) {
        if (b.googleEventId) index.delete(b.googleEventId);
        if (action === 'unlink') await detach(b, false);
        else if (b !== target && changedLocally(b)) await detach(b, true);
        else await tombstone(b.id);
      }
    };

    // Duplicates among this calendar's linked blocks.
    const linkedHere = all.filter((b) => b.googleEventId && b.calendarId === calendar.id);
    const cleanup = planDuplicateCleanup(linkedHere);
    for (const id of cleanup.drop) await tombstone(id);
    for (const { from, to } of cleanup.repoint) {
      for (const exception of liveExceptions(from)) await write(exception.id, { seriesId: to, ...stamp(exception) });
    }
    const index = new Map<string, string>();
    for (const b of byId.values()) {
      if (b.googleEventId && (b.calendarId === calendar.id || !b.calendarId)) index.set(b.googleEventId, b.id);
    }
    const indexed = (eventId: string | null | undefined) => {
      const id = eventId ? index.get(eventId) : undefined;
      return id ? byId.get(id) : undefined;
    };

    const ordered = [...listed.events.filter((e) => !e.recurringEventId), ...listed.events.filter((e) => e.recurringEventId)];
    let handled = 0;
    for (const event of ordered) {
      if (handled > 0 && (handled + 1) % CALENDAR_CHECK_EVERY === 0 && !(await liveCalendar(db, calendar.id))) {
        return handled + cleanup.drop.length;
      }
      handled += 1;
      if (!event.id) continue;
      let linked = indexed(event.id);
      const series = event.recurringEventId ? indexed(event.recurringEventId) : undefined;
      const key = occurrenceKey(event.originalStartTime);
      const seriesRecurring = !!series && series.isRecurring && (series.recurrenceRule ?? '').trim() !== '';
      if (series && seriesRecurring && key) {
        if (linked && linked.seriesId !== series.id) {
          await write(linked.id, { seriesId: series.id, originalStart: key, ...stamp(linked) });
          linked = byId.get(linked.id);
        } else if (!linked) {
          const match = liveExceptions(series.id).find((b) => b.originalStart === key && !b.googleEventId);
          if (match) {
            await write(match.id, { googleEventId: event.id, ...stamp(match) });
            index.set(event.id, match.id);
            linked = byId.get(match.id);
          }
        }
      }
      const action = decidePullAction(event, !!linked, !!linked && changedLocally(linked));
      if (action === 'skip') continue;
      if (action === 'delete' || action === 'unlink') {
        await dropLinked(linked!, action);
        continue;
      }
      if (action === 'cancel-occurrence') {
        if (linked) {
          index.delete(event.id);
          if (changedLocally(linked)) await detach(linked, false);
          else await tombstone(linked.id);
        }
        if (series && seriesRecurring && key) {
          const current = byId.get(series.id) ?? series;
          const rule = withExdate(current.recurrenceRule ?? '', key);
          if (rule !== current.recurrenceRule) await write(series.id, { recurrenceRule: rule, ...stamp(current) });
        }
        continue;
      }
      const fields = fromGoogleEvent(event)!;
      if (action === 'create') {
        if (event.recurringEventId && !(series && seriesRecurring)) continue;
        let id = importedBlockId(calendar.id, event.id);
        if (byId.has(id)) id = uid();
        const at = iso();
        const row: Block = {
          id,
          ...eventBlockFields(fields, null),
          type: event.recurringEventId ? series!.type : 'free',
          taskId: event.recurringEventId ? (series!.taskId ?? null) : null,
          habitId: event.recurringEventId ? (series!.habitId ?? null) : null,
          seriesId: event.recurringEventId ? series!.id : null,
          originalStart: event.recurringEventId ? (key ?? null) : null,
          xpAwardedFor: null,
          googleEventId: event.id,
          googleUpdatedAt: at,
          createdAt: at,
          updatedAt: at,
          calendarId: calendar.id,
          importedFromGoogle: true,
          deletedAt: null,
          syncedAt: null,
          dirty: true,
          userId: null,
        } as Block;
        const existing = await blockById(db, id);
        if (existing) {
          const { id: _id, createdAt: _created, ...rest } = row;
          await patchBlock(db, id, rest);
        } else {
          await db.insert(blocksTable).values(row as typeof blocksTable.$inferInsert).run();
        }
        byId.set(id, existing ? { ...row, createdAt: existing.createdAt } : row);
        index.set(event.id, id);
        continue;
      }
      // update
      const target = linked!;
      const at = iso();
      await write(target.id, {
        ...eventBlockFields(fields, target.recurrenceRule),
        title: await pulledTitle(db, target, fields.title),
        calendarId: calendar.id,
        googleUpdatedAt: at,
        updatedAt: at,
        dirty: true,
      });
    }

    let gone = 0;
    if (listed.full) {
      const ids = new Set(listed.events.map((e) => e.id).filter((id): id is string => !!id));
      const unlisted = [...byId.values()].filter(
        (b) => b.calendarId === calendar.id && goneFromFullListing(b, ids, linkedBefore, listed.full!.windowStart),
      );
      for (const b of unlisted) {
        if (!byId.has(b.id)) continue;
        await dropLinked(byId.get(b.id)!, 'delete');
        gone += 1;
      }
    }

    const refreshed = await refreshInstances(token, calendar, [...byId.values()], write, stamp);
    if (await liveCalendar(db, calendar.id)) {
      await setPullCursor(db, calendar.id, { syncToken: listed.nextSyncToken ?? '', version: 2 });
    }
    return listed.events.length + refreshed + cleanup.drop.length + gone;
  }

  async function refreshInstances(
    token: string,
    calendar: Calendar,
    blocks: Block[],
    write: (id: string, patch: Partial<Block>) => Promise<void>,
    stamp: (b: Block) => Partial<Block>,
  ): Promise<number> {
    let refreshed = 0;
    const horizon = now() + INSTANCE_REFRESH_HORIZON_MS;
    for (const block of blocks) {
      if (block.calendarId !== calendar.id || !block.googleEventId || !needsInstances(block, horizon)) continue;
      const windowEnd = now() + INSTANCE_WINDOW_AHEAD_MS;
      try {
        const instances = await env.api.listInstances(token, calendar.googleCalendarId, block.googleEventId, {
          timeMin: new Date(now() - FULL_PULL_WINDOW_MS).toISOString(),
          timeMax: new Date(windowEnd).toISOString(),
        });
        const keys = instances
          .filter((i) => i.status !== 'cancelled')
          .map((i) => occurrenceKey(i.originalStartTime) ?? occurrenceKey(i.start))
          .filter((k): k is string => !!k);
        await write(block.id, { recurrenceRule: withInstances(block.recurrenceRule ?? '', keys, windowEnd), ...stamp(block) });
        refreshed += 1;
      } catch (error) {
        console.error('[google-calendar] instances fetch failed for', block.googleEventId, error);
      }
    }
    return refreshed;
  }

  async function pullGoogleCalendarEvents(): Promise<number> {
    if (!env.connection.isConfigured()) return 0;
    const token = await env.connection.getValidGoogleAccessToken();
    if (!token) return 0;
    const db = env.db();
    await forgetRemovedCalendars(db);
    await forgetUnlinkedPushedSummaries(db);
    const calendars = (await db.select().from(calendarsTable).where(isNull(calendarsTable.deletedAt)).all()) as Calendar[];
    let total = 0;
    const failed: string[] = [];
    for (const calendar of calendars) {
      try {
        total += await pullCalendar(token, calendar);
      } catch (error) {
        if (error instanceof GoogleApiError && (error.status === 404 || error.status === 410)) continue;
        console.error('[google-calendar] pull failed for', calendar.googleCalendarId, error);
        failed.push(calendar.name);
      }
    }
    if (failed.length) throw new Error(`Google Calendar pull failed for: ${failed.join(', ')}`);
    return total;
  }

  return { pushBlockToGoogle, pushBlockDeletedToGoogle, pullGoogleCalendarEvents };
}

export type GoogleSync = ReturnType<typeof createGoogleSync>;
