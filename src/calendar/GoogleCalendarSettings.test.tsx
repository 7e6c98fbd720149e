// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { MemoryRouter } from 'react-router';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { GoogleCalendarStatus } from './connection';

const status = vi.fn<() => Promise<GoogleCalendarStatus>>();
const configured = vi.fn(() => true);
const listGoogleCalendars = vi.fn();
const addCalendar = vi.fn();
const deleteCalendar = vi.fn();
const accessToken = vi.fn<() => Promise<string | null>>();

vi.mock('./app', () => ({
  connectGoogleCalendar: vi.fn(),
  disconnectGoogleCalendar: vi.fn(),
  getGoogleCalendarStatus: () => status(),
  getValidGoogleAccessToken: () => accessToken(),
  googleApi: { listGoogleCalendars: (...a: unknown[]) => listGoogleCalendars(...a), createGoogleCalendar: vi.fn() },
  googlePullIdle: async () => undefined,
  isGoogleCalendarConfigured: () => configured(),
  pullGoogleCalendar: vi.fn(),
}));
vi.mock('../store/appStore', async () => {
  const { create } = await import('zustand');
  const store = create(() => ({
    locale: 'en',
    settings: { theme: 'blue' },
    calendars: [{ id: 'local-1', googleCalendarId: 'work@group' }],
    addCalendar: (...a: unknown[]) => addCalendar(...a),
    deleteCalendar: (...a: unknown[]) => deleteCalendar(...a),
  }));
  return { useAppStore: store };
});
vi.mock('../sync', () => ({ useSyncStore: () => null }));

const { GoogleCalendarSettings } = await import('./GoogleCalendarSettings');
const { useAppStore } = await import('../store/appStore');

async function show() {
  const toast = vi.fn();
  render(
    <MemoryRouter>
      <GoogleCalendarSettings onToast={toast} />
    </MemoryRouter>,
  );
  await act(async () => undefined);
  await act(async () => undefined);
  return toast;
}

beforeEach(() => {
  configured.mockReturnValue(true);
  accessToken.mockReset();
  accessToken.mockResolvedValue('token');
  listGoogleCalendars.mockReset();
  listGoogleCalendars.mockResolvedValue([
    { id: 'me@example.com', summary: 'me@example.com', primary: true },
    { id: 'work@group', summary: 'Work' },
  ]);
});
afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
});

describe('Google Calendar settings', () => {
  it.each<[string, boolean, GoogleCalendarStatus, string, string | null, boolean?]>([
    ['a build without Google', false, { kind: 'notConnected' }, 'Not connected', 'Google Calendar is not available in this version.'],
    ['signed out after a connection', true, { kind: 'signedOut', hadConnection: true }, 'Sign in to keep Google Calendar', 'Sign in'],
    ['signed out, never connected', true, { kind: 'signedOut', hadConnection: false }, 'Sign in to use Google Calendar', 'Sign in'],
    ['legacy tokens waiting', true, { kind: 'reconnectAfterUpdate', email: 'old@example.com' }, 'Reconnect Google Calendar so it works on all your devices', 'Reconnect'],
    ['expired access', true, { kind: 'connected', email: 'me@example.com', expired: true }, 'Google Calendar access expired', 'Disconnect', true],
    ['not connected', true, { kind: 'notConnected' }, 'Not connected', 'Connect'],
  ])('%s', async (_name, isConfigured, answer, title, extra, calendarsSection = false) => {
    configured.mockReturnValue(isConfigured);
    status.mockResolvedValue(answer);
    await show();
    expect(screen.getByText(title)).toBeTruthy();
    if (extra) expect(screen.getByText(extra)).toBeTruthy();
    // The Calendars section follows the connected address, expired or not; its list only loads while access holds.
    expect(screen.queryByText('Calendars') !== null).toBe(calendarsSection);
    if (calendarsSection) expect(listGoogleCalendars).not.toHaveBeenCalled();
  });

  it.each<[string, () => void, string, boolean]>([
    ['no token comes back', () => accessToken.mockResolvedValue(null), "Couldn't load your Google calendars.", true],
    ['the listing fails', () => listGoogleCalendars.mockRejectedValueOnce(new Error('offline')), "Couldn't load your Google calendars.", true],
    ['access has expired', () => status.mockResolvedValue({ kind: 'connected', email: 'me@example.com', expired: true }), 'Reconnect to see your Google calendars.', false],
  ])('ends the calendar list in a row that says so when %s, never in "Syncing..."', async (_name, arrange, text, retries) => {
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    status.mockResolvedValue({ kind: 'connected', email: 'me@example.com', expired: false });
    arrange();
    await show();
    await act(async () => undefined);
    expect(screen.getByText(text)).toBeTruthy();
    expect(screen.queryByText('Syncing...')).toBeNull();
    expect(screen.queryByText('Try again') !== null).toBe(retries);
    if (!retries) return;
    accessToken.mockResolvedValue('token');
    await act(async () => {
      fireEvent.click(screen.getByText('Try again'));
    });
    await act(async () => undefined);
    expect(screen.getByText('Primary calendar')).toBeTruthy();
    expect(screen.queryByText(text)).toBeNull();
  });

  it('lists the account calendars when connected, offering Remove for a linked one and adding the others', async () => {
    status.mockResolvedValue({ kind: 'connected', email: 'me@example.com', expired: false });
    const toast = await show();
    expect(screen.getByText('Connected as me@example.com')).toBeTruthy();
    expect(screen.getByText('Primary calendar')).toBeTruthy();
    expect(screen.getByText('Remove')).toBeTruthy();
    fireEvent.click(screen.getByText('Add to app'));
    expect(addCalendar).toHaveBeenCalledWith({ name: 'me@example.com', colorKey: '#4285F4', googleCalendarId: 'me@example.com' });
    expect(toast).toHaveBeenCalledWith('me@example.com added');
    expect((screen.getByText('Create').closest('button') as HTMLButtonElement).disabled).toBe(true);
  });

  it('a double click on Add to app adds the calendar and leaves it added, though Remove takes its place', async () => {
    status.mockResolvedValue({ kind: 'connected', email: 'me@example.com', expired: false });
    addCalendar.mockImplementationOnce((c: { googleCalendarId: string }) =>
      useAppStore.setState((s) => ({ calendars: [...s.calendars, { id: 'local-2', googleCalendarId: c.googleCalendarId }] }) as never),
    );
    await show();
    fireEvent.click(screen.getByText('Add to app'), { detail: 1 });
    const removes = screen.getAllByText('Remove');
    expect(removes).toHaveLength(2);
    await act(async () => void fireEvent.click(removes[0]!, { detail: 2 }));
    expect(deleteCalendar).not.toHaveBeenCalled();
  });
});
