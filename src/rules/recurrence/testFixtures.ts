// Builders shared by this folder's tests.

import type { Block } from '../../domain/types';
import { block } from '../../testing/records';
import type { OccurrencePlan } from './occurrencePlans';
import { seriesOccurrences } from './series';

export { block };

export function series(
  rule: string,
  start: string,
  end: string,
  timeZone: string | null,
  extra: Partial<Block> = {},
): Block {
  return block({ start, end, type: 'free', title: 'Block', isRecurring: true, recurrenceRule: rule, timeZone, ...extra });
}

export function allDaySeries(rule: string, firstDay: string, days = 1, extra: Partial<Block> = {}): Block {
  const start = Date.parse(`${firstDay}T00:00:00.000Z`);
  return block({
    start: new Date(start).toISOString(),
    end: new Date(start + days * 86_400_000).toISOString(),
    type: 'free',
    title: 'Block',
    isRecurring: true,
    allDay: true,
    recurrenceRule: rule,
    ...extra,
  });
}

export function ms(iso: string): number {
  return Date.parse(iso);
}

/** Starts of a master's occurrences in [from, to), or null when it cannot be expanded. */
export function startsOf(b: Block, from: string, to: string, overrides?: string[]): string[] | null {
  return seriesOccurrences(b, ms(from), ms(to), overrides)?.map((o) => o.start) ?? null;
}

/** Applies a plan the way the store does: removals, then patches, then inserts appended. */
export function applyPlan(blocks: readonly Block[], plan: OccurrencePlan): Block[] {
  const removed = new Set(plan.remove.map((b) => b.id));
  const kept = blocks
    .filter((b) => !removed.has(b.id))
    .map((b) => plan.update.filter((u) => u.id === b.id).reduce<Block>((acc, u) => ({ ...acc, ...u.patch }), b));
  return [...kept, ...plan.insert];
}
