import '../testing/berlin';
import { describe, expect, it } from 'vitest';
import {
  addDaysKey,
  addMonthsKey,
  dateFromKey,
  dayKeyOf,
  daysBetweenKeys,
  endOfLogicalDay,
  isEndOfLogicalDay,
  isoAt,
  isoWeekNumber,
  monthGridKeys,
  parseDayKey,
  weekdayOfKey,
  weekStartKey,
  dayNumberOfKey,
  keyOfDayNumber,
  weekdayOfDayNumber,
} from './dayKeys';

const local = (y: number, mo: number, d: number, h: number, mi = 0) => new Date(y, mo - 1, d, h, mi);

describe('dayKeyOf', () => {
  it.each([
    ['03:59 belongs to the day before', local(2025, 3, 10, 3, 59), 4, '2025-03-09'],
    ['04:00 starts the day', local(2025, 3, 10, 4, 0), 4, '2025-03-10'],
    ['start hour 0 keeps 03:59 on its date', local(2025, 3, 10, 3, 59), 0, '2025-03-10'],
    ['start hour 0 at midnight', local(2025, 3, 10, 0, 0), 0, '2025-03-10'],
    ['night after new year', local(2025, 1, 1, 1, 0), 4, '2024-12-31'],
    ['night after a leap day', local(2024, 3, 1, 2, 0), 4, '2024-02-29'],
    ['spring-forward night (03:30 CEST)', local(2025, 3, 30, 3, 30), 4, '2025-03-29'],
    ['fall-back night (02:30)', local(2025, 10, 26, 2, 30), 4, '2025-10-25'],
    ['late start hour 6', local(2025, 7, 1, 5, 59), 6, '2025-06-30'],
  ])('%s', (_name, moment, start, key) => {
    expect(dayKeyOf(moment, start)).toBe(key);
  });

  it('reads record stamps in local time', () => {
    // 02:59Z is 03:59 in Berlin in winter, 04:59 in summer.
    expect(dayKeyOf('2025-03-10T02:59:00.000Z')).toBe('2025-03-09');
    expect(dayKeyOf('2025-07-10T02:59:00.000Z')).toBe('2025-07-10');
  });

  it('gives no key for an invalid moment', () => {
    expect(dayKeyOf('not a date')).toBe('');
  });
});

describe('isoAt and the end of the logical day', () => {
  it.each([
    ['hour before the start falls on the next date', '2025-03-09', 2, 30, 4, '2025-03-10T01:30:00.000Z'],
    ['hour at the start stays on the date', '2025-03-09', 4, 0, 4, '2025-03-09T03:00:00.000Z'],
    ['summer time', '2025-07-01', 9, 15, 4, '2025-07-01T07:15:00.000Z'],
    ['night of the spring-forward change', '2025-03-29', 3, 0, 4, '2025-03-30T01:00:00.000Z'],
    ['start hour 0', '2025-03-09', 2, 30, 0, '2025-03-09T01:30:00.000Z'],
  ])('%s', (_name, key, h, m, start, iso) => {
    expect(isoAt(key, h, m, start)).toBe(iso);
  });

  it.each([
    ['2025-03-09', 4, '2025-03-10T02:59:00.000Z'],
    ['2025-03-09', 0, '2025-03-09T22:59:00.000Z'],
    ['2025-07-01', 4, '2025-07-02T01:59:00.000Z'],
    ['2025-03-29', 4, '2025-03-30T01:59:00.000Z'],
    // 02:59 is skipped on 30 March: the day ends at 01:59, a minute before 03:00 CEST.
    ['2025-03-29', 3, '2025-03-30T00:59:00.000Z'],
    // 02:59 happens twice on 26 October: the day ends on the second pass.
    ['2025-10-25', 3, '2025-10-26T01:59:00.000Z'],
  ])('endOfLogicalDay(%s, %i)', (key, start, iso) => {
    expect(endOfLogicalDay(key, start)).toBe(iso);
    expect(isEndOfLogicalDay(iso, start)).toBe(true);
  });

  it('still reads the first pass of a repeated last minute, as earlier versions stored it, as the end of the day', () => {
    expect(isEndOfLogicalDay('2025-10-26T00:59:00.000Z', 3)).toBe(true);
  });

  it.each([
    ['a minute earlier', '2025-03-10T02:58:00.000Z', 4],
    ['end of day under another start hour', '2025-03-10T02:59:00.000Z', 0],
    ['same instant written without milliseconds', '2025-03-10T02:59:00Z', 4],
    ['not a stamp', 'tomorrow', 4],
  ])('isEndOfLogicalDay is false for %s', (_name, stamp, start) => {
    expect(isEndOfLogicalDay(stamp, start)).toBe(false);
  });
});

describe('calendar arithmetic on keys', () => {
  it.each([
    ['2025-03-29', 1, '2025-03-30'],
    ['2025-03-29', 2, '2025-03-31'],
    ['2025-10-25', 1, '2025-10-26'],
    ['2025-10-26', 1, '2025-10-27'],
    ['2025-03-31', -2, '2025-03-29'],
    ['2024-02-28', 1, '2024-02-29'],
    ['2025-01-01', -1, '2024-12-31'],
    ['2025-01-01', 365, '2026-01-01'],
  ])('addDaysKey(%s, %i) = %s', (key, n, out) => {
    expect(addDaysKey(key, n)).toBe(out);
  });

  it('walks a year across both DST changes one date per step', () => {
    let key = '2025-01-01';
    for (let i = 0; i < 365; i += 1) {
      const next = addDaysKey(key, 1);
      expect(daysBetweenKeys(key, next)).toBe(1);
      expect(next > key).toBe(true);
      key = next;
    }
    expect(key).toBe('2026-01-01');
  });

  it.each([
    ['2025-03-10', '2025-03-10', 0],
    ['2025-03-10', '2025-03-09', -1],
    ['2025-03-29', '2025-03-31', 2],
    ['2025-10-25', '2025-10-27', 2],
    ['2024-01-01', '2025-01-01', 366],
  ])('daysBetweenKeys(%s, %s) = %i', (a, b, n) => {
    expect(daysBetweenKeys(a, b)).toBe(n);
  });

  it('dateFromKey is local noon, with missing parts counting 1', () => {
    const d = dateFromKey('2025-03-30');
    expect([d.getFullYear(), d.getMonth(), d.getDate(), d.getHours()]).toEqual([2025, 2, 30, 12]);
    const partial = dateFromKey('2025-07');
    expect([partial.getMonth(), partial.getDate(), partial.getHours()]).toEqual([6, 1, 12]);
  });

  it.each([
    ['2024-01-31', 1, '2024-02-29'],
    ['2025-01-31', 1, '2025-02-28'],
    ['2025-03-31', -1, '2025-02-28'],
    ['2025-12-31', 2, '2026-02-28'],
    ['2025-01-15', -13, '2023-12-15'],
    ['2025-05-31', 1, '2025-06-30'],
  ])('addMonthsKey(%s, %i) = %s', (key, n, out) => {
    expect(addMonthsKey(key, n)).toBe(out);
  });
});

describe('weeks', () => {
  it.each([
    ['2025-03-10', 0, '2025-03-10'],
    ['2025-03-16', 6, '2025-03-10'],
    ['2025-03-12', 2, '2025-03-10'],
    ['2025-01-01', 2, '2024-12-30'],
    ['2025-03-30', 6, '2025-03-24'],
  ])('%s: weekday %i, week starts %s', (key, weekday, monday) => {
    expect(weekdayOfKey(key)).toBe(weekday);
    expect(weekStartKey(key)).toBe(monday);
  });

  it.each([
    ['2025-01-01', 1],
    ['2024-12-30', 1],
    ['2021-01-03', 53],
    ['2026-12-31', 53],
    ['2027-01-01', 53],
    ['2025-06-15', 24],
    ['2025-12-29', 1],
  ])('isoWeekNumber(%s) = %i', (key, week) => {
    expect(isoWeekNumber(key)).toBe(week);
  });

  it.each([
    ['2021-02-10', '2021-02-01', '2021-03-14'],
    ['2025-03-30', '2025-02-24', '2025-04-06'],
    ['2026-11-01', '2026-10-26', '2026-12-06'],
  ])('monthGridKeys(%s) runs 42 days from %s to %s', (key, first, last) => {
    const keys = monthGridKeys(key);
    expect(keys).toHaveLength(42);
    expect(keys[0]).toBe(first);
    expect(keys[41]).toBe(last);
    expect(weekdayOfKey(keys[0]!)).toBe(0);
    expect(new Set(keys).size).toBe(42);
  });
});

describe('parseDayKey', () => {
  it.each([
    ['2024-02-29', '2024-02-29'],
    ['2025-02-29', null],
    ['2025-04-31', null],
    ['2025-13-01', null],
    ['2025-00-10', null],
    ['2025-1-01', null],
    [' 2025-01-01', null],
    ['2025-01-01T00:00', null],
    [20250101, null],
    [null, null],
  ])('%s -> %s', (value, out) => {
    expect(parseDayKey(value)).toBe(out);
  });
});

describe('calendar day numbers', () => {
  it.each([
    ['1970-01-01', 0],
    ['1969-12-31', -1],
    ['2000-02-29', 11_016],
    ['2025-03-10', 20_157],
  ])('%s is day %i', (key, n) => {
    expect(dayNumberOfKey(key)).toBe(n);
    expect(keyOfDayNumber(n)).toBe(key);
  });

  it('agree with key arithmetic and weekdays over four centuries of leap rules', () => {
    let key = '1899-12-25';
    let n = dayNumberOfKey(key);
    for (let i = 0; i < 2000; i += 1) {
      expect(keyOfDayNumber(n)).toBe(key);
      expect(weekdayOfDayNumber(n)).toBe(weekdayOfKey(key));
      key = addDaysKey(key, 73);
      n += 73;
    }
  });
});
