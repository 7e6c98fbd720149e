import { describe, expect, it } from 'vitest';
import { dateOfDay, dayNumber, daysInMonth, isoOfMs, weekdayOfDay } from './calendarDays';

describe('day numbers', () => {
  it.each([
    [1970, 1, 1, 0],
    [1969, 12, 31, -1],
    [2000, 2, 29, 11_016],
    [2024, 3, 1, 19_783],
    // overflowing months and days roll over
    [2024, 13, 1, 20_089],
    [2025, 2, 29, 20_148],
  ])('%i-%i-%i is day %i', (y, m, d, day) => {
    expect(dayNumber(y, m, d)).toBe(day);
  });

  it('round-trips and matches the platform calendar from 1600 to 2400', () => {
    for (let day = -135_000; day < 157_000; day += 97) {
      const date = dateOfDay(day);
      expect(dayNumber(date.y, date.m, date.d)).toBe(day);
      const utc = new Date(day * 86_400_000);
      expect(date).toEqual({ y: utc.getUTCFullYear(), m: utc.getUTCMonth() + 1, d: utc.getUTCDate() });
    }
  });

  it.each([
    ['2025-03-03', 0],
    ['2025-03-09', 6],
    ['1970-01-01', 3],
    ['1969-12-29', 0],
  ])('weekday of %s is %i', (key, wd) => {
    const [y, m, d] = key.split('-').map(Number) as [number, number, number];
    expect(weekdayOfDay(dayNumber(y, m, d))).toBe(wd);
  });

  it.each([
    [2024, 2, 29],
    [2025, 2, 28],
    [1900, 2, 28],
    [2000, 2, 29],
    [2025, 12, 31],
    [2025, 4, 30],
  ])('%i-%i has %i days', (y, m, n) => {
    expect(daysInMonth(y, m)).toBe(n);
  });
});

describe('ISO text of instants', () => {
  it('writes what the platform writes, milliseconds and years before 1970 included', () => {
    for (let t = Date.parse('1901-01-01T00:00:00Z'); t < Date.parse('2100-01-01T00:00:00Z'); t += 12_345_678_901) {
      for (const ms of [t, t + 1, t + 59_999, t - 7]) expect(isoOfMs(ms)).toBe(new Date(ms).toISOString());
    }
    expect(isoOfMs(Date.parse('+010000-01-01T00:00:00Z'))).toBe('+010000-01-01T00:00:00.000Z');
  });
});
