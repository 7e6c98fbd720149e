/**
 * Recurring tasks: "daily", "weekdays", a list of weekday names, or
 * "monthly:" with a day 1-31 or "last". Anything else repeats daily.
 */
import type { Task } from '../domain/types';
import type { Locale } from '../i18n/locale';
import {
  civilOfDayNumber,
  DAY_START_HOUR_DEFAULT,
  dayKeyOf,
  dayKeyOfWall,
  dayNumberOfKey,
  dayNumberOfYmd,
  daysInMonth,
  endOfLogicalDay,
  instantOnDay,
  isEndOfLogicalDay,
  isLastWallMinute,
  isoAt,
  logicalWall,
  wallMsOf,
  weekdayOfDayNumber,
} from '../lib/dayKeys';
import { weekdayShort } from '../lib/dateText';

export type TaskRule =
  | { type: 'daily' }
  | { type: 'weekdays' }
  | { type: 'days'; days: readonly number[] }
  | { type: 'monthly'; day: number | 'last' };

const WEEKDAY_NAMES = ['mon', 'tue', 'wed', 'thu', 'fri', 'sat', 'sun'];
const MONTHLY_RE = /^monthly:\s*(\d{1,2}|last)$/;

export function parseTaskRule(rule: string | null | undefined): TaskRule {
  const text = (rule ?? '').trim().toLowerCase();
  if (text === 'weekdays') return { type: 'weekdays' };
  const monthly = MONTHLY_RE.exec(text);
  if (monthly) {
    if (monthly[1] === 'last') return { type: 'monthly', day: 'last' };
    const day = Number(monthly[1]);
    if (day >= 1 && day <= 31) return { type: 'monthly', day };
  }
  if (text.includes(',') || WEEKDAY_NAMES.includes(text)) {
    const days = [...new Set(text.split(',').map((s) => WEEKDAY_NAMES.indexOf(s.trim())).filter((d) => d >= 0))].sort();
    if (days.length > 0) return { type: 'days', days };
  }
  return { type: 'daily' };
}

export function monthlyRule(day: number | 'last'): string {
  return `monthly:${day}`;
}

function allowsWeekday(rule: TaskRule, weekday: number): boolean {
  if (rule.type === 'weekdays') return weekday < 5;
  if (rule.type === 'days') return rule.days.includes(weekday);
  return true;
}

function monthlyDay(rule: { day: number | 'last' }, year: number, monthIndex: number): number {
  const length = daysInMonth(year, monthIndex);
  return rule.day === 'last' ? length : Math.min(rule.day, length);
}

const DAY_MS = 86_400_000;

/**
 * Where an occurrence cannot sit at the plain instant of its time, it is
 * stored a millisecond past it, so that the next occurrence returns to the
 * time it stands for: a time the clocks skip, and a time that lands exactly
 * on the end of a logical day without being that day's last wall minute (on
 * a spring-forward night the day may end at 23:59 or 02:59), which would
 * otherwise read as "by the end of the day".
 */
const MARK_MS = 1;

/** The time an occurrence stands for: a calendar day number and a wall time of day (ms). */
interface Meant {
  day: number;
  time: number;
  /** A deadline at the end of its logical day stays at the end of each day. */
  endOfDay: boolean;
}

function meantOf(wall: number, endOfDay: boolean): Meant {
  const day = Math.floor(wall / DAY_MS);
  return { day, time: wall - day * DAY_MS, endOfDay };
}

const isDayEnd = (at: number, dayStartHour: number): boolean => {
  const iso = new Date(at).toISOString();
  return iso === endOfLogicalDay(dayKeyOf(iso, dayStartHour), dayStartHour);
};

/** The wall time a marked stamp stands for, or null when it carries no mark. */
function markedWall(at: number, dayStartHour: number): number | null {
  const placed = at - MARK_MS;
  if (((placed % 1000) + 1000) % 1000 !== 0) return null;
  const wall = wallMsOf(placed);
  if (isDayEnd(placed, dayStartHour) && !isLastWallMinute(wall, dayStartHour)) return wall;
  const jump = (new Date(placed - DAY_MS).getTimezoneOffset() - new Date(placed + DAY_MS).getTimezoneOffset()) * 60_000;
  if (jump <= 0) return null;
  for (const skipped of [wall - jump, wall + jump]) if (instantOnDay(skipped, dayStartHour) === placed) return skipped;
  return null;
}

function meantTime(at: number, dayStartHour: number): Meant {
  const marked = markedWall(at, dayStartHour);
  if (marked !== null) return meantOf(marked, false);
  const iso = new Date(at).toISOString();
  if (isEndOfLogicalDay(iso, dayStartHour)) {
    return meantOf(logicalWall(dayKeyOf(iso, dayStartHour), (dayStartHour + 23) % 24, 59, dayStartHour), true);
  }
  return meantOf(wallMsOf(at), false);
}

/** The stamp of a meant time on a calendar day, on the logical day that wall time names. */
function place(day: number, meant: Meant, dayStartHour: number): string {
  const wall = day * DAY_MS + meant.time;
  if (meant.endOfDay) return endOfLogicalDay(dayKeyOfWall(wall, dayStartHour), dayStartHour);
  const at = instantOnDay(wall, dayStartHour);
  const mark = wall % 1000 === 0 && (wallMsOf(at) !== wall || isDayEnd(at, dayStartHour));
  return new Date(at + (mark ? MARK_MS : 0)).toISOString();
}

function nextRuleDay(day: number, rule: TaskRule): number {
  if (rule.type === 'monthly') {
    const [y, m, d] = civilOfDayNumber(day);
    const sameMonth = monthlyDay(rule, y, m - 1);
    if (sameMonth > d) return dayNumberOfYmd(y, m, sameMonth);
    const [ny, nm] = m === 12 ? [y + 1, 1] : [y, m + 1];
    return dayNumberOfYmd(ny, nm, monthlyDay(rule, ny, nm - 1));
  }
  for (let i = 1; i <= 7; i += 1) {
    if (allowsWeekday(rule, weekdayOfDayNumber(day + i))) return day + i;
  }
  return day + 1;
}

/**
 * The next occurrence strictly after the moment, at the same local time of
 * day; a deadline at the end of its logical day moves to the end of the next
 * one. An unreadable stamp is returned as it is.
 */
export function nextOccurrence(stamp: string, rule: string | null | undefined, dayStartHour: number = DAY_START_HOUR_DEFAULT): string {
  const at = Date.parse(stamp);
  if (Number.isNaN(at)) return stamp;
  const meant = meantTime(at, dayStartHour);
  return place(nextRuleDay(meant.day, parseTaskRule(rule)), meant, dayStartHour);
}

function matchesRule(at: number, parsed: TaskRule, dayStartHour: number): boolean {
  if (Number.isNaN(at)) return true;
  const { day } = meantTime(at, dayStartHour);
  if (parsed.type === 'monthly') {
    const [y, m, d] = civilOfDayNumber(day);
    return d === monthlyDay(parsed, y, m - 1);
  }
  return allowsWeekday(parsed, weekdayOfDayNumber(day));
}

export function firstOccurrenceOnOrAfter(rule: string | null | undefined, stamp: string, dayStartHour: number = DAY_START_HOUR_DEFAULT): string {
  return matchesRule(Date.parse(stamp), parseTaskRule(rule), dayStartHour) ? stamp : nextOccurrence(stamp, rule, dayStartHour);
}

export interface TaskDates {
  deadline?: string | null;
  scheduledStart?: string | null;
}

/** Moves a new or re-ruled recurring task's dates onto its rule; without dates, 23:59 of the logical today moved onto it. */
export function alignToRule(
  rule: string | null | undefined,
  dates: TaskDates,
  now: Date = new Date(),
  dayStartHour: number = DAY_START_HOUR_DEFAULT,
): TaskDates {
  if (!dates.deadline && !dates.scheduledStart) {
    const tonight = isoAt(dayKeyOf(now, dayStartHour), 23, 59, dayStartHour);
    return { deadline: firstOccurrenceOnOrAfter(rule, tonight, dayStartHour) };
  }
  const out: TaskDates = { ...dates };
  if (dates.deadline) out.deadline = firstOccurrenceOnOrAfter(rule, dates.deadline, dayStartHour);
  if (dates.scheduledStart) out.scheduledStart = firstOccurrenceOnOrAfter(rule, dates.scheduledStart, dayStartHour);
  return out;
}

const MAX_STEPS = 8;

/** Where an open recurring task falls on a later logical day, for showing future occurrences. */
export function recurringOccurrenceOn(task: Task, dayKey: string, dayStartHour: number): string | null {
  if (task.status !== 'open' || task.kind !== 'recurring' || !task.recurrenceRule) return null;
  const current = task.scheduledStart || task.deadline;
  if (!current) return null;
  const at = Date.parse(current);
  if (Number.isNaN(at) || dayKey <= dayKeyOf(current, dayStartHour)) return null;

  // Placed like a real occurrence, so that stepping on from it meets the same instants completing would.
  const twoDaysBefore = place(dayNumberOfKey(dayKey) - 2, meantTime(at, dayStartHour), dayStartHour);
  let cursor = Date.parse(twoDaysBefore) > at ? twoDaysBefore : current;
  for (let i = 0; i < MAX_STEPS; i += 1) {
    cursor = nextOccurrence(cursor, task.recurrenceRule, dayStartHour);
    const key = dayKeyOf(cursor, dayStartHour);
    if (key === dayKey) return cursor;
    if (key > dayKey) return null;
  }
  return null;
}

interface RuleTexts {
  daily: string;
  weekdays: string;
  monthlyLast: string;
  monthlyOn: (day: number) => string;
}

function englishOrdinal(n: number): string {
  const tens = n % 100;
  if (tens >= 11 && tens <= 13) return `${n}th`;
  return `${n}${['th', 'st', 'nd', 'rd'][n % 10] ?? 'th'}`;
}

const RULE_TEXTS: Record<Locale, RuleTexts> = {
  en: { daily: 'Daily', weekdays: 'Weekdays', monthlyLast: 'Monthly on the last day', monthlyOn: (d) => `Monthly on the ${englishOrdinal(d)}` },
  ru: { daily: 'Ежедневно', weekdays: 'По будням', monthlyLast: 'Ежемесячно в последний день', monthlyOn: (d) => `Ежемесячно, ${d}-го числа` },
  uk: { daily: 'Щодня', weekdays: 'У будні', monthlyLast: 'Щомісяця в останній день', monthlyOn: (d) => `Щомісяця, ${d}-го числа` },
  ro: { daily: 'Zilnic', weekdays: 'În zilele lucrătoare', monthlyLast: 'Lunar, în ultima zi', monthlyOn: (d) => `Lunar, pe ${d}` },
  de: { daily: 'Täglich', weekdays: 'Werktags', monthlyLast: 'Monatlich am letzten Tag', monthlyOn: (d) => `Monatlich am ${d}.` },
  fr: { daily: 'Tous les jours', weekdays: 'En semaine', monthlyLast: 'Tous les mois, le dernier jour', monthlyOn: (d) => `Tous les mois, le ${d === 1 ? '1er' : d}` },
  es: { daily: 'A diario', weekdays: 'Entre semana', monthlyLast: 'Cada mes, el último día', monthlyOn: (d) => `Cada mes, el día ${d}` },
};

export function describeRecurrence(rule: string | null | undefined, locale: Locale): string {
  const parsed = parseTaskRule(rule);
  const texts = RULE_TEXTS[locale];
  switch (parsed.type) {
    case 'daily':
      return texts.daily;
    case 'weekdays':
      return texts.weekdays;
    case 'monthly':
      return parsed.day === 'last' ? texts.monthlyLast : texts.monthlyOn(parsed.day);
    case 'days':
      return parsed.days.map((d) => weekdayShort(d, locale)).join(', ');
  }
}
