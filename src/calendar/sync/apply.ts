/**
 * A pull's writes to the blocks of one calendar: each goes to the database
 * at once and to the pull's own view of the live blocks, which later events
 * of the same listing see. Blocks are indexed by the event they are linked to.
 */
import { eq } from 'drizzle-orm';
import { blocks as blocksTable, tombstonePatch } from '../../db';
import type { Block, Calendar } from '../../domain/types';
import { uid } from '../../lib/ids';
import { changedLocally } from '../../rules/calendarRemoval';
import { importedBlockId, planDuplicateCleanup, type EventFields, type GoogleEvent } from '../../rules/googleEvents';
import { withExdate } from '../../rules/recurrence';
import { clockIso, type GoogleSyncEnv } from './env';
import { blockById, eventBlockFields, patchBlock } from './rows';
import { pulledTitle } from './titles';

export type PullApply = ReturnType<typeof createPullApply>;

export function createPullApply(env: GoogleSyncEnv, calendar: Calendar, live: readonly Block[]) {
  const db = env.db();
  const iso = () => clockIso(env);
  const byId = new Map(live.map((b) => [b.id, b]));
  const index = new Map<string, string>();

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

  return {
    blocks: () => [...byId.values()],
    get: (id: string) => byId.get(id),
    write,
    stamp,

    /** Drops duplicates among this calendar's linked blocks, then indexes the links; the number dropped. */
    async cleanDuplicates(): Promise<number> {
      const linkedHere = live.filter((b) => b.googleEventId && b.calendarId === calendar.id);
      const cleanup = planDuplicateCleanup(linkedHere);
      for (const id of cleanup.drop) await tombstone(id);
      for (const { from, to } of cleanup.repoint) {
        for (const exception of liveExceptions(from)) await write(exception.id, { seriesId: to, ...stamp(exception) });
      }
      for (const b of byId.values()) {
        if (b.googleEventId && (b.calendarId === calendar.id || !b.calendarId)) index.set(b.googleEventId, b.id);
      }
      return cleanup.drop.length;
    },

    indexed(eventId: string | null | undefined): Block | undefined {
      const id = eventId ? index.get(eventId) : undefined;
      return id ? byId.get(id) : undefined;
    },

    /**
     * A block whose maker's link has not reached this device, linked to the
     * event made for it. Only here: the row keeps its stamp and dirty mark.
     */
    async linkOwn(block: Block, eventId: string): Promise<Block | undefined> {
      await write(block.id, { googleEventId: eventId });
      index.set(eventId, block.id);
      return byId.get(block.id);
    },

    /** Google was sent this very version of the block: it is in step, whoever sent it. Only here, as for a link. */
    async markInStep(block: Block): Promise<Block | undefined> {
      await write(block.id, { googleUpdatedAt: block.updatedAt });
      return byId.get(block.id);
    },

    /** An instance's block taken into the series Google lists it under. */
    async moveToSeries(linked: Block, series: Block, key: string): Promise<Block | undefined> {
      await write(linked.id, { seriesId: series.id, originalStart: key, ...stamp(linked) });
      return byId.get(linked.id);
    },

    /** The series' own exception at that occurrence, linked to the instance's event. */
    async linkException(series: Block, key: string, eventId: string): Promise<Block | undefined> {
      const match = liveExceptions(series.id).find((b) => b.originalStart === key && !b.googleEventId);
      if (!match) return undefined;
      await write(match.id, { googleEventId: eventId, ...stamp(match) });
      index.set(eventId, match.id);
      return byId.get(match.id);
    },

    /** A block whose event is gone, with the exceptions of its series. */
    async dropLinked(target: Block, action: 'delete' | 'unlink') {
      const group = target.isRecurring ? [target, ...liveExceptions(target.id)] : [target];
      for (const b of group) {
        if (b.googleEventId) index.delete(b.googleEventId);
        if (action === 'unlink') await detach(b, false);
        else if (b !== target && changedLocally(b)) await detach(b, true);
        else await tombstone(b.id);
      }
    },

    /** A cancelled instance: its own block goes, and the series leaves the occurrence out. */
    async cancelOccurrence(eventId: string, linked: Block | undefined, series: Block | undefined, key: string | undefined) {
      if (linked) {
        index.delete(eventId);
        if (changedLocally(linked)) await detach(linked, false);
        else await tombstone(linked.id);
      }
      if (series && key) {
        const current = byId.get(series.id) ?? series;
        const rule = withExdate(current.recurrenceRule ?? '', key);
        if (rule !== current.recurrenceRule) await write(series.id, { recurrenceRule: rule, ...stamp(current) });
      }
    },

    /** A new block for an event no block is linked to; an instance's joins its series. */
    async importEvent(event: GoogleEvent & { id: string }, fields: EventFields, series: Block | undefined, key: string | undefined) {
      let id = importedBlockId(calendar.id, event.id);
      if (byId.has(id)) id = uid();
      const at = iso();
      const instance = event.recurringEventId ? series! : null;
      const row: Block = {
        id,
        ...eventBlockFields(fields, null),
        type: instance ? instance.type : 'free',
        taskId: instance ? (instance.taskId ?? null) : null,
        habitId: instance ? (instance.habitId ?? null) : null,
        seriesId: instance ? instance.id : null,
        originalStart: instance ? (key ?? null) : null,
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
    },

    /**
     * The linked block, in step, takes the event as Google holds it. An event
     * that holds nothing new (the echo of a push) changes nothing: a new
     * stamp would win over an edit made on another device meanwhile.
     */
    async follow(target: Block, fields: EventFields) {
      const taken: Partial<Block> = {
        ...eventBlockFields(fields, target.recurrenceRule),
        title: await pulledTitle(env, target, fields.title),
        calendarId: calendar.id,
      };
      const current = target as unknown as Record<string, unknown>;
      // A flag never set reads as off.
      const same = (key: string, value: unknown) => (typeof value === 'boolean' ? !!current[key] === value : (current[key] ?? null) === (value ?? null));
      if (Object.entries(taken).every(([key, value]) => same(key, value))) return;
      const at = iso();
      await write(target.id, { ...taken, googleUpdatedAt: at, updatedAt: at, dirty: true });
    },
  };
}
