// Moving a whole series in wall time: its start, its rule's days, and the dates its lines name.
// A series keeps its wall-clock time across daylight-saving changes, so moving it must shift
// wall times too; a fixed number of milliseconds would put dates on the other side of a
// change an hour off and cut them loose from the occurrences they name.

import { dayNumber } from './calendarDays';
import { type DateValue, dateValueMs, formatDay, formatUtc, parseDateValue } from './dateValues';
import { WEEKDAY_CODES, splitLine } from './ruleParser';
import { dayStarts, wallDay } from './series';
import { instantOfWallMs, wallMsAt } from './zones';

export interface SeriesShift {
  zone: string;
  /** Whole days by which the series' dates move. */
  days: number;
  /** Where an instant of the old series lands in the moved one. */
  moveInstant: (ms: number) => number;
}

/** The instant whose wall time in `zone` is that of `ms` moved by `wallDelta` ms. */
export function shiftWall(ms: number, zone: string, wallDelta: number): number {
  return instantOfWallMs(wallMsAt(ms, zone) + wallDelta, zone);
}

/** The shift that takes a series starting at `fromMs` to one starting at `toMs`. */
export function seriesShift(zone: string, fromMs: number, toMs: number): SeriesShift {
  const wallDelta = wallMsAt(toMs, zone) - wallMsAt(fromMs, zone);
  const oldStartOf = dayStarts(fromMs, zone);
  const newStartOf = dayStarts(toMs, zone);
  const days = wallDay(toMs, zone) - wallDay(fromMs, zone);
  return {
    zone,
    days,
    moveInstant: (ms) => {
      // An occurrence of the old series maps onto the matching occurrence of the new one,
      // even when its wall time had to be moved out of a daylight-saving gap.
      const day = wallDay(ms, zone);
      if (oldStartOf(day) === ms) return newStartOf(day + days);
      return shiftWall(ms, zone, wallDelta);
    },
  };
}

function shiftDateText(value: DateValue, shift: SeriesShift): string {
  if (value.time) return formatUtc(shift.moveInstant(dateValueMs(value, shift.zone)));
  return formatDay(dayNumber(value.y, value.m, value.d) + shift.days);
}

function shiftWeekdays(list: string, days: number): string {
  return list
    .split(',')
    .map((item) => {
      const m = /^([+-]?\d{1,2})?(MO|TU|WE|TH|FR|SA|SU)$/i.exec(item.trim());
      if (!m) return item;
      const wd = (WEEKDAY_CODES as readonly string[]).indexOf((m[2] ?? '').toUpperCase());
      return `${m[1] ?? ''}${WEEKDAY_CODES[(((wd + days) % 7) + 7) % 7]}`;
    })
    .join(',');
}

function shiftMonthDays(list: string, days: number): string {
  return list
    .split(',')
    .map((item) => {
      const v = Number(item.trim());
      return Number.isInteger(v) && v > 0 && v + days >= 1 && v + days <= 31 ? String(v + days) : item;
    })
    .join(',');
}

function shiftRruleValue(value: string, shift: SeriesShift): string {
  return value
    .split(';')
    .map((part) => {
      const eq = part.indexOf('=');
      if (eq < 0) return part;
      const name = part.slice(0, eq).trim().toUpperCase();
      const v = part.slice(eq + 1);
      if (name === 'UNTIL') {
        // The bound moves with the series so that it keeps the same number of occurrences.
        const until = parseDateValue(v);
        return until ? `UNTIL=${shiftDateText(until, shift)}` : part;
      }
      if (shift.days === 0) return part;
      if (name === 'BYDAY') return `${part.slice(0, eq)}=${shiftWeekdays(v, shift.days)}`;
      if (name === 'BYMONTHDAY') return `${part.slice(0, eq)}=${shiftMonthDays(v, shift.days)}`;
      return part;
    })
    .join(';');
}

function shiftDateLine(name: string, params: Record<string, string>, value: string, shift: SeriesShift): string {
  const values = value.split(',').map((item) => {
    const parsed = parseDateValue(item, params.TZID);
    return parsed ? shiftDateText(parsed, shift) : item;
  });
  // Timed values are written in UTC, so the zone parameter no longer applies.
  const head = params.VALUE?.toUpperCase() === 'DATE' ? `${name};VALUE=DATE` : name;
  return `${head}:${values.join(',')}`;
}

/** Rule text of a series moved by `shift`: weekdays and month days of the RRULE, its UNTIL, and every EXDATE and RDATE. */
export function shiftSeriesRule(text: string, shift: SeriesShift): string {
  return text
    .split(/\r?\n/)
    .map((raw) => {
      const line = raw.trim();
      const parsed = splitLine(line);
      if (!parsed) return line;
      if (parsed.name === 'RRULE') return `${line.slice(0, line.indexOf(':'))}:${shiftRruleValue(parsed.value, shift)}`;
      if (parsed.name === 'EXDATE' || parsed.name === 'RDATE') {
        return shiftDateLine(parsed.name, parsed.params, parsed.value, shift);
      }
      return line;
    })
    .filter((line) => line !== '')
    .join('\n');
}
