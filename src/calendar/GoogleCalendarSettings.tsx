/**
 * The Google Calendar part of the settings screen: the connection row and,
 * while connected, the account's Google calendars to add, remove or create.
 * The settings screen mounts it and passes its toast.
 */
import { useCallback, useEffect, useState } from 'react';
import { useNavigate } from 'react-router';
import { RowButton, RowDivider, SettingRow, SettingsGroup, SettingsSection } from '../components/settingsRows';
import { Border, Surface, TextColor } from '../components/tokens';
import { useLocale } from '../components/useFrameSettings';
import { useAuthStore } from '../auth';
import { setActiveCalendarId, getActiveCalendarId } from '../platform/devicePrefs';
import { useAppStore } from '../store/appStore';
import { useSyncStore } from '../sync';
import type { CalendarListEntry } from './api';
import {
  connectGoogleCalendar,
  disconnectGoogleCalendar,
  getGoogleCalendarStatus,
  getValidGoogleAccessToken,
  googleApi,
  googlePullIdle,
  isGoogleCalendarConfigured,
  pullGoogleCalendar,
} from './app';
import { GoogleAuthCancelledError, GoogleAuthExpiredError } from './errors';
import { GOOGLE_SETTINGS_TEXTS } from './googleSettings.texts';
import { onePress } from '../components/onePress';

export const GOOGLE_CALENDAR_COLOUR = '#4285F4';

type Notice = { kind: 'signInToUse' | 'signInToKeep' } | { kind: 'reconnectAfterUpdate'; email: string } | null;

export function GoogleCalendarSettings({ onToast }: { onToast: (text: string) => void }) {
  const t = GOOGLE_SETTINGS_TEXTS[useLocale()];
  const navigate = useNavigate();
  const signedIn = useAuthStore((s) => !!s.user);
  const lastSyncedAt = useSyncStore((s) => s.lastSyncedAt);
  const storeCalendars = useAppStore((s) => s.calendars);
  const configured = isGoogleCalendarConfigured();
  const [email, setEmail] = useState<string | null>(null);
  const [expired, setExpired] = useState(false);
  const [notice, setNotice] = useState<Notice>(null);
  const [connecting, setConnecting] = useState(false);
  const [pulling, setPulling] = useState(false);
  const [listed, setListed] = useState<CalendarListEntry[] | null>(null);
  const [listFailed, setListFailed] = useState(false);
  const [name, setName] = useState('');
  const [creating, setCreating] = useState(false);

  useEffect(() => {
    if (!configured) return;
    let live = true;
    getGoogleCalendarStatus().then(
      (status) => {
        if (!live) return;
        if (status.kind === 'connected') {
          setEmail(status.email);
          setExpired(status.expired);
          setNotice(null);
        } else if (status.kind === 'signedOut') {
          setEmail(null);
          setNotice({ kind: status.hadConnection ? 'signInToKeep' : 'signInToUse' });
        } else if (status.kind === 'reconnectAfterUpdate') {
          setEmail(null);
          setNotice({ kind: 'reconnectAfterUpdate', email: status.email });
        } else {
          setEmail(null);
          setNotice(null);
        }
      },
      () => undefined,
    );
    return () => {
      live = false;
    };
  }, [configured, signedIn, lastSyncedAt]);

  const report = useCallback(
    (error: unknown) => {
      if (error instanceof GoogleAuthExpiredError) {
        setExpired(true);
        onToast(t.accessExpired);
      } else onToast(t.noResponse);
    },
    [onToast, t],
  );

  // The list ends in its calendars or in a row that says why not, never in "Syncing...".
  const listCalendars = useCallback(async () => {
    setListed(null);
    setListFailed(false);
    try {
      const token = await getValidGoogleAccessToken();
      if (!token) {
        setListFailed(true);
        return;
      }
      setListed(await googleApi.listGoogleCalendars(token));
    } catch (error) {
      console.error('[google-calendar] list calendars failed', error);
      report(error);
      setListFailed(true);
    }
  }, [report]);

  useEffect(() => {
    if (email && !expired) void listCalendars();
  }, [email, expired, listCalendars]);

  const connect = async () => {
    setConnecting(true);
    try {
      setEmail(await connectGoogleCalendar());
      setExpired(false);
      setNotice(null);
    } catch (error) {
      if (error instanceof GoogleAuthCancelledError) onToast(t.cancelled);
      else {
        console.error('[google-calendar] connect failed', error);
        onToast(t.connectFailed);
      }
    } finally {
      setConnecting(false);
    }
  };

  const disconnect = async () => {
    await googlePullIdle();
    await disconnectGoogleCalendar();
    const store = useAppStore.getState();
    for (const c of store.calendars) store.deleteCalendar(c.id);
    setActiveCalendarId(null);
    setListed(null);
    setEmail(null);
    setExpired(false);
    setNotice(null);
  };

  const syncNow = async () => {
    setPulling(true);
    try {
      await pullGoogleCalendar(true);
      onToast(t.synced);
    } catch (error) {
      console.error('[google-calendar] sync failed', error);
      report(error);
    } finally {
      await useAppStore.getState().hydrate().catch(() => undefined);
      setPulling(false);
    }
  };

  const addToApp = (entry: { id: string; summary?: string }) => {
    const calendarName = entry.summary || entry.id;
    useAppStore.getState().addCalendar({ name: calendarName, colorKey: GOOGLE_CALENDAR_COLOUR, googleCalendarId: entry.id });
    onToast(t.added(calendarName));
  };

  const removeFromApp = async (googleId: string) => {
    const linked = useAppStore.getState().calendars.find((c) => c.googleCalendarId === googleId);
    if (!linked) return;
    await googlePullIdle();
    if (getActiveCalendarId() === linked.id) setActiveCalendarId(null);
    useAppStore.getState().deleteCalendar(linked.id);
  };

  const create = async () => {
    const trimmed = name.trim();
    if (!trimmed) return;
    setCreating(true);
    try {
      const token = await getValidGoogleAccessToken();
      if (!token) return;
      const made = await googleApi.createGoogleCalendar(token, trimmed);
      addToApp(made);
      setName('');
      await listCalendars();
    } catch (error) {
      console.error('[google-calendar] create calendar failed', error);
      report(error);
    } finally {
      setCreating(false);
    }
  };

  const row = (() => {
    if (!configured) return <SettingRow title={t.notConnected} desc={t.notAvailable} />;
    if (notice?.kind === 'signInToUse' || notice?.kind === 'signInToKeep') {
      return <SettingRow title={t[notice.kind]} desc={t.signInWhy} control={<RowButton label={t.signIn} onPress={() => navigate('/account')} />} />;
    }
    if (notice?.kind === 'reconnectAfterUpdate') {
      return (
        <SettingRow
          title={t.reconnectAfterUpdate}
          desc={notice.email ? t.connectedAs(notice.email) : undefined}
          control={<RowButton label={connecting ? t.connecting : t.reconnect} disabled={connecting} onPress={connect} />}
        />
      );
    }
    if (email && expired) {
      return (
        <SettingRow
          title={t.accessExpired}
          desc={t.connectedAs(email)}
          control={
            <>
              <RowButton label={connecting ? t.connecting : t.reconnect} disabled={connecting} onPress={connect} />
              <RowButton label={t.disconnect} tone="danger" onPress={disconnect} />
            </>
          }
        />
      );
    }
    if (email) {
      return (
        <SettingRow
          title={t.connectedAs(email)}
          control={
            <>
              <RowButton label={pulling ? t.syncing : t.syncNow} disabled={pulling} onPress={syncNow} />
              <RowButton label={t.disconnect} tone="danger" onPress={disconnect} />
            </>
          }
        />
      );
    }
    return (
      <SettingRow
        title={t.notConnected}
        desc={t.connectWhy}
        control={<RowButton label={connecting ? t.connecting : t.connect} disabled={connecting} onPress={connect} />}
      />
    );
  })();

  return (
    <div data-testid="google-calendar-settings" style={{ display: 'flex', flexDirection: 'column', gap: 24 }}>
      <SettingsSection title={t.section}>
        <SettingsGroup>{row}</SettingsGroup>
      </SettingsSection>
      {email ? (
        <SettingsSection title={t.calendars}>
          <p style={{ margin: 0, padding: '0 4px', fontSize: 13, lineHeight: '18px', color: TextColor.secondary }}>{t.calendarsNote}</p>
          <SettingsGroup>
            {expired ? (
              <SettingRow title={t.listExpired} />
            ) : listFailed ? (
              <SettingRow title={t.listFailed} control={<RowButton label={t.retry} onPress={() => void listCalendars()} />} />
            ) : listed === null ? (
              <SettingRow title={t.syncing} />
            ) : null}
            {(expired || listFailed ? [] : (listed ?? [])).map((entry) => {
              const linked = storeCalendars.some((c) => c.googleCalendarId === entry.id);
              return (
                <div key={entry.id}>
                  <SettingRow
                    title={entry.primary ? t.primary : entry.summary || entry.id}
                    desc={entry.primary ? entry.summary : undefined}
                    control={
                      // Add and Remove take each other's place: a double click must not do both.
                      linked ? (
                        <RowButton label={t.remove} tone="danger" onPress={onePress(() => void removeFromApp(entry.id))} />
                      ) : (
                        <RowButton label={t.addToApp} onPress={onePress(() => addToApp(entry))} />
                      )
                    }
                  />
                  <RowDivider />
                </div>
              );
            })}
            <div style={{ minHeight: 44, padding: '8px 16px', boxSizing: 'border-box', display: 'flex', flexWrap: 'wrap', alignItems: 'center', gap: 12 }}>
              <input
                aria-label={t.newName}
                placeholder={t.newName}
                value={name}
                onChange={(e) => setName(e.target.value)}
                style={{ flex: '1 1 180px', minWidth: 0, height: 32, padding: '0 10px', borderRadius: 8, border: `1px solid ${Border.hairline}`, background: Surface.canvas, color: TextColor.primary, fontSize: 15 }}
              />
              <RowButton label={t.create} busy={creating} disabled={creating || name.trim() === ''} onPress={() => void create()} />
            </div>
          </SettingsGroup>
        </SettingsSection>
      ) : null}
    </div>
  );
}
