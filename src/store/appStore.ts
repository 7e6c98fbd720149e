/**
 * The central store's first shape: whether the database is open and the
 * settings the frame needs. Records, loading and actions grow here later.
 */
import { create } from 'zustand';
import { errorDetail, getDb, initDb, settings as settingsTable } from '../db';
import { DEFAULT_SETTINGS, type Settings } from '../lib/constants';
import type { Locale } from '../i18n/locale';
import { getStoredLocale } from '../platform/prefs';

export interface AppState {
  ready: boolean;
  /** The kind of load failure; on the desktop always "unknown". */
  dbError: string | null;
  dbErrorDetail: string | null;
  settings: Settings;
  locale: Locale;
  init(): Promise<void>;
}

export const useAppStore = create<AppState>()((set) => ({
  ready: false,
  dbError: null,
  dbErrorDetail: null,
  settings: { ...DEFAULT_SETTINGS },
  locale: getStoredLocale(),
  async init() {
    try {
      await initDb();
      const row = await getDb().select().from(settingsTable).get();
      const { id: _id, ...stored } = row ?? { id: '' };
      // The interface scale is never stored: every load starts at 1.
      set({ settings: { ...DEFAULT_SETTINGS, ...stored, uiScale: 1 }, ready: true });
    } catch (err) {
      console.error('[store] hydrate failed', err);
      set({ dbError: 'unknown', dbErrorDetail: errorDetail(err) });
    }
  },
}));

// Loading starts the moment the store is first loaded in a page.
if (typeof window !== 'undefined') void useAppStore.getState().init();
