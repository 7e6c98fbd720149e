/**
 * What a push writes back onto its block: the event it is linked to and the
 * stamps that put it in step, Google's copy after a refusal for good, or the
 * loss of a calendar Google will not take it in.
 */
import { and, eq } from 'drizzle-orm';
import { blocks as blocksTable } from '../../db';
import type { Block, Calendar } from '../../domain/types';
import { fromGoogleEvent } from '../../rules/googleEvents';
import { stampAfter, type GoogleSyncEnv, type PushedFields } from './env';
import { blockById, eventBlockFields, patchBlock } from './rows';
import { pulledTitle } from './titles';

/**
 * Links the block to its event on this device only: the row keeps its stamp
 * and its dirty mark, so the write never wins over another device's later
 * edit or deletion of the block. Other devices reach the event through the
 * block's own ids and find their link in their next pull. The block is in
 * step when Google was sent the version the row still holds; a row edited
 * meanwhile stays changed locally, its edit to be pushed next. "gone" when
 * the block was deleted meanwhile.
 */
export async function recordPush(env: GoogleSyncEnv, pushed: Block, eventId: string, sent: boolean): Promise<PushedFields | 'gone' | null> {
  const db = env.db();
  await env.flush();
  for (let attempt = 0; attempt < 3; attempt++) {
    const current = await blockById(db, pushed.id);
    if (!current || current.deletedAt) return 'gone';
    const fields = { googleEventId: eventId, googleUpdatedAt: sent ? inStepUpTo(current, pushed.updatedAt) : (current.googleUpdatedAt ?? null) };
    await db
      .update(blocksTable)
      .set(fields)
      .where(and(eq(blocksTable.id, pushed.id), eq(blocksTable.updatedAt, current.updatedAt)))
      .run();
    if ((await blockById(db, pushed.id))?.updatedAt === current.updatedAt) return fields;
  }
  return null;
}

/** The row's mark of the last version Google holds, moved up to the one just sent but never past the row's own. */
function inStepUpTo(row: Block, sent: string): string | null {
  const mark = row.googleUpdatedAt ?? null;
  if (sent > row.updatedAt) return mark;
  return mark !== null && mark > sent ? mark : sent;
}

/**
 * After Google refused a change or a deletion, the block takes the event as
 * Google holds it and is in step again; a deleted block comes back. Nothing
 * happens when the event is gone or the row moved on (deleted, or revived
 * elsewhere) meanwhile.
 */
export async function takeGoogleCopy(env: GoogleSyncEnv, block: Block, token: string, googleCalendarId: string, eventId: string, deleted: boolean) {
  const event = await env.api.getEvent(token, googleCalendarId, eventId);
  const fields = event.status === 'cancelled' ? null : fromGoogleEvent(event);
  if (!fields) return null;
  const db = env.db();
  await env.flush();
  const current = await blockById(db, block.id);
  if (!current || !!current.deletedAt !== deleted) return null;
  const at = stampAfter(env, current.updatedAt);
  const base = deleted ? block : current;
  const copy: Block = {
    ...base,
    ...eventBlockFields(fields, base.recurrenceRule),
    title: await pulledTitle(env, base, fields.title),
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

/**
 * A new block Google would not take because the account may only read its
 * calendar stays here without a calendar: kept there, it would show locked
 * like the calendar's own events and fail again at every change.
 */
export async function keepWithoutCalendar(env: GoogleSyncEnv, block: Block, calendar: Calendar, linked: (fields: PushedFields) => void) {
  const db = env.db();
  await env.flush();
  const current = await blockById(db, block.id);
  if (!current || current.deletedAt || current.calendarId !== calendar.id) return;
  const fields = { calendarId: null, updatedAt: stampAfter(env, current.updatedAt) };
  await patchBlock(db, block.id, { ...fields, dirty: true });
  linked(fields);
  env.insertRefused?.(calendar);
}
