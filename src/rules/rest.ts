/**
 * Rest blocks pay XP once they have passed, when they were planned ahead and
 * no work was finished during them; one payout per logical day.
 */
import type { Block, LedgerEntry, Task } from '../domain/types';
import { dayKeyOf, type Moment } from '../lib/dayKeys';
import { blockOverlaps, blocksOnDay } from './dayBlocks';

/** XP of an honoured rest block and of a recovery reward. */
export const REST_BLOCK_XP = 8;

/** How far back a passed rest block can still be paid. */
export const REST_LOOKBACK_MS = 604_800_000;

/** The ledger id of a logical day's one rest payout, so two devices pay it once between them. */
export function restPayoutId(dayKey: string): string {
  return `rest:${dayKey}`;
}

export interface HonoredRest {
  block: Block;
  dayKey: string;
}

export function honoredRestBlocks(
  blocks: readonly Block[],
  tasks: readonly Task[],
  ledger: readonly LedgerEntry[],
  now: Date,
  dayStartHour: number,
): HonoredRest[] {
  const nowMs = now.getTime();
  // The ledger and task lookups are built only once a block could be paid:
  // most loads have none, and the ledger is the largest list in memory.
  let seen: { paidBlocks: Set<string>; entryIds: Set<string>; completions: number[] } | null = null;
  const lookups = () =>
    (seen ??= {
      paidBlocks: new Set(ledger.filter((e) => e.sourceType === 'rest').map((e) => e.sourceId)),
      entryIds: new Set(ledger.map((e) => e.id)),
      completions: tasks.map((t) => (t.completedAt ? Date.parse(t.completedAt) : NaN)).filter((t) => !Number.isNaN(t)),
    });
  const daysPaid = new Set<string>();
  const honored: HonoredRest[] = [];

  for (const block of blocks) {
    if (block.type !== 'rest' || block.allDay) continue;
    const start = Date.parse(block.start);
    const end = Date.parse(block.end);
    if (!(end > start) || end > nowMs || nowMs - end > REST_LOOKBACK_MS) continue;
    const touched = Math.max(Date.parse(block.createdAt), Date.parse(block.updatedAt));
    if (!(touched <= start + (end - start) / 2)) continue;
    const { paidBlocks, entryIds, completions } = lookups();
    if (paidBlocks.has(block.id)) continue;
    const dayKey = dayKeyOf(block.start, dayStartHour);
    if (daysPaid.has(dayKey) || entryIds.has(restPayoutId(dayKey))) continue;
    if (completions.some((t) => t >= start && t < end)) continue;
    daysPaid.add(dayKey);
    honored.push({ block, dayKey });
  }
  return honored;
}

/** A rest block of that day overlaps the range; work placed there would cut into rest. */
export function hasRestConflict(
  start: Moment,
  end: Moment,
  blocks: readonly Block[],
  dayKey: string,
  dayStartHour: number,
): boolean {
  return blocksOnDay(blocks, dayKey, dayStartHour).some((b) => b.type === 'rest' && blockOverlaps(start, end, b.start, b.end));
}
