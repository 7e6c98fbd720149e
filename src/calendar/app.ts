/**
 * Google Calendar wired to the app: its database, the signed-in session, the
 * build's Google origins and client id, the host's loopback listener, the
 * sync engine and the central store.
 */
import { useAuthStore, getSupabase, isSyncConfigured, setAccountHooks } from '../auth';
import { bridgeLoopbackHost } from '../auth/loopback';
import { BUILD_SETTINGS } from '../config/buildSettings';
import { flushDb, getDb } from '../db';
import { detectKestrin } from '../platform/isKestrin';
import { getNotificationPrefs } from '../platform/devicePrefs';
import { setBlockPusher } from '../store/actions/googlePush';
import { getReconciledOnce } from '../store/accountLink';
import { syncNow } from '../sync';
import { createCalendarApi } from './api';
import { scheduleBlockLabels } from './blockLabels';
import { deleteCalendarInGoogle as deleteInGoogle } from './calendarDelete';
import { createGoogleConnection } from './connection';
import { forgetRemovedCalendars, getReadOnlyCalendarIds } from './linkState';
import { createPullGate, idleWithin, PULL_GATE_MS } from './pullGate';
import { noteKeptWithoutCalendar } from './pushNotice';
import { createGoogleSync } from './sync';

/** The desktop client id; the plain web page and a build without a backend have none. */
export function googleClientId(): string | null {
  if (!detectKestrin() || !isSyncConfigured()) return null;
  return BUILD_SETTINGS.googleClientIdDesktop || null;
}

export const isGoogleCalendarConfigured = (): boolean => googleClientId() !== null;

export const googleConnection = createGoogleConnection({
  db: getDb,
  get clientId() {
    return googleClientId();
  },
  accountsOrigin: BUILD_SETTINGS.googleAccountsOrigin,
  tokenOrigin: BUILD_SETTINGS.googleOAuthTokenOrigin,
  apiOrigin: BUILD_SETTINGS.googleApiOrigin,
  backendOrigin: BUILD_SETTINGS.backendOrigin,
  publishableKey: BUILD_SETTINGS.backendPublishableKey,
  async sessionToken() {
    if (!isSyncConfigured() || !useAuthStore.getState().user) return null;
    return (await getSupabase().auth.getSession()).data.session?.access_token ?? null;
  },
  firstSyncDone: getReconciledOnce,
  syncNow: () => syncNow(),
  loopback: bridgeLoopbackHost,
  fetch: (...args) => fetch(...args),
});

export const googleApi = createCalendarApi(BUILD_SETTINGS.googleApiOrigin);

export const googleSync = createGoogleSync({
  db: getDb,
  connection: googleConnection,
  api: googleApi,
  blockLabels: scheduleBlockLabels,
  notificationPrefs: getNotificationPrefs,
  flush: flushDb,
  insertRefused: (calendar) => noteKeptWithoutCalendar(calendar.name),
});

const gate = createPullGate(() => googleSync.pullGoogleCalendarEvents(), PULL_GATE_MS);

export const pullGoogleCalendar = (force = false) => gate.run(force);
export const googlePullIdle = () => idleWithin(gate);

/** Local calendars the account may only read in Google, as the last pulls found them. */
export const readOnlyCalendarIds = () => getReadOnlyCalendarIds(getDb());

/** Drops what this device kept for calendars removed here or on another device. */
export const forgetRemovedCalendarState = () => forgetRemovedCalendars(getDb());

export const deleteCalendarInGoogle = (googleCalendarId: string) => deleteInGoogle(googleConnection, googleApi, googleCalendarId);

export const {
  connectGoogleCalendar,
  getValidGoogleAccessToken,
  getGoogleCalendarStatus,
  disconnectGoogleCalendar,
  wipeGoogleCalendarState,
  forgetGoogleCalendarOnSignOut,
  forgetGoogleCalendarOnSwitch,
  revokeGoogleOnAccountDeletion,
  isGoogleGrantExpired,
  getConnectedEmail,
} = googleConnection;

let installed = false;

/** Hands the store's block changes to the push, and the account's clean-ups to the connection. */
export function installGoogleCalendar(): void {
  if (installed) return;
  installed = true;
  setBlockPusher({ push: googleSync.pushBlockToGoogle, pushDeleted: googleSync.pushBlockDeletedToGoogle });
  setAccountHooks({ forgetGoogleCalendarOnSignOut, revokeGoogleOnAccountDeletion });
}
