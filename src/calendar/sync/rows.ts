/** The block and calendar rows the calendar sync reads and patches. */
import { eq, isNull } from 'drizzle-orm';
import { blocks as blocksTable, calendars as calendarsTable, type Db } from '../../db';
import type { Block, Calendar } from '../../domain/types';
import type { EventFields } from '../../rules/googleEvents';
import { mergeRecurrence } from '../../rules/recurrence';

export const asBlock = (row: unknown) => row as Block;

export async function liveCalendar(db: Db, id: string): Promise<Calendar | null> {
  const rows = await db.select().from(calendarsTable).where(eq(calendarsTable.id, id)).all();
  const row = rows[0];
  return row && !row.deletedAt ? (row as Calendar) : null;
}

export const liveCalendars = async (db: Db) =>
  (await db.select().from(calendarsTable).where(isNull(calendarsTable.deletedAt)).all()) as Calendar[];

export async function blockById(db: Db, id: string): Promise<Block | null> {
  const rows = await db.select().from(blocksTable).where(eq(blocksTable.id, id)).all();
  return rows[0] ? asBlock(rows[0]) : null;
}

export const liveBlocks = async (db: Db) => (await db.select().from(blocksTable).where(isNull(blocksTable.deletedAt)).all()).map(asBlock);

export const patchBlock = (db: Db, id: string, patch: Partial<Block>) =>
  db
    .update(blocksTable)
    .set(patch as Partial<typeof blocksTable.$inferInsert>)
    .where(eq(blocksTable.id, id))
    .run();

/** What a block takes from its event; a recurring one keeps its local exclusions. */
export const eventBlockFields = (fields: EventFields, currentRule: string | null | undefined) => ({
  start: fields.start,
  end: fields.end,
  title: fields.title,
  allDay: fields.allDay,
  isRecurring: fields.isRecurring,
  timeZone: fields.timeZone ?? null,
  recurrenceRule: fields.recurrence ? mergeRecurrence(fields.recurrence, currentRule) : null,
});
