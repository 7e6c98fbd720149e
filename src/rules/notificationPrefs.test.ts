import { describe, expect, it } from 'vitest';
import { DEFAULT_NOTIFICATION_PREFS as D, isHm, normalizeHm, parseNotificationPrefs } from './notificationPrefs';

describe('parseNotificationPrefs', () => {
  it.each([
    ['nothing stored', null],
    ['not JSON', '{enabled: true'],
    ['an array', '[true]'],
    ['a number', '42'],
    ['null', 'null'],
  ])('%s gives the defaults', (_label, text) => {
    expect(parseNotificationPrefs(text)).toEqual(D);
  });

  it('keeps valid members and defaults each wrong one on its own', () => {
    const stored = JSON.stringify({ enabled: true, task: { beforeMinutes: 7 } });
    expect(parseNotificationPrefs(stored)).toEqual({ ...D, enabled: true });
    const mixed = JSON.stringify({
      enabled: 'yes',
      task: { before: false, beforeMinutes: 30, atStart: 1 },
      deadline: { enabled: false, time: '24:00' },
      streak: { time: '07:05' },
      dailyPlan: 'off',
      comeback: { enabled: false },
      extra: 1,
    });
    expect(parseNotificationPrefs(mixed)).toEqual({
      ...D,
      task: { before: false, beforeMinutes: 30, atStart: true },
      deadline: { enabled: false, time: '10:00' },
      streak: { enabled: true, time: '07:05' },
      comeback: { enabled: false },
    });
  });
});

describe('times', () => {
  it.each([
    ['00:00', true],
    ['23:59', true],
    ['24:00', false],
    ['7:05', false],
    ['07:60', false],
    [705, false],
  ])('isHm(%j) is %s', (value, ok) => {
    expect(isHm(value)).toBe(ok);
  });

  it.each([
    ['930', '09:30'],
    ['2575', '23:59'],
    ['0705', '07:05'],
    ['7:05', '07:05'],
    ['7:5', '08:00'],
    ['12345', '08:00'],
    ['', '08:00'],
  ])('normalizeHm(%j) is %s', (typed, expected) => {
    expect(normalizeHm(typed, '08:00')).toBe(expected);
  });
});
