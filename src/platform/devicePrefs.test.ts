// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from 'vitest';
import {
  clearOnboardingFlags,
  getActiveCalendarId,
  getFirstStepsCollapsed,
  getHiddenCalendarIds,
  getLastOpenedAt,
  getOnboardingSeen,
  getScheduleHourHeight,
  getScheduleViewMode,
  parseCrashReports,
  parseTimeFormat,
  setActiveCalendarId,
  setHiddenCalendarIds,
  setOnboardingSeen,
  setScheduleHourHeight,
  setScheduleViewMode,
} from './devicePrefs';
import { getStoredLocale, PREF_KEYS } from './prefs';

afterEach(() => {
  localStorage.clear();
  vi.restoreAllMocks();
});

describe('device preferences', () => {
  it.each([
    ['time-format "12h"', () => parseTimeFormat('12h'), '12h'],
    ['time-format "12H"', () => parseTimeFormat('12H'), '24h'],
    ['time-format missing', () => parseTimeFormat(null), '24h'],
    ['crash-reports "off"', () => parseCrashReports('off'), false],
    ['crash-reports "false"', () => parseCrashReports('false'), true],
    ['crash-reports missing', () => parseCrashReports(null), true],
  ])('%s', (_name, read, expected) => {
    expect(read()).toEqual(expected);
  });

  it.each([
    [PREF_KEYS.locale, 'pt', getStoredLocale, 'en'],
    [PREF_KEYS.locale, 'uk', getStoredLocale, 'uk'],
    [PREF_KEYS.lastOpenedAt, 'yesterday', getLastOpenedAt, null],
    [PREF_KEYS.lastOpenedAt, '2025-03-01T08:00:00.000Z', getLastOpenedAt, '2025-03-01T08:00:00.000Z'],
    [PREF_KEYS.hiddenCalendars, 'not json', getHiddenCalendarIds, null],
    [PREF_KEYS.hiddenCalendars, '{"a":1}', getHiddenCalendarIds, null],
    [PREF_KEYS.hiddenCalendars, '[1,"x"]', getHiddenCalendarIds, null],
    [PREF_KEYS.hiddenCalendars, '["a","b"]', getHiddenCalendarIds, ['a', 'b']],
    [PREF_KEYS.activeCalendar, '', getActiveCalendarId, null],
    [PREF_KEYS.onboardingSeen, 'true', getOnboardingSeen, false],
    [PREF_KEYS.onboardingSeen, '1', getOnboardingSeen, true],
    [PREF_KEYS.firstStepsCollapsed, '0', getFirstStepsCollapsed, false],
    [PREF_KEYS.scheduleViewMode, '3day', getScheduleViewMode, '3day'],
    [PREF_KEYS.scheduleViewMode, 'Week', getScheduleViewMode, null],
    [PREF_KEYS.scheduleHourHeight, '57.6', getScheduleHourHeight, 58],
    [PREF_KEYS.scheduleHourHeight, '400', getScheduleHourHeight, 160],
    [PREF_KEYS.scheduleHourHeight, '3', getScheduleHourHeight, 24],
    [PREF_KEYS.scheduleHourHeight, '0', getScheduleHourHeight, null],
    [PREF_KEYS.scheduleHourHeight, '-10', getScheduleHourHeight, null],
    [PREF_KEYS.scheduleHourHeight, 'tall', getScheduleHourHeight, null],
    [PREF_KEYS.scheduleHourHeight, '', getScheduleHourHeight, null],
  ] as const)('stored %s = %j reads as %j', (key, stored, read, expected) => {
    localStorage.setItem(key, stored);
    expect(read()).toEqual(expected);
  });

  it('writes flags as 1/0 and lists as JSON; setting no calendar removes the key', () => {
    setOnboardingSeen(true);
    expect(localStorage.getItem('velmarind-onboarding-seen')).toBe('1');
    setOnboardingSeen(false);
    expect(localStorage.getItem('velmarind-onboarding-seen')).toBe('0');
    setHiddenCalendarIds(['c1']);
    expect(localStorage.getItem('velmarind-visible-calendars')).toBe('["c1"]');
    setActiveCalendarId('cal');
    expect(getActiveCalendarId()).toBe('cal');
    setActiveCalendarId(null);
    expect(localStorage.getItem('velmarind-active-calendar')).toBeNull();
    setScheduleViewMode('month');
    expect(localStorage.getItem('schedule-view-mode')).toBe('month');
    setScheduleHourHeight(72);
    expect(localStorage.getItem('schedule-hour-height')).toBe('72');
  });

  it('clears exactly the onboarding and tour keys', () => {
    const cleared = [
      'velmarind-onboarding-seen',
      'velmarind-first-steps-dismissed',
      'velmarind-first-steps-collapsed',
      'velmarind-tour',
      'velmarind-coach-seen',
    ];
    for (const key of [...cleared, 'velmarind-locale', 'sidebar-width']) localStorage.setItem(key, '1');
    clearOnboardingFlags();
    for (const key of cleared) expect(localStorage.getItem(key)).toBeNull();
    expect(localStorage.getItem('velmarind-locale')).toBe('1');
    expect(localStorage.getItem('sidebar-width')).toBe('1');
  });

  it('falls back to defaults and swallows writes when storage fails', () => {
    vi.spyOn(Storage.prototype, 'getItem').mockImplementation(() => {
      throw new Error('denied');
    });
    vi.spyOn(Storage.prototype, 'setItem').mockImplementation(() => {
      throw new Error('quota');
    });
    vi.spyOn(Storage.prototype, 'removeItem').mockImplementation(() => {
      throw new Error('denied');
    });
    expect(getStoredLocale()).toBe('en');
    expect(getHiddenCalendarIds()).toBeNull();
    expect(() => setOnboardingSeen(true)).not.toThrow();
    expect(() => clearOnboardingFlags()).not.toThrow();
  });
});
