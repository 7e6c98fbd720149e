// Day numbers: whole days since 1970-01-01 on the proleptic Gregorian calendar, in UTC.
// All calendar arithmetic of the engine goes through them, never through Date objects.

import { civilOfDayNumber, dayNumberOfYmd, keyOfDayNumber, weekdayOfDayNumber } from '../../lib/dayKeys';

export const DAY_MS = 86_400_000;

export interface CalendarDate {
  y: number;
  m: number;
  d: number;
}

/** Day number of a date; a month outside 1-12 or a day past the month's end rolls over like Date.UTC. */
export function dayNumber(y: number, m: number, d: number): number {
  const m0 = m - 1;
  return dayNumberOfYmd(y + Math.floor(m0 / 12), (((m0 % 12) + 12) % 12) + 1, d);
}

export function dateOfDay(day: number): CalendarDate {
  const [y, m, d] = civilOfDayNumber(day);
  return { y, m, d };
}

/** Weekday index of a day number, 0 = Monday ... 6 = Sunday. */
export const weekdayOfDay = weekdayOfDayNumber;

export function daysInMonth(y: number, m: number): number {
  return dayNumber(y, m + 1, 1) - dayNumber(y, m, 1);
}

function pad(n: number, width: number): string {
  return String(n).padStart(width, '0');
}

/** "YYYY-MM-DD" of a day number. */
export const dayKeyOfDay = keyOfDayNumber;

const DAY_KEY = /^(\d{4})-(\d{2})-(\d{2})$/;

export function isDayKey(text: string): boolean {
  return DAY_KEY.test(text);
}

/** Day number of a "YYYY-MM-DD" text, or null. */
export function dayOfKey(key: string): number | null {
  const m = DAY_KEY.exec(key);
  return m ? dayNumber(Number(m[1]), Number(m[2]), Number(m[3])) : null;
}

function two(n: number): string {
  return n < 10 ? `0${n}` : String(n);
}

/** ISO 8601 text of an instant, as Date#toISOString gives it, without building a Date. */
export function isoOfMs(ms: number): string {
  const day = Math.floor(ms / DAY_MS);
  const { y, m, d } = dateOfDay(day);
  if (!(y >= 0 && y <= 9999)) return new Date(ms).toISOString();
  const rest = ms - day * DAY_MS;
  const milli = rest % 1000;
  return `${pad(y, 4)}-${two(m)}-${two(d)}T${two(Math.floor(rest / 3_600_000))}:${two(Math.floor(rest / 60_000) % 60)}:${two(
    Math.floor(rest / 1000) % 60,
  )}.${milli < 10 ? `00${milli}` : milli < 100 ? `0${milli}` : milli}Z`;
}
