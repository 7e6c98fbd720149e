// Block series: a master's frame, its occurrences in a range, and a block list expanded for display.

import { DAY_MS, dayKeyOfDay, dayNumber, isDayKey } from './calendarDays';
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

/** Occurrence identity: the UTC day key for an all-day series, else the ISO instant. */
function identityOf(ms: number, allDay: boolean): string {
  return allDay ? allDayKey(ms) : new Date(ms).toISOString();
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

  const excluded = new Set<string>(overrides);
  for (const value of rec.exdates) {
    excluded.add(value.time && !allDay ? new Date(dateValueMs(value, tz)).toISOString() : dateValueKey(value));
  }
  const checkDayKey = !allDay && [...excluded].some(isDayKey);

  let order = instants.map((_, i) => i);
  if (!sorted) order = order.sort((a, b) => (instants[a] as number) - (instants[b] as number));
  const emitted = new Set<string>();
  const out: Occurrence[] = [];
  for (const i of order) {
    const day = days[i] as number;
    const ms = instants[i] as number;
    const identity = identityOf(ms, allDay);
    if (emitted.has(identity) || excluded.has(identity)) continue;
    if (checkDayKey && excluded.has(dayKeyOfDay(day))) continue;
    emitted.add(identity);
    const end = allDay ? startOf(day + spanDays) : ms + duration;
    if (ms < toMs && end > fromMs) {
      out.push({ start: new Date(ms).toISOString(), end: new Date(end).toISOString(), originalStart: identity });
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
      for (const o of occurrences) out.push({ ...b, start: o.start, end: o.end, originalStart: o.originalStart });
    } else {
      out.push(b);
    }
  }
  return out;
}
