import { DEFAULT_LOCALE, isLocale, type Locale } from '../i18n/locale';
import { readLocal, writeLocal } from './localStore';

/** Device preference keys (kept exactly; stored values must be found again). */
export const PREF_KEYS = {
  locale: 'velmarind-locale',
  customDataDir: 'velmarind-custom-data-dir',
  sidebarCollapsed: 'sidebar-collapsed',
  sidebarWidth: 'sidebar-width',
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
