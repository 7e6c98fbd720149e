// Block series: a master's frame, its occurrences in a range, and a block list expanded for display.

import { DAY_MS, dayKeyOfDay, dayNumber, dayOfKey, isoOfMs } from './calendarDays';
import { type DateValue, dateValueKey, dateValueMs, parseDateValue } from './dateValues';
import { expandRuleDays } from './ruleExpansion';
import { type Recurrence, parseRecurrence } from './ruleParser';
import { blockRuleText } from './shorthand';
import { deviceZone, instantOfWallMs, wallMsAt } from './zones';

/** The fields of a schedule block that series expansion reads. */
export interface SeriesBlock {
  id: string;
  start: string;
  end: string;
  allDay?: boolean | null;
  isRecurring: boolean;
  recurrenceRule?: string | null;
  timeZone?: string | null;
  seriesId?: string | null;
  originalStart?: string | null;
}

export interface SeriesFrame {
  rec: Recurrence;
  allDay: boolean;
  /** "UTC" for an all-day series, else the block's zone (the device's when it has none). */
  tz: string;
  startMs: number;
  endMs: number;
  dtDay: number;
  startOf: (day: number) => number;
  untilMs?: number;
}

export interface Occurrence {
  start: string;
  end: string;
  originalStart: string;
}

const END_OF_DAY_MS = DAY_MS - 1000;

export function allDayKey(ms: number): string {
  return dayKeyOfDay(Math.floor(ms / DAY_MS));
}

export function allDayIso(dayKey: string): string {
  return `${dayKey}T00:00:00.000Z`;
}

export function allDaySpan(block: Pick<SeriesBlock, 'start' | 'end'>): { first: string; last: string } {
  const first = allDayKey(Date.parse(block.start));
  const last = allDayKey(Date.parse(block.end) - DAY_MS);
  return { first, last: last < first ? first : last };
}

export function isMaster(block: SeriesBlock): boolean {
  return block.isRecurring && (block.recurrenceRule ?? '').trim() !== '';
}

export function isSeriesRow(block: SeriesBlock, blocks: readonly SeriesBlock[]): boolean {
  if (isMaster(block)) return true;
  const seriesId = block.seriesId;
  return !!seriesId && blocks.some((b) => b.id === seriesId);
}

export function isExpandableSeries(block: SeriesBlock): boolean {
  return isMaster(block) && parseRecurrence(blockRuleText(block.recurrenceRule ?? '')).supported;
}

/** The zone a series is computed in. */
export function seriesZone(block: Pick<SeriesBlock, 'allDay' | 'timeZone'>): string {
  return block.allDay ? 'UTC' : block.timeZone || deviceZone();
}

/** Day number of an instant's wall date in a zone. */
export function wallDay(ms: number, zone: string): number {
  return Math.floor(wallMsAt(ms, zone) / DAY_MS);
}

/** A function giving, for a day number, the instant at the wall time of day that `ms` has in `zone`. */
export function dayStarts(ms: number, zone: string): (day: number) => number {
  const wall = wallMsAt(ms, zone);
  const timeOfDay = wall - Math.floor(wall / DAY_MS) * DAY_MS;
  return (day) => instantOfWallMs(day * DAY_MS + timeOfDay, zone);
}

export function seriesFrame(block: SeriesBlock): SeriesFrame | null {
  if (!isMaster(block)) return null;
  const startMs = Date.parse(block.start);
  const endMs = Date.parse(block.end);
  if (Number.isNaN(startMs) || Number.isNaN(endMs)) return null;
  const rec = parseRecurrence(blockRuleText(block.recurrenceRule ?? ''));
  const allDay = !!block.allDay;
  const tz = seriesZone(block);
  const dtDay = wallDay(startMs, tz);
  const startOf = dayStarts(startMs, tz);
  const frame: SeriesFrame = { rec, allDay, tz, startMs, endMs, dtDay, startOf };
  const until = rec.rrule?.until === undefined ? null : parseDateValue(rec.rrule.until);
  if (until) {
    if (until.time) frame.untilMs = dateValueMs(until, tz);
    else {
      const day = dayNumber(until.y, until.m, until.d);
      frame.untilMs = allDay ? startOf(day) : instantOfWallMs(day * DAY_MS + END_OF_DAY_MS, tz);
    }
  }
  return frame;
}

/** Day number and instant of an RDATE or listed value on a series. */
function placeValue(value: DateValue, frame: SeriesFrame): { day: number; ms: number } {
  if (value.time && !frame.allDay) {
    const ms = dateValueMs(value, frame.tz);
    return { day: wallDay(ms, frame.tz), ms };
  }
  const day = dayNumber(value.y, value.m, value.d);
  return { day, ms: frame.startOf(day) };
}

/** Day number of a value's date, or null when its fields name no real date. */
function realDay(value: DateValue): number | null {
  const day = dayNumber(value.y, value.m, value.d);
  return dayKeyOfDay(day) === dateValueKey(value) ? day : null;
}

export function seriesOccurrences(
  block: SeriesBlock,
  fromMs: number,
  toMs: number,
  overrides?: Iterable<string>,
): Occurrence[] | null {
  const frame = seriesFrame(block);
  if (!frame) return null;
  const { rec, allDay, tz, startOf } = frame;
  const spanDays = Math.max(1, wallDay(frame.endMs, tz) - frame.dtDay);
  const duration = Math.max(0, frame.endMs - frame.startMs);
  const lookBack = allDay ? (spanDays + 1) * DAY_MS : duration;

  const days: number[] = [];
  const instants: number[] = [];
  let sorted = true;
  const add = (day: number, ms: number): void => {
    if (instants.length > 0 && ms < (instants[instants.length - 1] as number)) sorted = false;
    days.push(day);
    instants.push(ms);
  };
  let extra: DateValue[];
  if (rec.supported) {
    if (rec.rrule) {
      for (const day of expandRuleDays(rec.rrule, frame, fromMs - lookBack, toMs)) add(day, startOf(day));
    } else {
      add(frame.dtDay, frame.startMs);
    }
    extra = rec.rdates;
  } else {
    if (!rec.instances) return null;
    extra = rec.instances.values;
  }
  for (const value of extra) {
    const placed = placeValue(value, frame);
    add(placed.day, placed.ms);
  }

  // Exclusions by identity: timed exclusions by instant, day keys by day (a date on a
  // timed series removes every occurrence on that wall date), other texts as written.
  const excludedMs = new Set<number>();
  const excludedDays = new Set<number>();
  const excludedTexts = new Set<string>();
  for (const id of overrides ?? []) {
    const day = dayOfKey(id);
    if (day !== null && dayKeyOfDay(day) === id) excludedDays.add(day);
    else excludedTexts.add(id);
  }
  for (const value of rec.exdates) {
    if (value.time && !allDay) excludedMs.add(dateValueMs(value, tz));
    else {
      const day = realDay(value);
      if (day !== null) excludedDays.add(day);
    }
  }

  let order: number[] | null = null;
  if (!sorted) order = instants.map((_, i) => i).sort((a, b) => (instants[a] as number) - (instants[b] as number));
  const out: Occurrence[] = [];
  let previous = Number.NaN;
  for (let k = 0; k < instants.length; k++) {
    const i = order ? (order[k] as number) : k;
    const ms = instants[i] as number;
    // Sorted by instant, a repeated identity is always next to its first.
    if (ms === previous) continue;
    previous = ms;
    const day = allDay ? Math.floor(ms / DAY_MS) : (days[i] as number);
    if (excludedMs.has(ms) || excludedDays.has(day)) continue;
    const identity = allDay ? dayKeyOfDay(day) : isoOfMs(ms);
    if (excludedTexts.size > 0 && excludedTexts.has(identity)) continue;
    const end = allDay ? startOf(day + spanDays) : ms + duration;
    if (ms < toMs && end > fromMs) {
      out.push({ start: allDay ? isoOfMs(ms) : identity, end: isoOfMs(end), originalStart: identity });
    }
  }
  return out;
}

/** The block list with each expandable master replaced by its occurrences in [fromMs, toMs). */
export function expandBlocks<B extends SeriesBlock>(blocks: readonly B[], fromMs: number, toMs: number): B[] {
  const masters = new Set<string>();
  const overrides = new Map<string, string[]>();
  for (const b of blocks) {
    if (b.isRecurring) masters.add(b.id);
    if (b.seriesId && b.originalStart) {
      const list = overrides.get(b.seriesId);
      if (list) list.push(b.originalStart);
      else overrides.set(b.seriesId, [b.originalStart]);
    }
  }
  const out: B[] = [];
  for (const b of blocks) {
    if (b.seriesId && !masters.has(b.seriesId)) {
      // An exception whose master is gone is shown as a one-off block.
      const copy = { ...b };
      delete copy.seriesId;
      delete copy.originalStart;
      out.push(copy);
      continue;
    }
    const occurrences = b.isRecurring ? seriesOccurrences(b, fromMs, toMs, overrides.get(b.id)) : null;
    if (occurrences) {
      // Object.assign: spreading in a loop this hot is several times slower.
      for (const o of occurrences) out.push(Object.assign({}, b, o));
    } else {
      out.push(b);
    }
  }
  return out;
}
