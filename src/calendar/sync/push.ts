/** Sending a block's change or deletion to its event, one push at a time per block. */
import type { Block, Calendar } from '../../domain/types';
import {
  decidePushAction,
  occurrenceKey,
  remindersFromPrefs,
  toGoogleEventInput,
  type GoogleEvent,
} from '../../rules/googleEvents';
import { isExpandableSeries } from '../../rules/recurrence';
import { setPushedSummary } from '../linkState';
import { keepWithoutCalendar, recordPush, takeGoogleCopy } from './blockLinks';
import { stampAfter, type GoogleSyncEnv, type PushedFields } from './env';
import { liveOwnEventId, makeOwnEvent } from './ownEvents';
import { confirmedReadOnly, refusedForGood, writeRefused } from './refusals';
import { blockById, liveBlocks, liveCalendar, patchBlock } from './rows';
import { untitledName } from './titles';
import { createTurns, type EventLink } from './turns';

async function pushOne(
  env: GoogleSyncEnv,
  block: Block,
  linked: (fields: PushedFields) => void,
  token: string,
  calendar: Calendar,
): Promise<EventLink | null> {
  const db = env.db();
  const googleCalendarId = calendar.googleCalendarId;
  const untitled = await untitledName(env, block);
  let target: string;
  let zone: string | null | undefined;
  if (block.seriesId) {
    const series = await blockById(db, block.seriesId);
    if (!series || !block.originalStart) return null;
    const seriesEventId = series.googleEventId ?? (series.calendarId === block.calendarId ? await liveOwnEventId(env, token, googleCalendarId, series.id) : null);
    if (!seriesEventId) return null;
    let instanceId = block.googleEventId ?? undefined;
    if (!instanceId) {
      const instances = await env.api.listInstances(token, googleCalendarId, seriesEventId, {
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
    let made: { eventId: string; sent: boolean };
    try {
      made = await makeOwnEvent(env, token, googleCalendarId, block, body, reminders);
    } catch (error) {
      if (!writeRefused(error) || !(await confirmedReadOnly(env, token, calendar))) throw error;
      await keepWithoutCalendar(env, block, calendar, linked);
      return null;
    }
    if (made.sent) await setPushedSummary(db, block.id, body.summary);
    const fields = await recordPush(env, block, made.eventId, made.sent);
    if (fields === 'gone') {
      // Deleted while Google made the event: left there, it would outlive its block. An event holding
      // a later version from another device is left to the pulls, which weigh it against the deletion.
      if (made.sent) await env.api.deleteEvent(token, googleCalendarId, made.eventId);
      return null;
    }
    if (fields) linked(fields);
    return { eventId: made.eventId, googleCalendarId };
  } else {
    target = block.googleEventId!;
  }
  const body = toGoogleEventInput(block, zone, untitled);
  let event: GoogleEvent;
  try {
    event = await env.api.updateEvent(token, googleCalendarId, target, body);
  } catch (error) {
    if (!(await refusedForGood(env, error, token, calendar))) throw error;
    // Left changed locally, the block would never follow Google again.
    console.warn('[google-calendar] change refused, taking Google\'s copy back', error);
    const copy = await takeGoogleCopy(env, block, token, googleCalendarId, target, false);
    if (copy) linked(copy);
    return { eventId: target, googleCalendarId };
  }
  await setPushedSummary(db, block.id, body.summary);
  const fields = await recordPush(env, block, event.id!, true);
  if (fields && fields !== 'gone') linked(fields);
  return { eventId: event.id!, googleCalendarId };
}

async function push(
  env: GoogleSyncEnv,
  given: Block,
  linked: (fields: PushedFields) => void,
  before: EventLink | null | undefined,
): Promise<EventLink | null> {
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
    const fields = { googleEventId: null, googleUpdatedAt: null, updatedAt: stampAfter(env, block.updatedAt) };
    await patchBlock(db, block.id, { ...fields, dirty: true });
    linked(fields);
    block = { ...block, ...fields };
  }
  const creating = !block.seriesId && !block.googleEventId;
  const link = await pushOne(env, block, linked, token, calendar);
  if (link && creating && block.isRecurring) {
    await env.flush();
    const exceptions = (await liveBlocks(db)).filter((b) => b.seriesId === block.id && !b.googleEventId);
    for (const exception of exceptions) {
      await pushOne(env, exception, () => undefined, token, calendar);
    }
  }
  return link ?? known;
}

async function pushDeletion(
  env: GoogleSyncEnv,
  block: Block,
  revived: (block: Block) => void,
  exceptions: readonly Block[],
  before: EventLink | null,
) {
  if (!env.connection.isConfigured()) return;
  if (block.isRecurring && (block.recurrenceRule ?? '').trim() !== '' && !isExpandableSeries(block)) return;
  // Deleted while its event was being made, the block had no event id in memory: the event made is the one to delete.
  const made = block.googleEventId ? null : before;
  if (!made && !block.calendarId) return;
  const token = await env.connection.getValidGoogleAccessToken();
  if (!token) return;
  const calendar = block.calendarId ? await liveCalendar(env.db(), block.calendarId) : null;
  const googleCalendarId = made?.googleCalendarId ?? calendar?.googleCalendarId;
  if (!googleCalendarId) return;
  // A block whose link never reached this device finds its event under its own ids.
  const eventId = block.googleEventId ?? made?.eventId ?? (await liveOwnEventId(env, token, googleCalendarId, block.id));
  if (!eventId) return;
  try {
    await env.api.deleteEvent(token, googleCalendarId, eventId);
  } catch (error) {
    const owner = calendar?.googleCalendarId === googleCalendarId ? calendar : null;
    if (!owner || !(await refusedForGood(env, error, token, owner))) throw error;
    console.warn('[google-calendar] deletion refused, taking Google\'s copy back', error);
    // A series comes back whole: the exceptions deleted with it are Google's instances.
    for (const b of [block, ...exceptions]) {
      const id = b === block ? eventId : b.googleEventId;
      const copy = id ? await takeGoogleCopy(env, b, token, googleCalendarId, id, true) : null;
      if (copy) revived(copy);
    }
  }
}

export function createPusher(env: GoogleSyncEnv) {
  const inTurn = createTurns();
  return {
    pushBlockToGoogle(block: Block, linked: (fields: PushedFields) => void): Promise<void> {
      return inTurn(block.id, async (before) => {
        try {
          return await push(env, block, linked, before);
        } catch (error) {
          console.error('[google-calendar] push failed', error);
          return before ?? null;
        }
      });
    },

    /**
     * Deletes the block's event; when Google refuses, the block comes back as
     * Google holds it and `revived` gets it, and so does each exception of a
     * series deleted with it.
     */
    pushBlockDeletedToGoogle(block: Block, revived: (block: Block) => void = () => undefined, exceptions: readonly Block[] = []): Promise<void> {
      return inTurn(block.id, async (before) => {
        try {
          await pushDeletion(env, block, revived, exceptions, before ?? null);
        } catch (error) {
          console.error('[google-calendar] delete push failed', error);
        }
        return null;
      });
    },
  };
}
