// Builders shared by this folder's tests.

import type { OccurrencePlan, PlanBlock } from './occurrencePlans';
import { seriesOccurrences } from './series';

export interface TestBlock extends PlanBlock {
  createdAt: string;
  updatedAt: string;
  googleEventId?: string | null;
  xpAwardedFor?: string | null;
}

let counter = 0;

export function block(fields: Partial<TestBlock> & { start: string; end: string }): TestBlock {
  counter += 1;
  return {
    id: `b${counter}`,
    type: 'free',
    title: 'Block',
    isRecurring: false,
    createdAt: '2025-01-01T00:00:00.000Z',
    updatedAt: '2025-01-01T00:00:00.000Z',
    ...fields,
  };
}

export function series(
  rule: string,
  start: string,
  end: string,
  timeZone: string | null,
  extra: Partial<TestBlock> = {},
): TestBlock {
  return block({ start, end, isRecurring: true, recurrenceRule: rule, timeZone, ...extra });
}

export function allDaySeries(rule: string, firstDay: string, days = 1, extra: Partial<TestBlock> = {}): TestBlock {
  const start = Date.parse(`${firstDay}T00:00:00.000Z`);
  return block({
    start: new Date(start).toISOString(),
    end: new Date(start + days * 86_400_000).toISOString(),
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
export function startsOf(b: TestBlock, from: string, to: string, overrides?: string[]): string[] | null {
  return seriesOccurrences(b, ms(from), ms(to), overrides)?.map((o) => o.start) ?? null;
}

/** Applies a plan the way the store does: removals, then patches, then inserts appended. */
export function applyPlan(blocks: readonly TestBlock[], plan: OccurrencePlan<TestBlock>): TestBlock[] {
  const removed = new Set(plan.remove.map((b) => b.id));
  const kept = blocks
    .filter((b) => !removed.has(b.id))
    .map((b) => {
      const patches = plan.update.filter((u) => u.id === b.id).map((u) => u.patch);
      return patches.reduce<TestBlock>((acc, p) => ({ ...acc, ...p }), b);
    });
  return [...kept, ...plan.insert.map((n) => ({ ...n, type: n.type }) as TestBlock)];
}
