// Date values of rule lines: YYYYMMDD, YYYYMMDDTHHMMSS (floating or under a TZID) and YYYYMMDDTHHMMSSZ.

import { DAY_MS, dateOfDay, dayNumber } from './calendarDays';
import { instantOfWallMs } from './zones';

export interface DateValue {
  y: number;
  m: number;
  d: number;
  time?: { h: number; mi: number; s: number };
  utc: boolean;
  tzid?: string;
}

const DATE_VALUE = /^(\d{4})(\d{2})(\d{2})(?:T(\d{2})(\d{2})(\d{2})(Z?))?$/;

export function parseDateValue(text: string, tzid?: string): DateValue | null {
  const m = DATE_VALUE.exec(text.trim());
  if (!m) return null;
  const value: DateValue = { y: Number(m[1]), m: Number(m[2]), d: Number(m[3]), utc: m[7] === 'Z' };
  if (m[4] !== undefined) value.time = { h: Number(m[4]), mi: Number(m[5]), s: Number(m[6]) };
  if (!value.utc && tzid) value.tzid = tzid;
  return value;
}

/** A comma-separated list of date values; one bad item spoils the list. */
export function parseDateList(text: string, tzid?: string): DateValue[] | null {
  const values: DateValue[] = [];
  for (const item of text.split(',')) {
    const value = parseDateValue(item, tzid);
    if (!value) return null;
    values.push(value);
  }
  return values;
}

/** Wall ms of a value (its fields read as UTC); a date alone is its midnight. */
export function dateValueWallMs(value: DateValue): number {
  const t = value.time;
  const tod = t ? t.h * 3_600_000 + t.mi * 60_000 + t.s * 1000 : 0;
  return dayNumber(value.y, value.m, value.d) * DAY_MS + tod;
}

/** Instant of a value: "Z" values are UTC, others wall time in their TZID, else in `zone`. */
export function dateValueMs(value: DateValue, zone?: string | null): number {
  const wall = dateValueWallMs(value);
  return value.utc ? wall : instantOfWallMs(wall, value.tzid ?? zone);
}

export function dateValueKey(value: DateValue): string {
  return `${String(value.y).padStart(4, '0')}-${String(value.m).padStart(2, '0')}-${String(value.d).padStart(2, '0')}`;
}

/** An instant as YYYYMMDDTHHMMSSZ; empty for an invalid instant. */
export function formatUtc(ms: number): string {
  if (!Number.isFinite(ms)) return '';
  return new Date(ms).toISOString().replace(/\.\d{3}/, '').replace(/[-:]/g, '');
}

/** A day key as YYYYMMDD. */
export function formatDate(dayKey: string): string {
  return dayKey.replace(/-/g, '');
}

/** A day number as YYYYMMDD. */
export function formatDay(day: number): string {
  const { y, m, d } = dateOfDay(day);
  return `${String(y).padStart(4, '0')}${String(m).padStart(2, '0')}${String(d).padStart(2, '0')}`;
}
