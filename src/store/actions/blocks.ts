/** Actions on schedule blocks: single and repeating blocks, and edits of one occurrence of a series. */
import {
  blocks as blocksTable,
  nullCleared,
  persistDelete,
  persistDeleteMany,
  persistInsert,
  persistInsertMany,
  persistPatch,
} from '../../db';
import type { Block, BlockType } from '../../domain/types';
import { nowIso, uid } from '../../lib/ids';
import {
  deviceZone,
  planOccurrenceDelete,
  planOccurrenceEdit,
  type OccurrencePatch,
  type OccurrencePlan,
  type OccurrenceRef,
  type OccurrenceScope,
} from '../../rules/recurrence';
import type { StoreAccess } from '../state';
import { fresh } from './common';
import { pushBlock, pushBlockDeleted } from './googlePush';

export interface BlockInput {
  start: string;
  end: string;
  type: BlockType;
  taskId?: string | null;
  habitId?: string | null;
  calendarId?: string | null;
  title?: string | null;
  isRecurring?: boolean;
  recurrenceRule?: string | null;
}

export type BlockChanges = Partial<Omit<Block, 'id' | 'createdAt'>>;

const sameCalendar = (a: string | null | undefined, b: string | null | undefined) => (a ?? null) === (b ?? null);

/**
 * The patch as it is stored: a calendar given as absent is cleared; any other
 * absent field is left as it was (in memory too, so memory and the row agree).
 */
function storedPatch(patch: BlockChanges): BlockChanges {
  const out: Record<string, unknown> = {};
  for (const [key, value] of Object.entries(patch)) {
    if (key === 'id' || key === 'createdAt') continue;
    if (value !== undefined) out[key] = value;
    else if (key === 'calendarId') out[key] = null;
  }
  return out as BlockChanges;
}

export function blockActions(store: StoreAccess) {
  /** Applies an occurrence plan: memory in one update, then writes, then Google. */
  function applyOccurrencePlan(plan: OccurrencePlan): void {
    if (plan.insert.length === 0 && plan.update.length === 0 && plan.remove.length === 0) return;
    const removed = new Set(plan.remove.map((b) => b.id));
    const patches = new Map(plan.update.map((u) => [u.id, u.patch]));
    const blocks: Block[] = [];
    const updated: Block[] = [];
    for (const b of store.get().blocks) {
      if (removed.has(b.id)) continue;
      const patch = patches.get(b.id);
      if (!patch) {
        blocks.push(b);
        continue;
      }
      const next = { ...b, ...patch };
      blocks.push(next);
      updated.push(next);
    }
    blocks.push(...plan.insert);
    store.set({ blocks });

    persistInsertMany(blocksTable, plan.insert);
    for (const { id, patch } of plan.update) persistPatch(blocksTable, id, nullCleared(blocksTable, { ...patch }));
    persistDeleteMany(blocksTable, [...removed]);

    for (const b of [...updated, ...plan.insert]) pushBlock(store, b);
    // Deleting a series' event deletes its exceptions' events with it.
    for (const b of plan.remove) {
      if (!b.seriesId || !removed.has(b.seriesId)) pushBlockDeleted(store, b, plan.remove.filter((x) => x.seriesId === b.id));
    }
  }

  return {
    addBlock(input: BlockInput): Block {
      const rule = input.recurrenceRule?.trim() ? input.recurrenceRule : null;
      const block: Block = {
        ...fresh(),
        start: input.start,
        end: input.end,
        type: input.type,
        taskId: input.taskId ?? null,
        habitId: input.habitId ?? null,
        calendarId: input.calendarId ?? null,
        title: input.title ?? null,
        isRecurring: rule ? true : (input.isRecurring ?? false),
        ...(rule ? { recurrenceRule: rule, timeZone: deviceZone() || null } : {}),
      };
      store.set({ blocks: [...store.get().blocks, block] });
      persistInsert(blocksTable, block);
      pushBlock(store, block);
      return block;
    },

    updateBlock(id: string, patch: BlockChanges): void {
      const blocks = store.get().blocks;
      const index = blocks.findIndex((b) => b.id === id);
      if (index < 0) return;
      const old = blocks[index]!;
      const changes = storedPatch(patch);
      if (Object.keys(changes).length === 0) return;
      if ('calendarId' in changes && !sameCalendar(changes.calendarId, old.calendarId) && (old.googleEventId || old.calendarId)) {
        // The event lives in the old calendar: remove it there; the push below creates it in the new one.
        // Without a link in memory the push still finds the event there under the block's own ids.
        pushBlockDeleted(store, old);
        changes.googleEventId = null;
        changes.googleUpdatedAt = null;
      }
      const updatedAt = nowIso();
      const next: Block = { ...old, ...changes, updatedAt };
      const list = [...blocks];
      list[index] = next;
      store.set({ blocks: list });
      persistPatch(blocksTable, id, { ...changes, updatedAt });
      pushBlock(store, next);
    },

    deleteBlock(id: string): void {
      const blocks = store.get().blocks;
      const block = blocks.find((b) => b.id === id);
      if (!block) return;
      store.set({ blocks: blocks.filter((b) => b.id !== id) });
      persistDelete(blocksTable, id);
      pushBlockDeleted(store, block);
    },

    editOccurrence(occurrence: OccurrenceRef, scope: OccurrenceScope, patch: OccurrencePatch): void {
      applyOccurrencePlan(planOccurrenceEdit(store.get().blocks, occurrence, scope, patch, nowIso(), uid));
    },

    deleteOccurrence(occurrence: OccurrenceRef, scope: OccurrenceScope): void {
      applyOccurrencePlan(planOccurrenceDelete(store.get().blocks, occurrence, scope, nowIso()));
    },
  };
}
