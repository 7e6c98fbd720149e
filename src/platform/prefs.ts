import { DEFAULT_LOCALE, isLocale, type Locale } from '../i18n/locale';
import { readLocal, removeLocal, writeLocal } from './localStore';

/** Device preference keys (kept exactly; stored values must be found again). */
export const PREF_KEYS = {
  locale: 'velmarind-locale',
  customDataDir: 'velmarind-custom-data-dir',
  onboardingSeen: 'velmarind-onboarding-seen',
  firstStepsDismissed: 'velmarind-first-steps-dismissed',
  firstStepsCollapsed: 'velmarind-first-steps-collapsed',
  tour: 'velmarind-tour',
  coachSeen: 'velmarind-coach-seen',
  notificationPrefs: 'velmarind-notification-prefs',
  lastOpenedAt: 'velmarind-last-opened-at',
  activeCalendar: 'velmarind-active-calendar',
  // Holds the ids of the HIDDEN calendars, despite its name.
  hiddenCalendars: 'velmarind-visible-calendars',
  sidebarCollapsed: 'sidebar-collapsed',
  sidebarWidth: 'sidebar-width',
  fontPreset: 'font-preset',
  timeFormat: 'time-format',
  crashReports: 'crash-reports',
  tabBar: 'tab-bar',
  progressSection: 'progress-section',
  scheduleViewMode: 'schedule-view-mode',
  scheduleHourHeight: 'schedule-hour-height',
  // Time of the last update check (ms), so two starts within six hours check once.
  updateCheckedAt: 'velmarind-update-checked-at',
} as const;

export function getStoredLocale(): Locale {
  const stored = readLocal(PREF_KEYS.locale);
  return isLocale(stored) ? stored : DEFAULT_LOCALE;
}

export function setStoredLocale(locale: Locale): void {
  writeLocal(PREF_KEYS.locale, locale);
}

/** The remembered database folder, or null for the host's default one. */
export function getCustomDataDir(): string | null {
  const dir = readLocal(PREF_KEYS.customDataDir);
  return dir ? dir : null;
}

/** Remembers the database folder (null: the host's default one). */
export function setCustomDataDir(dir: string | null): void {
  if (dir) writeLocal(PREF_KEYS.customDataDir, dir);
  else removeLocal(PREF_KEYS.customDataDir);
}
