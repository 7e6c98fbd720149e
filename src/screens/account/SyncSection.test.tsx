// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { MemoryRouter } from 'react-router';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { create } from 'zustand';

const sync = vi.hoisted(() => ({
  getWrapMethod: vi.fn<() => Promise<'server' | 'passphrase' | null>>(),
  enablePassphrase: vi.fn(),
  disablePassphrase: vi.fn(),
  ensureDek: vi.fn(),
  resetCloud: vi.fn(),
  clearPushPause: vi.fn(),
  syncNow: vi.fn(async () => undefined),
  finishLocalReset: vi.fn(),
  acceptPassphraseDowngrade: vi.fn(),
}));

vi.mock('../../sync', async () => {
  const { PassphraseAlreadyOnError } = await import('../../sync/errors');
  const useSyncStore = create(() => ({ status: 'idle', lastSyncedAt: null as string | null, error: null, failedRows: 0, refusedRows: 0, unsentRows: [] as UnsentRow[] }));
  return {
    ...sync,
    PassphraseAlreadyOnError,
    useSyncStore,
    withSyncPaused: <T,>(work: () => Promise<T>) => work(),
    useSyncNow: () => ({ busy: false, done: false, press: () => undefined }),
  };
});

// The shared checkbox's spring animation cannot run in this DOM; a plain one stands in.
vi.mock('../../components/controls/Checkbox', () => ({
  Checkbox: ({ checked, onPress, label }: { checked: boolean; onPress: () => void; label?: string }) => (
    <button type="button" role="checkbox" aria-checked={checked} aria-label={label} onClick={onPress} />
  ),
}));

import { useAuthStore, WrongPasswordError } from '../../auth';
import type { Locale } from '../../i18n/locale';
import { useAppStore } from '../../store/appStore';
import { useSyncStore, type SyncStatus, type UnsentRow } from '../../sync';
import { SyncSection } from './SyncSection';

function renderSection() {
  return render(
    <MemoryRouter>
      <SyncSection onNotice={() => undefined} />
    </MemoryRouter>,
  );
}

beforeEach(() => {
  useAuthStore.setState({ user: { id: 'u1', email: 'me@example.com' }, status: 'signed-in' });
  useSyncStore.setState({ status: 'idle', lastSyncedAt: null, failedRows: 0, refusedRows: 0, unsentRows: [] });
  useAppStore.setState({ locale: 'en' });
  sync.getWrapMethod.mockResolvedValue('server');
});
afterEach(() => {
  cleanup();
  vi.clearAllMocks();
});

describe('sync section', () => {
  it('while a device waits for the adoption choice shows only the account and status rows', async () => {
    useSyncStore.setState({ status: 'needs-adopt-choice' });
    renderSection();
    await waitFor(() => expect(sync.getWrapMethod).toHaveBeenCalled());
    expect(screen.getByTestId('sync-email').textContent).toBe('me@example.com');
    expect(screen.getByTestId('sync-status-row').textContent).toBe("A decision is waiting about this device's data");
    expect(screen.queryByText('Sync now')).toBeNull();
    for (const hidden of ['Extra privacy', 'Reset cloud copy', 'Delete account']) expect(screen.queryByText(hidden)).toBeNull();
  });

  it('hides the privacy row for an account without a wrap', async () => {
    sync.getWrapMethod.mockResolvedValue(null);
    renderSection();
    await waitFor(() => expect(sync.getWrapMethod).toHaveBeenCalled());
    await act(async () => undefined);
    expect(screen.queryByText('Extra privacy')).toBeNull();
    expect(screen.getByText('Reset cloud copy')).toBeTruthy();
  });

  it("shows the privacy row once a sync made the account's key while the section was open", async () => {
    sync.getWrapMethod.mockResolvedValue(null);
    renderSection();
    await waitFor(() => expect(sync.getWrapMethod).toHaveBeenCalled());
    sync.getWrapMethod.mockResolvedValue('server');
    await act(async () => useSyncStore.setState({ lastSyncedAt: '2026-03-14T09:00:00.000Z' }));
    expect(await screen.findByRole('switch', { name: 'Extra privacy' })).toBeTruthy();
  });

  it('leaves the toggle off when the enable dialog is cancelled, and keeps "Turn on" inactive until the fields pass', async () => {
    renderSection();
    const toggle = await screen.findByRole('switch', { name: 'Extra privacy' });
    fireEvent.click(toggle);
    const dialog = await screen.findByTestId('passphrase-dialog');
    const turnOn = () => screen.getByRole('button', { name: 'Turn on' }) as HTMLButtonElement;
    expect(screen.getByText('Must be at least 8 characters')).toBeTruthy();
    expect(turnOn().disabled).toBe(true);
    fireEvent.change(screen.getByLabelText('Passphrase'), { target: { value: 'harbour-lights' } });
    fireEvent.change(screen.getByLabelText('Confirm passphrase'), { target: { value: 'harbour-light' } });
    expect(screen.getByText("Passphrases don't match")).toBeTruthy();
    fireEvent.change(screen.getByLabelText('Confirm passphrase'), { target: { value: 'harbour-lights' } });
    expect(turnOn().disabled).toBe(true);
    fireEvent.click(screen.getAllByRole('checkbox')[0]!);
    expect(turnOn().disabled).toBe(false);
    fireEvent.click(screen.getByRole('button', { name: 'Cancel' }));
    await waitFor(() => expect(dialog.isConnected).toBe(false));
    expect(toggle.getAttribute('aria-checked')).toBe('false');
    expect(sync.enablePassphrase).not.toHaveBeenCalled();
  });

  it('a cloud reset sends the proof, then syncs and reads the wrap again; a wrong password shows in the panel', async () => {
    renderSection();
    fireEvent.click(await screen.findByRole('button', { name: 'Reset' }));
    fireEvent.change(screen.getByLabelText('Account password'), { target: { value: 'nope' } });
    sync.resetCloud.mockRejectedValueOnce(new WrongPasswordError());
    fireEvent.click(screen.getByRole('button', { name: 'Erase and replace' }));
    await waitFor(() => expect(screen.getByTestId('reset-error').textContent).toBe('Wrong password'));
    // Editing the proof clears the error.
    fireEvent.change(screen.getByLabelText('Account password'), { target: { value: 'right-password' } });
    expect(screen.queryByTestId('reset-error')).toBeNull();
    sync.resetCloud.mockResolvedValueOnce(undefined);
    fireEvent.click(screen.getByRole('button', { name: 'Erase and replace' }));
    await waitFor(() => expect(screen.queryByTestId('reset-panel')).toBeNull());
    expect(sync.resetCloud).toHaveBeenLastCalledWith({ password: 'right-password' });
    expect(sync.clearPushPause).toHaveBeenCalled();
    expect(sync.syncNow).toHaveBeenCalled();
    await waitFor(() => expect(sync.getWrapMethod).toHaveBeenCalledTimes(2));
  });

  it.each<[Locale, SyncStatus, number, string | null]>([
    ['en', 'idle', 0, null],
    ['en', 'idle', 1, 'Sync could not apply 1 item from the cloud'],
    ['en', 'error', 500, 'Sync could not apply 500 items from the cloud'],
    ['ru', 'idle', 3, 'Синхронизация не смогла применить 3 записи из облака'],
    ['uk', 'idle', 11, 'Синхронізація не змогла застосувати 11 записів з хмари'],
    ['ro', 'idle', 20, 'Sincronizarea nu a putut aplica 20 de elemente din cloud'],
    ['de', 'quota-exceeded', 1, 'Die Synchronisierung konnte 1 Eintrag aus der Cloud nicht übernehmen'],
    // The section shows nothing but the decision while one is waiting.
    ['en', 'needs-adopt-choice', 4, null],
  ])('in %s, status %s, failedRows %i: shows %j', async (locale, status, failedRows, expected) => {
    useAppStore.setState({ locale });
    useSyncStore.setState({ status, failedRows });
    renderSection();
    await waitFor(() => expect(sync.getWrapMethod).toHaveBeenCalled());
    const row = screen.queryByTestId('sync-failed-rows');
    if (expected === null) return expect(row).toBeNull();
    expect(row?.textContent).toBe(expected);
  });

  // A sync that ends in rows the cloud refused says so, not that the server is out of reach.
  it.each<[Locale, SyncStatus, number, string]>([
    ['en', 'error', 0, 'Not synced yet · having trouble reaching the server'],
    ['en', 'error', 2, "Not synced yet · some changes could not be merged with the account's newer copies; retrying at every sync"],
    ['de', 'error', 1, 'Noch nicht synchronisiert · einige Änderungen ließen sich nicht mit den neueren Kopien im Konto zusammenführen; neuer Versuch bei jeder Synchronisierung'],
    ['en', 'idle', 0, 'Not synced yet'],
  ])('in %s, status %s with %i refused row(s), describes the account as %j', async (locale, status, refusedRows, expected) => {
    useAppStore.setState({ locale });
    useSyncStore.setState({ status, refusedRows });
    renderSection();
    await waitFor(() => expect(sync.getWrapMethod).toHaveBeenCalled());
    expect(screen.getByText(expected)).toBeTruthy();
  });

  // Records the cloud cannot take: each named by kind and title, with why, and the sync not called fine.
  it.each<[Locale, UnsentRow[], string, string[]]>([
    [
      'en',
      [{ table: 'tasks', id: 'big', title: 'Collected notes', reason: 'too-large' }],
      'Could not sync 1 item',
      ['Task “Collected notes”: too large for the cloud (over 1 MB). Shorten it to sync it.'],
    ],
    [
      'ru',
      [
        { table: 'habits', id: 'h', title: 'Бег', reason: 'too-large' },
        { table: 'settings', id: 'singleton', title: null, reason: 'refused' },
      ],
      'Не удалось синхронизировать 2 записи',
      [
        'Привычка «Бег»: размер больше 1 МБ, облако такие записи не принимает. Сократите запись, чтобы синхронизировать её.',
        'Настройки: облако не приняло одно из значений. Измените запись, чтобы попробовать снова.',
      ],
    ],
    ['de', [{ table: 'blocks', id: 'b', title: 'Fokus', reason: 'refused' }], 'Nicht synchronisiert: 1 Eintrag', ['Kalenderblock „Fokus“: Die Cloud hat einen Wert darin abgelehnt. Eine Änderung versucht es erneut.']],
  ])('in %s names the records that could not be sent', async (locale, unsentRows, title, items) => {
    useAppStore.setState({ locale });
    useSyncStore.setState({ status: 'error', unsentRows });
    renderSection();
    await waitFor(() => expect(sync.getWrapMethod).toHaveBeenCalled());
    expect(screen.getByText(title)).toBeTruthy();
    expect([...screen.getByTestId('sync-unsent-rows').querySelectorAll('li')].map((li) => li.textContent)).toEqual(items);
    expect(screen.queryByText(/having trouble reaching the server|не удаётся связаться|Server schwer erreichbar/)).toBeNull();
  });

  it('signed out offers the account screen', () => {
    useAuthStore.setState({ user: null, status: 'signed-out' });
    renderSection();
    expect(screen.getByText('Not signed in')).toBeTruthy();
    expect(screen.getByRole('button', { name: 'Go to account' })).toBeTruthy();
  });
});
