/**
 * Automatic Google pulls: at start, every minute while the app is active,
 * when it becomes active again and on window focus; and the refresh state
 * screens show.
 */
import { useEffect } from 'react';
import { useAuthStore } from '../auth';
import { onAppActive } from '../platform/appActive';
import { useAppStore } from '../store/appStore';
import { useSyncStore } from '../sync';
import {
  forgetRemovedCalendarState,
  getGoogleCalendarStatus,
  installGoogleCalendar,
  isGoogleCalendarConfigured,
  pullGoogleCalendar,
  readOnlyCalendarIds,
} from './app';
import { GoogleAuthExpiredError } from './errors';
import { useGoogleRefreshState, type RefreshError } from './refreshState';

export const AUTO_PULL_MS = 60_000;


/** Reads which calendars are read-only, as the pulls recorded them; a failed read keeps what is known. */
export async function loadCalendarAccess(): Promise<void> {
  try {
    const ids = await readOnlyCalendarIds();
    if (ids.join('\n') !== useGoogleRefreshState.getState().readOnlyCalendars.join('\n')) {
      useGoogleRefreshState.setState({ readOnlyCalendars: ids });
    }
  } catch (error) {
    console.error('[google-calendar] reading calendar access failed', error);
  }
}

/** One pull through the gate; reloads the store after changes or a failure. */
export async function runGooglePull(force: boolean, onFailure?: (kind: RefreshError) => void): Promise<void> {
  const pull = pullGoogleCalendar(force);
  if (!pull) return;
  if (force) useGoogleRefreshState.setState({ busy: true });
  try {
    const changes = await pull;
    if (changes > 0) await useAppStore.getState().hydrate();
    useGoogleRefreshState.setState({ error: null });
  } catch (error) {
    await useAppStore.getState().hydrate().catch(() => undefined);
    const kind: RefreshError = error instanceof GoogleAuthExpiredError ? 'expired' : 'failed';
    useGoogleRefreshState.setState({ error: kind });
    console.error('[google-calendar] refresh failed', error);
    onFailure?.(kind);
  } finally {
    await loadCalendarAccess();
    if (force) useGoogleRefreshState.setState({ busy: false });
  }
}

function useGoogleAutoPull(): void {
  const hasCalendars = useAppStore((s) => s.calendars.length > 0);
  const calendarIds = useAppStore((s) => s.calendars.map((c) => c.id).join('\n'));
  const lastSyncedAt = useSyncStore((s) => s.lastSyncedAt);
  const signedIn = useAuthStore((s) => !!s.user);
  const connected = useGoogleRefreshState((s) => s.connected);

  useEffect(() => {
    let live = true;
    if (!hasCalendars || !isGoogleCalendarConfigured()) {
      useGoogleRefreshState.setState({ connected: false });
      return;
    }
    getGoogleCalendarStatus().then(
      (status) => {
        if (!live) return;
        useGoogleRefreshState.setState({
          connected: status.kind === 'connected',
          ...(status.kind === 'connected' && status.expired ? { error: 'expired' as const } : {}),
        });
      },
      () => undefined,
    );
    return () => {
      live = false;
    };
  }, [hasCalendars, lastSyncedAt, signedIn]);

  useEffect(() => {
    // Pulls drop them too, but none runs once the last calendar is gone.
    void forgetRemovedCalendarState()
      .catch((error: unknown) => console.error('[google-calendar] forgetting removed calendars failed', error))
      .then(loadCalendarAccess);
  }, [calendarIds]);

  useEffect(() => {
    if (!connected || !hasCalendars) return;
    const pull = () => void runGooglePull(false);
    pull();
    const timer = setInterval(() => {
      if (typeof document === 'undefined' || document.visibilityState === 'visible') pull();
    }, AUTO_PULL_MS);
    const stopActive = onAppActive(pull);
    window.addEventListener('focus', pull);
    return () => {
      clearInterval(timer);
      stopActive();
      window.removeEventListener('focus', pull);
    };
  }, [connected, hasCalendars]);
}

/** Mounted once by the root layout; renders nothing. */
export function GoogleAutoPull() {
  useEffect(installGoogleCalendar, []);
  useGoogleAutoPull();
  return null;
}

/** For screens: the refresh state and a forced refresh, or null while Google is not connected with calendars. */
export function useGoogleRefresh(onFailure: (kind: RefreshError) => void) {
  const hasCalendars = useAppStore((s) => s.calendars.length > 0);
  const state = useGoogleRefreshState();
  const active = state.connected && hasCalendars;
  useEffect(() => {
    if (active) void runGooglePull(false);
  }, [active]);
  if (!active) return null;
  return { busy: state.busy, error: state.error, refresh: () => runGooglePull(true, onFailure) };
}

installGoogleCalendar();
