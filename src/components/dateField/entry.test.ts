import { describe, expect, it } from 'vitest';
import type { Clock } from '../../lib/timeOfDay';
import { completeTime, isPlainDate, rebuildTimeText, rebuildTypedDate, timeRowOf, timeToAttach, typedDateChange, typedDateInvalid, valueText } from './entry';

describe('time entry', () => {
  it.each<[string, Clock, string]>([
    ['0930', '24h', '09:30'],
    ['093', '24h', '09:3'],
    ['09', '24h', '09'],
    ['09:30', '24h', '09:30'],
    ['2530', '24h', '25:30'],
    ['12345', '24h', '12:34'],
    ['ab1c2', '24h', '12'],
    ['930', '12h', '9:30'],
    ['1230', '12h', '12:30'],
    ['9:3', '12h', '9:3'],
    ['12:', '12h', '12:'],
    ['9:305', '12h', '93:05'],
    ['7', '12h', '7'],
  ])('%s in %s shows %s', (raw, clock, shown) => {
    expect(rebuildTimeText(raw, clock)).toBe(shown);
  });

  it.each<[string, Clock, boolean, string | null]>([
    ['25:70', '24h', false, '23:59'],
    ['09:30', '24h', false, '09:30'],
    ['09:3', '24h', false, null],
    ['9:30', '24h', false, null],
    ['12:30', '12h', false, '00:30'],
    ['12:30', '12h', true, '12:30'],
    ['0:15', '12h', true, '00:15'],
    ['14:00', '12h', false, '14:00'],
    ['9:30', '12h', true, '21:30'],
    ['24:00', '12h', false, null],
    ['9:75', '12h', false, null],
    ['9:', '12h', true, null],
  ])('%s in %s (pm %s) completes to %s', (shown, clock, pm, hm) => {
    expect(completeTime(shown, clock, pm)).toBe(hm);
  });

  it.each<[string, Clock, boolean, string]>([
    ['', '24h', false, '12:00'],
    ['09:3', '24h', false, '12:00'],
    ['25:30', '24h', false, '23:30'],
    ['', '12h', true, '12:00'],
    ['9:30', '12h', false, '09:30'],
    ['9:', '12h', false, '12:00'],
  ])('a picked day gets %s (%s, pm %s) as %s', (text, clock, pm, hm) => {
    expect(timeToAttach(text, clock, pm)).toBe(hm);
  });

  it.each<[string, Clock, { text: string; pm: boolean }]>([
    ['', '12h', { text: '', pm: true }],
    ['', '24h', { text: '', pm: true }],
    ['00:30', '12h', { text: '12:30', pm: false }],
    ['23:30', '24h', { text: '23:30', pm: true }],
    ['09:05', '12h', { text: '9:05', pm: false }],
  ])('row of %s in %s', (hm, clock, row) => {
    expect(timeRowOf(hm, clock)).toEqual(row);
  });
});

describe('typed date line', () => {
  it.each([
    ['1503', '15.03'],
    ['15032026', '15.03.2026'],
    ['15.03.20261', '15.03.2026'],
    ['1', '1'],
    ['150', '15.0'],
    ['15/03/2026', '15.03.2026'],
  ])('%s shows %s', (raw, text) => {
    expect(rebuildTypedDate(raw)).toBe(text);
  });

  it.each([
    ['typing on to a real date picks it', '15.03.202', '15.03.2026', { text: '15.03.2026', pick: '2026-03-15' }],
    ['pasting eight digits into the empty line picks', '', '15032026', { text: '15.03.2026', pick: '2026-03-15' }],
    ['an impossible date picks nothing', '31.02.202', '31.02.2026', { text: '31.02.2026', pick: null }],
    ['editing inside a complete date waits for Return', '15.03.2026', '16.03.2026', { text: '16.03.2026', pick: null }],
    ['a change that rebuilds the same text is ignored', '15.03', '15.03x', { text: null, pick: null }],
  ])('%s', (_name, previous, raw, result) => {
    expect(typedDateChange(previous, raw)).toEqual(result);
  });

  it.each([
    ['31.02.2026', true],
    ['00.13.2026', true],
    ['29.02.2024', false],
    ['29.02.2025', true],
    ['15.03', false],
  ])('%s invalid: %s', (text, invalid) => {
    expect(typedDateInvalid(text)).toBe(invalid);
  });
});

describe('value text', () => {
  it.each<[string, 'en' | 'de', Clock, string | null]>([
    ['05.01.2026 09:30', 'en', '24h', '5 Jan 2026, 09:30'],
    ['05.01.2026 09:30', 'en', '12h', '5 Jan 2026, 9:30 AM'],
    ['14.03.2026, 21:30', 'en', '12h', '14 Mar 2026, 9:30 PM'],
    ['14.03.2026', 'en', '24h', '14 Mar 2026'],
    ['  14.03.2026  ', 'de', '24h', '14. März 2026'],
    ['2026-03-14', 'en', '24h', null],
    ['', 'en', '24h', null],
  ])('%s in %s %s', (value, locale, clock, text) => {
    expect(valueText(value, locale, clock)).toBe(text);
  });

  it.each([
    ['14.03.2026', true],
    ['14.03.2026 12:00', false],
    ['', false],
    ['14.3.2026', false],
  ])('%s is a plain date: %s', (text, plain) => {
    expect(isPlainDate(text)).toBe(plain);
  });
});
