/**
 * Day keys ("YYYY-MM-DD") name logical days: a day starts at the day-start
 * hour, so late-night moments belong to the previous calendar date. Every
 * key computation goes through the local noon of its date, which keeps
 * daylight-saving changes from ever shifting a key.
 */

export const DAY_START_HOUR_DEFAULT = 4;

const DAY_MS = 86_400_000;
const HOUR_MS = 3_600_000;
const MINUTE_MS = 60_000;
const KEY_RE = /^(\d{4})-(\d{2})-(\d{2})$/;

export type Moment = Date | string | number;

export function toDate(moment: Moment): Date {
  return moment instanceof Date ? moment : new Date(moment);
}

function two(n: number): string {
  return n < 10 ? `0${n}` : String(n);
}

/** Local calendar date of a Date as a key (no day-start shift). */
export function calendarKeyOf(date: Date): string {
  const y = date.getFullYear();
  const year = y >= 0 && y < 1000 ? String(y).padStart(4, '0') : String(y);
  return `${year}-${two(date.getMonth() + 1)}-${two(date.getDate())}`;
}

/** A local Date on the given calendar date and time (years below 100 kept as such). */
export function localDate(year: number, monthIndex: number, day: number, hour = 0, minute = 0): Date {
  const d = new Date(2000, 0, 1, hour, minute, 0, 0);
  d.setFullYear(year, monthIndex, day);
  d.setHours(hour, minute, 0, 0);
  return d;
}

function keyParts(key: string): [number, number, number] {
  const [y, m, d] = key.split('-');
  const year = Number(y);
  const month = Number(m) || 1;
  const day = Number(d) || 1;
  return [year, month, day];
}

/** Day key of a moment; local hours before dayStartHour belong to the previous date. An invalid moment gives "". */
export function dayKeyOf(moment: Moment, dayStartHour: number = DAY_START_HOUR_DEFAULT): string {
  const date = toDate(moment);
  if (Number.isNaN(date.getTime())) return '';
  if (date.getHours() < dayStartHour) {
    return calendarKeyOf(localDate(date.getFullYear(), date.getMonth(), date.getDate() - 1, 12));
  }
  return calendarKeyOf(date);
}

export function todayKey(dayStartHour: number = DAY_START_HOUR_DEFAULT): string {
  return dayKeyOf(new Date(), dayStartHour);
}

/** Local 12:00 of the key's calendar date; a missing month or day counts as 1. */
export function dateFromKey(key: string): Date {
  const [y, m, d] = keyParts(key);
  return localDate(y, m - 1, d, 12);
}

export function daysInMonth(year: number, monthIndex: number): number {
  return localDate(year, monthIndex + 1, 0, 12).getDate();
}

/** The value when it is a "YYYY-MM-DD" text naming a real calendar date, else null. */
export function parseDayKey(value: unknown): string | null {
  if (typeof value !== 'string') return null;
  const match = KEY_RE.exec(value);
  if (!match) return null;
  const year = Number(match[1]);
  const month = Number(match[2]);
  const day = Number(match[3]);
  if (month < 1 || month > 12 || day < 1) return null;
  if (day > daysInMonth(year, month - 1)) return null;
  return value;
}

export function addDaysKey(key: string, n: number): string {
  const [y, m, d] = keyParts(key);
  return calendarKeyOf(localDate(y, m - 1, d + n, 12));
}

export function daysBetweenKeys(a: string, b: string): number {
  return Math.round((dateFromKey(b).getTime() - dateFromKey(a).getTime()) / DAY_MS) + 0;
}

/** A moment's local wall-clock fields read as if they were UTC ("wall ms"), milliseconds kept. */
export function wallMsOf(moment: Moment): number {
  const date = toDate(moment);
  const wall = new Date(0);
  wall.setUTCFullYear(date.getFullYear(), date.getMonth(), date.getDate());
  wall.setUTCHours(date.getHours(), date.getMinutes(), date.getSeconds(), date.getMilliseconds());
  return wall.getTime();
}

/** Day key of a wall time given as wall ms: hours before dayStartHour belong to the previous date. */
export function dayKeyOfWall(wall: number, dayStartHour: number = DAY_START_HOUR_DEFAULT): string {
  const day = Math.floor(wall / DAY_MS);
  const hour = Math.floor((wall - day * DAY_MS) / HOUR_MS);
  return keyOfDayNumber(hour < dayStartHour ? day - 1 : day);
}

/** The instant of a local wall time (as wall ms): a time the clocks skip lands after the gap, one that happens twice on its first pass. */
export function instantOfWall(wall: number): number {
  const [y, m, d] = civilOfDayNumber(Math.floor(wall / DAY_MS));
  const local = localDate(y, m - 1, d);
  local.setHours(0, 0, 0, wall - dayNumberOfYmd(y, m, d) * DAY_MS);
  return local.getTime();
}

/**
 * The instant of a local wall time (as wall ms), kept on the logical day that
 * wall time names. A skipped time lands after the gap; where that would
 * already be the next logical day, it lands before the gap instead (read with
 * the offset after the jump).
 */
export function instantOnDay(wall: number, dayStartHour: number = DAY_START_HOUR_DEFAULT): number {
  const at = instantOfWall(wall);
  const skipped = wallMsOf(at) - wall;
  if (skipped === 0 || Number.isNaN(at)) return at;
  return dayKeyOf(at, dayStartHour) === dayKeyOfWall(wall, dayStartHour) ? at : at - skipped;
}

/** A time of day on a logical day as wall ms: hours before dayStartHour are on the next date. */
export function logicalWall(key: string, hour: number, minute: number, dayStartHour: number = DAY_START_HOUR_DEFAULT): number {
  return (dayNumberOfKey(key) + (hour < dayStartHour ? 1 : 0)) * DAY_MS + hour * HOUR_MS + minute * MINUTE_MS;
}

/** Record stamp of a local time on a logical day: hours before dayStartHour fall on the next date. */
export function isoAt(key: string, hour: number, minute: number, dayStartHour: number = DAY_START_HOUR_DEFAULT): string {
  return new Date(instantOnDay(logicalWall(key, hour, minute, dayStartHour), dayStartHour)).toISOString();
}

/**
 * The last minute of a logical day: a minute before the next day starts, e.g.
 * 03:59 on the next date with the default start hour. Taken from the next
 * day's start, since on a spring-forward night 03:59 itself may not exist.
 */
export function endOfLogicalDay(key: string, dayStartHour: number = DAY_START_HOUR_DEFAULT): string {
  return new Date(Date.parse(isoAt(addDaysKey(key, 1), dayStartHour, 0, dayStartHour)) - MINUTE_MS).toISOString();
}

/**
 * A deadline stamped at the end of its logical day means "by the end of that
 * day". Stamps written as the day's last wall minute count too: on the night
 * the clocks go back that minute happens twice, and earlier versions kept the
 * first.
 */
export function isEndOfLogicalDay(stamp: string, dayStartHour: number = DAY_START_HOUR_DEFAULT): boolean {
  const key = dayKeyOf(stamp, dayStartHour);
  if (key === '') return false;
  if (stamp === endOfLogicalDay(key, dayStartHour)) return true;
  return stamp === new Date(stamp).toISOString() && isLastWallMinute(wallMsOf(stamp), dayStartHour);
}

/** Whether a wall time (as wall ms) is the start of the minute before the day-start hour. */
export function isLastWallMinute(wall: number, dayStartHour: number = DAY_START_HOUR_DEFAULT): boolean {
  return wall - Math.floor(wall / DAY_MS) * DAY_MS === (((dayStartHour + 23) % 24) * 60 + 59) * MINUTE_MS;
}

/** Monday 0 to Sunday 6. */
export function weekdayOfKey(key: string): number {
  return (dateFromKey(key).getDay() + 6) % 7;
}

export function weekStartKey(key: string): string {
  return addDaysKey(key, -weekdayOfKey(key));
}

export function isoWeekNumber(key: string): number {
  // The ISO week belongs to the year of its Thursday.
  const thursday = addDaysKey(key, 3 - weekdayOfKey(key));
  const jan1 = `${thursday.slice(0, 4)}-01-01`;
  return Math.floor(daysBetweenKeys(jan1, thursday) / 7) + 1;
}

/** 42 keys from the Monday on or before the first day of the key's month. */
export function monthGridKeys(key: string): string[] {
  const [y, m] = keyParts(key);
  const first = calendarKeyOf(localDate(y, m - 1, 1, 12));
  const start = weekStartKey(first);
  const keys: string[] = [];
  for (let i = 0; i < 42; i += 1) keys.push(addDaysKey(start, i));
  return keys;
}

/** n months later; the day is clamped to the target month's length. */
export function addMonthsKey(key: string, n: number): string {
  const [y, m, d] = keyParts(key);
  const total = y * 12 + (m - 1) + n;
  const year = Math.floor(total / 12);
  const monthIndex = total - year * 12;
  const day = Math.min(d, daysInMonth(year, monthIndex));
  return calendarKeyOf(localDate(year, monthIndex, day, 12));
}

/**
 * Calendar day numbers (days since 1970-01-01, by the proleptic Gregorian
 * calendar, no time zone involved) for walking long runs of days quickly.
 */
export function dayNumberOfKey(key: string): number {
  const [y, m, d] = keyParts(key);
  return dayNumberOfYmd(y, m, d);
}

/** Day number of a calendar date (month 1-12). */
export function dayNumberOfYmd(y0: number, m: number, d: number): number {
  const y = m <= 2 ? y0 - 1 : y0;
  const era = Math.floor(y / 400);
  const yoe = y - era * 400;
  const doy = Math.floor((153 * (m + (m > 2 ? -3 : 9)) + 2) / 5) + d - 1;
  const doe = yoe * 365 + Math.floor(yoe / 4) - Math.floor(yoe / 100) + doy;
  return era * 146_097 + doe - 719_468;
}

/** [year, month 1-12, day] of a calendar day number. */
export function civilOfDayNumber(n: number): [number, number, number] {
  const z = n + 719_468;
  const era = Math.floor(z / 146_097);
  const doe = z - era * 146_097;
  const yoe = Math.floor((doe - Math.floor(doe / 1460) + Math.floor(doe / 36_524) - Math.floor(doe / 146_096)) / 365);
  const doy = doe - (365 * yoe + Math.floor(yoe / 4) - Math.floor(yoe / 100));
  const mp = Math.floor((5 * doy + 2) / 153);
  const day = doy - Math.floor((153 * mp + 2) / 5) + 1;
  const month = mp < 10 ? mp + 3 : mp - 9;
  return [yoe + era * 400 + (month <= 2 ? 1 : 0), month, day];
}

export function keyOfDayNumber(n: number): string {
  const [y, m, d] = civilOfDayNumber(n);
  return `${String(y).padStart(4, '0')}-${two(m)}-${two(d)}`;
}

/** Monday 0 to Sunday 6 of a calendar day number (day 0 was a Thursday). */
export function weekdayOfDayNumber(n: number): number {
  return (((n + 3) % 7) + 7) % 7;
}
