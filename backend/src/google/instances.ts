/** Instances of recurring events: their occurrences, and instances made from the master until one is stored. */
import { expandOccurrences, type EventTime } from './recurrence.js';
import type { Json, StoredCalendar, StoredEvent } from './state.js';

export function occurrencesOf(cal: StoredCalendar, master: Json, fromMs: number, toMs: number) {
  return expandOccurrences(
    master.start as EventTime,
    master.end as EventTime,
    (master.recurrence as string[] | undefined) ?? [],
    fromMs,
    toMs,
    cal.timeZone,
  );
}

export const MAX_EXPANSION_MS = 5 * 366 * 86_400_000;

/** An event or instance by id; instances not yet stored are made from their master. */
export function findEvent(cal: StoredCalendar, id: string): { stored?: StoredEvent; virtual?: Json } | null {
  const stored = cal.events.get(id);
  if (stored) return { stored };
  const cut = id.lastIndexOf('_');
  if (cut < 0) return null;
  const master = cal.events.get(id.slice(0, cut));
  if (!master || master.resource.status === 'cancelled' || !master.resource.recurrence) return null;
  const suffix = id.slice(cut + 1);
  const from = suffix.length === 8 ? Date.parse(`${suffix.slice(0, 4)}-${suffix.slice(4, 6)}-${suffix.slice(6, 8)}T00:00:00Z`) : Date.parse(
    `${suffix.slice(0, 4)}-${suffix.slice(4, 6)}-${suffix.slice(6, 8)}T${suffix.slice(9, 11)}:${suffix.slice(11, 13)}:${suffix.slice(13, 15)}Z`,
  );
  if (!Number.isFinite(from)) return null;
  const occurrence = occurrencesOf(cal, master.resource, from, from + 1).find((o) => o.suffix === suffix);
  return occurrence ? { virtual: instanceOf(master.resource, occurrence) } : null;
}

export function instanceOf(master: Json, occurrence: ReturnType<typeof occurrencesOf>[number]): Json {
  const rest = Object.fromEntries(Object.entries(master).filter(([k]) => k !== 'recurrence'));
  return {
    ...rest,
    id: `${master.id as string}_${occurrence.suffix}`,
    recurringEventId: master.id,
    originalStartTime: occurrence.start,
    start: occurrence.start,
    end: occurrence.end,
  };
}
