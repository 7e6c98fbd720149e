/**
 * What happens to the blocks of a calendar the user removes: untouched
 * imports from Google go with it, everything the user made or changed stays
 * as plain local blocks.
 */
import type { Block } from '../domain/types';

/** Edited since it last matched its Google event (stamps compare as text). */
export function changedLocally(block: Pick<Block, 'updatedAt' | 'googleUpdatedAt'>): boolean {
  return !block.googleUpdatedAt || block.googleUpdatedAt < block.updatedAt;
}

/** An imported block nobody has touched or used: nothing would be lost by dropping it. */
export function pristineImport(block: Block): boolean {
  return (
    !!block.importedFromGoogle &&
    !changedLocally(block) &&
    block.type === 'free' &&
    !block.taskId &&
    !block.habitId &&
    !block.xpAwardedFor
  );
}

export type BlockDetachPatch = Pick<Block, 'calendarId' | 'importedFromGoogle' | 'updatedAt'> &
  Partial<Pick<Block, 'seriesId' | 'originalStart' | 'googleUpdatedAt'>>;

export interface CalendarRemovalPlan {
  drop: string[];
  keep: { id: string; patch: BlockDetachPatch }[];
}

export function planCalendarRemoval(blocks: readonly Block[], calendarId: string, now: string): CalendarRemovalPlan {
  const droppedSeries = new Set<string>();
  for (const b of blocks) {
    if (b.calendarId === calendarId && !b.seriesId && pristineImport(b)) droppedSeries.add(b.id);
  }
  const plan: CalendarRemovalPlan = { drop: [], keep: [] };
  for (const b of blocks) {
    const ofDroppedSeries = !!b.seriesId && droppedSeries.has(b.seriesId);
    if (droppedSeries.has(b.id) || (ofDroppedSeries && pristineImport(b))) {
      plan.drop.push(b.id);
      continue;
    }
    if (b.calendarId !== calendarId && !ofDroppedSeries) continue;
    const patch: BlockDetachPatch = { calendarId: undefined, importedFromGoogle: undefined, updatedAt: now };
    if (ofDroppedSeries) {
      patch.seriesId = undefined;
      patch.originalStart = undefined;
    }
    if (!changedLocally(b)) patch.googleUpdatedAt = now;
    plan.keep.push({ id: b.id, patch });
  }
  return plan;
}
