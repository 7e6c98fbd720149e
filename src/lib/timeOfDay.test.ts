import '../testing/berlin';
import { describe, expect, it } from 'vitest';
import { clampHm, formatHm, formatHourLabel, formatTime, joinHm12, pad2, splitHm12 } from './timeOfDay';

describe('12-hour display', () => {
  it.each([
    ['00:00', '12:00 AM'],
    ['00:30', '12:30 AM'],
    ['09:05', '9:05 AM'],
    ['11:59', '11:59 AM'],
    ['12:00', '12:00 PM'],
    ['13:05', '1:05 PM'],
    ['23:59', '11:59 PM'],
  ])('formatHm(%s, 12h) = %s', (hm, text) => {
    expect(formatHm(hm, '12h')).toBe(text);
    expect(formatHm(hm)).toBe(hm);
  });

  it.each([
    [0, '00:00', '12 AM'],
    [7, '07:00', '7 AM'],
    [12, '12:00', '12 PM'],
    [23, '23:00', '11 PM'],
  ])('formatHourLabel(%i)', (hour, h24, h12) => {
    expect(formatHourLabel(hour)).toBe(h24);
    expect(formatHourLabel(hour, '12h')).toBe(h12);
  });

  it('formatTime reads the local time of a stamp', () => {
    expect(formatTime('2025-07-01T11:05:00.000Z', '24h')).toBe('13:05');
    expect(formatTime('2025-07-01T11:05:00.000Z', '12h')).toBe('1:05 PM');
  });

  it.each([
    ['00:15', '12:15', false],
    ['12:00', '12:00', true],
    ['18:40', '6:40', true],
    ['09:00', '9:00', false],
  ])('splitHm12(%s)', (hm, text, pm) => {
    expect(splitHm12(hm)).toEqual({ text, pm });
  });

  it('pad2', () => {
    expect([0, 9, 10, 59, 123].map(pad2)).toEqual(['00', '09', '10', '59', '123']);
  });
});

describe('joinHm12', () => {
  it.each([
    ['12:00', false, '00:00'],
    ['12:00', true, '12:00'],
    ['0:30', true, '00:30'],
    ['1330', false, '13:30'],
    ['13:30', false, '13:30'],
    ['1:05', true, '13:05'],
    ['  7.45 ', false, '07:45'],
    ['730', true, '19:30'],
    ['24:00', false, null],
    ['12:60', false, null],
    ['12:5', false, null],
    ['noon', false, null],
    ['', false, null],
  ])('(%s, pm %s) = %s', (text, pm, out) => {
    expect(joinHm12(text, pm)).toBe(out);
  });

  it('round-trips every minute of the day through the 12-hour form', () => {
    for (let h = 0; h < 24; h += 1) {
      for (let m = 0; m < 60; m += 1) {
        const hm = `${pad2(h)}:${pad2(m)}`;
        const { text, pm } = splitHm12(hm);
        expect(joinHm12(text, pm)).toBe(hm);
      }
    }
  });
});

describe('clampHm', () => {
  it.each([
    ['7:99', '07:59'],
    ['99:30', '23:30'],
    [' 8:05 ', '08:05'],
    ['23:59', '23:59'],
    ['abc', '12:00'],
    ['8:5', '12:00'],
    ['0830', '12:00'],
  ])('(%s) = %s', (text, out) => {
    expect(clampHm(text)).toBe(out);
  });

  it('uses the given fallback', () => {
    expect(clampHm('??', '09:00')).toBe('09:00');
  });
});
