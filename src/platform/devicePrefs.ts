/**
 * Device preferences: small per-device values in local storage, never synced
 * and never exported. Every read falls back to its default on a missing or
 * unreadable value; every write is lost silently when storage fails.
 */
import { parseNotificationPrefs, type NotificationPrefs } from '../rules/notificationPrefs';
import { clampHourHeight, isScheduleView, type ScheduleView } from '../rules/schedule';
import { readLocal, removeLocal, writeLocal } from './localStore';
import { PREF_KEYS } from './prefs';

function readFlag(key: string): boolean {
  return readLocal(key) === '1';
}

function writeFlag(key: string, on: boolean): void {
  writeLocal(key, on ? '1' : '0');
}

export const getOnboardingSeen = (): boolean => readFlag(PREF_KEYS.onboardingSeen);
export const setOnboardingSeen = (seen: boolean): void => writeFlag(PREF_KEYS.onboardingSeen, seen);
export const getFirstStepsDismissed = (): boolean => readFlag(PREF_KEYS.firstStepsDismissed);
export const setFirstStepsDismissed = (dismissed: boolean): void => writeFlag(PREF_KEYS.firstStepsDismissed, dismissed);
export const getFirstStepsCollapsed = (): boolean => readFlag(PREF_KEYS.firstStepsCollapsed);
export const setFirstStepsCollapsed = (collapsed: boolean): void => writeFlag(PREF_KEYS.firstStepsCollapsed, collapsed);

/** Forgets the onboarding and tour state (the local reset). */
export function clearOnboardingFlags(): void {
  for (const key of [
    PREF_KEYS.onboardingSeen,
    PREF_KEYS.firstStepsDismissed,
    PREF_KEYS.firstStepsCollapsed,
    PREF_KEYS.tour,
    PREF_KEYS.coachSeen,
  ]) {
    removeLocal(key);
  }
}

/**
 * The stored notification preferences as text (null when absent); the
 * notification-preferences parser turns it into a complete record.
 */
export const getNotificationPrefsText = (): string | null => readLocal(PREF_KEYS.notificationPrefs);
/** The stored notification preferences, each unreadable member at its default. */
export const getNotificationPrefs = (): NotificationPrefs => parseNotificationPrefs(getNotificationPrefsText());
export const setNotificationPrefs = (prefs: object): void =>
  writeLocal(PREF_KEYS.notificationPrefs, JSON.stringify(prefs));

/** The last time the app was opened, or null when absent or not a date. */
export function getLastOpenedAt(): string | null {
  const stored = readLocal(PREF_KEYS.lastOpenedAt);
  return stored !== null && !Number.isNaN(Date.parse(stored)) ? stored : null;
}

export const setLastOpenedAt = (iso: string): void => writeLocal(PREF_KEYS.lastOpenedAt, iso);

export function getActiveCalendarId(): string | null {
  const stored = readLocal(PREF_KEYS.activeCalendar);
  return stored ? stored : null;
}

/** Null forgets the active calendar. */
export function setActiveCalendarId(id: string | null): void {
  if (id) writeLocal(PREF_KEYS.activeCalendar, id);
  else removeLocal(PREF_KEYS.activeCalendar);
}

/** Ids of the calendars hidden in the schedule, or null when none are stored or the value is unreadable. */
export function getHiddenCalendarIds(): string[] | null {
  const stored = readLocal(PREF_KEYS.hiddenCalendars);
  if (stored === null) return null;
  try {
    const parsed: unknown = JSON.parse(stored);
    return Array.isArray(parsed) && parsed.every((id) => typeof id === 'string') ? parsed : null;
  } catch {
    return null;
  }
}

export const setHiddenCalendarIds = (ids: readonly string[]): void =>
  writeLocal(PREF_KEYS.hiddenCalendars, JSON.stringify(ids));

/** The schedule view the user last chose, or null when none is stored or it is not a view name. */
export function getScheduleViewMode(): ScheduleView | null {
  const stored = readLocal(PREF_KEYS.scheduleViewMode);
  return isScheduleView(stored) ? stored : null;
}

export const setScheduleViewMode = (view: ScheduleView): void => writeLocal(PREF_KEYS.scheduleViewMode, view);

/** The zoomed hour height: a stored number above 0 is clamped into the allowed range, anything else is null. */
export function getScheduleHourHeight(): number | null {
  const stored = readLocal(PREF_KEYS.scheduleHourHeight);
  const value = stored === null || stored.trim() === '' ? NaN : Number(stored);
  return Number.isFinite(value) && value > 0 ? clampHourHeight(value) : null;
}

export const setScheduleHourHeight = (height: number): void => writeLocal(PREF_KEYS.scheduleHourHeight, String(height));

export type TimeFormat = '12h' | '24h';

/** "12h" only for exactly that text. */
export const parseTimeFormat = (stored: string | null): TimeFormat => (stored === '12h' ? '12h' : '24h');

/** On unless the stored text is exactly "off". */
export const parseCrashReports = (stored: string | null): boolean => stored !== 'off';
