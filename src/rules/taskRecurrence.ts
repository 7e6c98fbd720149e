/**
 * Recurring tasks: "daily", "weekdays", a list of weekday names, or
 * "monthly:" with a day 1-31 or "last". Anything else repeats daily.
 */
import type { Task } from '../domain/types';
import type { Locale } from '../i18n/locale';
import { dayKeyOf, daysInMonth, localDate } from '../lib/dayKeys';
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

function withDate(source: Date, year: number, monthIndex: number, day: number): string {
  const d = localDate(year, monthIndex, day, source.getHours(), source.getMinutes());
  d.setSeconds(source.getSeconds(), source.getMilliseconds());
  return d.toISOString();
}

/** The next occurrence strictly after the moment, at the same local time of day. An unreadable stamp is returned as it is. */
export function nextOccurrence(stamp: string, rule: string | null | undefined): string {
  const at = new Date(stamp);
  if (Number.isNaN(at.getTime())) return stamp;
  const parsed = parseTaskRule(rule);
  const y = at.getFullYear();
  const m = at.getMonth();
  const d = at.getDate();
  if (parsed.type === 'monthly') {
    const sameMonth = monthlyDay(parsed, y, m);
    if (sameMonth > d) return withDate(at, y, m, sameMonth);
    return withDate(at, y, m + 1, monthlyDay(parsed, y + (m === 11 ? 1 : 0), (m + 1) % 12));
  }
  for (let i = 1; i <= 7; i += 1) {
    const candidate = localDate(y, m, d + i, 12);
    if (allowsWeekday(parsed, (candidate.getDay() + 6) % 7)) {
      return withDate(at, candidate.getFullYear(), candidate.getMonth(), candidate.getDate());
    }
  }
  return withDate(at, y, m, d + 1);
}

function matchesRule(stamp: string, parsed: TaskRule): boolean {
  const at = new Date(stamp);
  if (Number.isNaN(at.getTime())) return true;
  if (parsed.type === 'monthly') return at.getDate() === monthlyDay(parsed, at.getFullYear(), at.getMonth());
  return allowsWeekday(parsed, (at.getDay() + 6) % 7);
}

export function firstOccurrenceOnOrAfter(rule: string | null | undefined, stamp: string): string {
  return matchesRule(stamp, parseTaskRule(rule)) ? stamp : nextOccurrence(stamp, rule);
}

export interface TaskDates {
  deadline?: string | null;
  scheduledStart?: string | null;
}

/** Moves a new or re-ruled recurring task's dates onto its rule; without dates, today 23:59 moved onto it. */
export function alignToRule(rule: string | null | undefined, dates: TaskDates, now: Date = new Date()): TaskDates {
  if (!dates.deadline && !dates.scheduledStart) {
    const tonight = localDate(now.getFullYear(), now.getMonth(), now.getDate(), 23, 59).toISOString();
    return { deadline: firstOccurrenceOnOrAfter(rule, tonight) };
  }
  const out: TaskDates = { ...dates };
  if (dates.deadline) out.deadline = firstOccurrenceOnOrAfter(rule, dates.deadline);
  if (dates.scheduledStart) out.scheduledStart = firstOccurrenceOnOrAfter(rule, dates.scheduledStart);
  return out;
}

const MAX_STEPS = 8;

/** Where an open recurring task falls on a later logical day, for showing future occurrences. */
export function recurringOccurrenceOn(task: Task, dayKey: string, dayStartHour: number): string | null {
  if (task.status !== 'open' || task.kind !== 'recurring' || !task.recurrenceRule) return null;
  const current = task.scheduledStart || task.deadline;
  if (!current) return null;
  if (dayKey <= dayKeyOf(current, dayStartHour)) return null;

  const at = new Date(current);
  const [y, m, d] = dayKey.split('-').map(Number) as [number, number, number];
  const twoDaysBefore = localDate(y, m - 1, d - 2, at.getHours(), at.getMinutes());
  twoDaysBefore.setSeconds(at.getSeconds(), at.getMilliseconds());
  let cursor = twoDaysBefore.getTime() > at.getTime() ? twoDaysBefore.toISOString() : current;
  for (let i = 0; i < MAX_STEPS; i += 1) {
    cursor = nextOccurrence(cursor, task.recurrenceRule);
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
