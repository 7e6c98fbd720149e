/** Builds the central store: its data, loading and upkeep, and every action. */
import { create } from 'zustand';
import { errorDetail, storageFailure } from '../db';
import type { Locale } from '../i18n/locale';
import { getStoredLocale } from '../platform/prefs';
import { blockActions } from './actions/blocks';
import { calendarActions } from './actions/calendars';
import { goalActions } from './actions/goals';
import { habitActions } from './actions/habits';
import { profileSettingsActions } from './actions/profileSettings';
import { rewardActions } from './actions/rewards';
import { routineActions } from './actions/routines';
import { sphereActions } from './actions/spheres';
import { taskActions } from './actions/tasks';
import { replaceAllDomainRows } from './bulkWrite';
import { exportState, importState } from './exportImport';
import { hydrate } from './hydrate';
import { readStatePatch } from './readers/entrance';
import { setLocale } from './localeSwitch';
import { resetAll } from './reset';
import { seedSpheres } from './seed';
import { initialData, type StoreAccess, type StoreData } from './state';
import { init } from './upkeep';

function operations(store: StoreAccess) {
  return {
    hydrate: () => hydrate(store),
    init: () => init(store),
    setLocale: (locale: Locale) => setLocale(store, locale),
    resetAll: () => resetAll(store),
    exportState: () => exportState(store),
    importState: (text: string) => importState(store, text),
    replaceAllDomainRows: (state: StoreData, clean = false, keepLinks = false) =>
      replaceAllDomainRows(state, clean, keepLinks),
    ...goalActions(store),
    ...taskActions(store),
    ...habitActions(store),
    ...rewardActions(store),
    ...profileSettingsActions(store),
    ...sphereActions(store),
    ...calendarActions(store),
    ...blockActions(store),
    ...routineActions(store),
  };
}

export type StoreOperations = ReturnType<typeof operations>;
export type AppState = StoreData & StoreOperations;

export function createAppStore() {
  const store = create<AppState>()((set, get) => {
    const access: StoreAccess = { get, set: (patch) => set(readStatePatch(patch, get())) };
    const locale = getStoredLocale();
    return { ...initialData(locale, seedSpheres(locale)), ...operations(access) };
  });
  // Whatever is set from outside the store's own operations is read the same way.
  const setState = store.setState;
  store.setState = (update, replace) =>
    setState((typeof update === 'function' ? (s: AppState) => readStatePatch(update(s), s) : readStatePatch(update, store.getState())) as never, replace as never);
  return store;
}

export type AppStore = ReturnType<typeof createAppStore>;

/**
 * The first load: a failure leaves the store not ready and shows the
 * database error. A database the host refused for a reason the user can put
 * right is named by that reason, with the path it names as the detail.
 */
export async function startLoading(store: AppStore): Promise<void> {
  try {
    await store.getState().hydrate();
  } catch (err) {
    console.error('[store] hydrate failed', err);
    const failure = storageFailure(err);
    if (failure && 'path' in failure) store.setState({ dbError: failure.kind, dbErrorDetail: failure.path });
    else store.setState({ dbError: 'unknown', dbErrorDetail: errorDetail(err) });
  }
}
