import { describe, expect, it } from 'vitest';
import { dayStartText, readDayStart, readPositiveWhole, readTypedTime, stepUiScale, uiScalePercent } from './settingsModel';

describe('day start field', () => {
  it.each([
    ['5', '24h', 4, 5],
    ['05:00', '24h', 4, 5],
    ['24', '24h', 4, null],
    ['', '24h', 4, null],
    ['pm', '12h', 4, null],
    ['11 pm', '12h', 4, 23],
    ['11 PM', '12h', 4, 23],
    ['12 am', '12h', 4, 0],
    ['12:00 AM', '12h', 4, 0],
    ['7', '12h', 4, 7],
    ['7', '12h', 14, 19],
    ['12', '12h', 4, 0],
    ['13', '12h', 4, 13],
    ['0', '12h', 15, 0],
  ] as const)('%j with %s and day start %d reads %j', (text, clock, current, expected) => {
    expect(readDayStart(text, clock, current)).toBe(expected);
  });

  it('writes the hour in the device format', () => {
    expect(dayStartText(4, '24h')).toBe('04:00');
    expect(dayStartText(4, '12h')).toBe('4:00 AM');
  });
});

describe('amounts', () => {
  it.each([
    ['20', 20],
    [' 7 ', 7],
    ['0', null],
    ['-5', null],
    ['abc', null],
    ['2.5', null],
    ['', null],
  ])('readPositiveWhole(%j) is %j', (text, expected) => {
    expect(readPositiveWhole(text)).toBe(expected);
  });
});

describe('interface scale', () => {
  it.each([
    [1, 1, 1.05, 105],
    [undefined, 1, 1.05, 105],
    [1.4, 1, 1.4, 140],
    [0.85, -1, 0.85, 85],
    [0.9, -1, 0.85, 85],
    [1.15, 1, 1.2, 120],
  ] as const)('from %j by %d gives %d (%d %%)', (from, direction, to, percent) => {
    expect(stepUiScale(from, direction)).toBe(to);
    expect(uiScalePercent(stepUiScale(from, direction))).toBe(percent);
  });
});

describe('typed reminder times', () => {
  it.each([
    ['7:5', '24h', false, '21:00'],
    ['0705', '24h', false, '07:05'],
    ['7:05', '24h', false, '07:05'],
    ['12:30', '12h', false, '00:30'],
    ['12:30', '12h', true, '12:30'],
    ['13:15', '12h', false, '13:15'],
    ['13:15', '12h', true, '13:15'],
    ['7.45', '12h', true, '19:45'],
    ['25:00', '12h', true, '21:00'],
    ['abc', '12h', false, '21:00'],
  ] as const)('%j (%s, pm %s) stores %s', (text, clock, pm, expected) => {
    expect(readTypedTime(text, clock, pm, '21:00')).toBe(expected);
  });
});
