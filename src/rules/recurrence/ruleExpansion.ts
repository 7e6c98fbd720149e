// Expanding a parsed RRULE into the day numbers of its occurrences.

import { DAY_MS, dateOfDay, dayNumber, daysInMonth, weekdayOfDay } from './calendarDays';
import type { Rule } from './ruleParser';

export interface RuleAnchor {
  /** Day number of DTSTART's wall date in the series' zone. */
  dtDay: number;
  /** Instant of a day at DTSTART's wall time of day. */
  startOf: (day: number) => number;
  untilMs?: number;
}

const MAX_PERIODS = 50_000;

function monthDays(rule: Rule, y: number, m: number, startDate: number): number[] {
  const dim = daysInMonth(y, m);
  const first = dayNumber(y, m, 1);
  let fromMonthDay: number[] | null = null;
  if (rule.byMonthDay) {
    fromMonthDay = [];
    for (const v of rule.byMonthDay) {
      const d = v > 0 ? v : dim + v + 1;
      if (d >= 1 && d <= dim) fromMonthDay.push(d);
    }
  }
  let fromWeekday: number[] | null = null;
  if (rule.byDay) {
    fromWeekday = [];
    const firstWd = weekdayOfDay(first);
    for (const { wd, n } of rule.byDay) {
      const firstMatch = 1 + ((wd - firstWd + 7) % 7);
      if (n === 0) {
        for (let d = firstMatch; d <= dim; d += 7) fromWeekday.push(d);
      } else {
        const lastMatch = firstMatch + 7 * Math.floor((dim - firstMatch) / 7);
        const d = n > 0 ? firstMatch + 7 * (n - 1) : lastMatch + 7 * (n + 1);
        if (d >= 1 && d <= dim) fromWeekday.push(d);
      }
    }
  }
  let days: number[];
  if (fromMonthDay && fromWeekday) {
    const weekdays = new Set(fromWeekday);
    days = fromMonthDay.filter((d) => weekdays.has(d));
  } else {
    days = fromMonthDay ?? fromWeekday ?? (startDate <= dim ? [startDate] : []);
  }
  return days.map((d) => first + d - 1);
}

function matchesMonthDay(day: number, byMonthDay: number[]): boolean {
  const { y, m, d } = dateOfDay(day);
  const dim = daysInMonth(y, m);
  return byMonthDay.some((v) => (v > 0 ? v : dim + v + 1) === d);
}

function candidates(rule: Rule, p: number, dtDay: number): number[] {
  const step = p * rule.interval;
  let days: number[];
  switch (rule.freq) {
    case 'DAILY': {
      const day = dtDay + step;
      const ok =
        (!rule.byMonthDay || matchesMonthDay(day, rule.byMonthDay)) &&
        (!rule.byDay || rule.byDay.some((item) => item.wd === weekdayOfDay(day)));
      days = ok ? [day] : [];
      break;
    }
    case 'WEEKLY': {
      const weekStart = dtDay - ((weekdayOfDay(dtDay) - rule.wkst + 7) % 7) + 7 * step;
      const weekdays = rule.byDay ? rule.byDay.map((item) => item.wd) : [weekdayOfDay(dtDay)];
      days = weekdays.map((wd) => weekStart + ((wd - rule.wkst + 7) % 7));
      break;
    }
    case 'MONTHLY': {
      const start = dateOfDay(dtDay);
      const months = start.m - 1 + step;
      days = monthDays(rule, start.y + Math.floor(months / 12), (months % 12) + 1, start.d);
      break;
    }
    case 'YEARLY': {
      const start = dateOfDay(dtDay);
      const y = start.y + step;
      const months = rule.byMonth ?? (rule.byMonthDay || rule.byDay ? [1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12] : [start.m]);
      days = months.flatMap((m) => monthDays(rule, y, m, start.d));
      break;
    }
  }
  if (rule.byMonth && rule.freq !== 'YEARLY') {
    const months = rule.byMonth;
    days = days.filter((day) => months.includes(dateOfDay(day).m));
  }
  if (days.length > 1) days = [...new Set(days)].sort((a, b) => a - b);
  if (rule.bySetPos && days.length > 0) {
    const picked = new Set<number>();
    for (const pos of rule.bySetPos) {
      const day = days[pos > 0 ? pos - 1 : days.length + pos];
      if (day !== undefined) picked.add(day);
    }
    days = [...picked].sort((a, b) => a - b);
  }
  return days;
}

function periodsBetween(rule: Rule, fromDay: number, toDay: number): number {
  switch (rule.freq) {
    case 'DAILY':
      return toDay - fromDay;
    case 'WEEKLY':
      return Math.floor((toDay - fromDay) / 7);
    case 'MONTHLY': {
      const a = dateOfDay(fromDay);
      const b = dateOfDay(toDay);
      return 12 * (b.y - a.y) + (b.m - a.m);
    }
    case 'YEARLY':
      return dateOfDay(toDay).y - dateOfDay(fromDay).y;
  }
}

/**
 * Ascending day numbers of the rule's occurrences whose instants lie in [fromMs, toMs].
 * DTSTART is always the first occurrence, whether or not it matches the rule.
 */
export function expandRuleDays(rule: Rule, anchor: RuleAnchor, fromMs: number, toMs: number): number[] {
  const { dtDay, startOf, untilMs } = anchor;
  const out: number[] = [];
  const first = startOf(dtDay);
  if (first > toMs) return out;
  let count = 1;
  if (first >= fromMs) out.push(dtDay);
  // Without COUNT nothing before the range needs counting, so skip to near it.
  let period = 0;
  const dayBefore = Math.floor(fromMs / DAY_MS) - 1;
  if (rule.count === undefined && dayBefore > dtDay) {
    period = Math.max(0, Math.floor(periodsBetween(rule, dtDay, dayBefore) / rule.interval) - 1);
  }
  const lastPeriod = period + MAX_PERIODS;
  for (; period < lastPeriod; period++) {
    for (const day of candidates(rule, period, dtDay)) {
      if (day <= dtDay) continue;
      if (rule.count !== undefined && count >= rule.count) return out;
      const t = startOf(day);
      if ((untilMs !== undefined && t > untilMs) || t > toMs) return out;
      count++;
      if (t >= fromMs) out.push(day);
    }
  }
  return out;
}
