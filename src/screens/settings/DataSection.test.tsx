// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { Locale } from '../../i18n/locale';
import { PREF_KEYS, setStoredLocale } from '../../platform/prefs';
import { useAppStore } from '../../store/appStore';
import { DataSection } from './DataSection';

const move = vi.hoisted(() => ({ failure: null as string | null }));
vi.mock('../../platform/dataDir', async (importOriginal) => ({
  ...(await importOriginal<typeof import('../../platform/dataDir')>()),
  chooseDataDir: async () => {
    if (move.failure) throw new Error(move.failure);
    return null;
  },
}));

/** What the store's language switch ends with: the preference and the store's locale. */
const switchTo = (locale: Locale) =>
  act(() => {
    setStoredLocale(locale);
    useAppStore.setState({ locale });
  });

beforeEach(() => {
  localStorage.clear();
  switchTo('en');
});
afterEach(cleanup);

describe('data section', () => {
  it('names the default folder in the new language as soon as the language changes', () => {
    render(<DataSection showToast={() => undefined} />);
    expect(screen.getByText('Default app folder')).toBeTruthy();
    switchTo('de');
    expect(screen.getByText('Standardordner der App')).toBeTruthy();
    expect(screen.queryByText('Default app folder')).toBeNull();
  });

  it('shows a chosen folder as it is in every language', () => {
    localStorage.setItem(PREF_KEYS.customDataDir, '/home/me/velmarind-data');
    render(<DataSection showToast={() => undefined} />);
    switchTo('fr');
    expect(screen.getByText('/home/me/velmarind-data')).toBeTruthy();
  });
});

describe('a move that fails', () => {
  it.each([
    ['No space left on device (os error 28)', 'en', 'Could not move the database: the disk is full'],
    ['database or disk is full', 'es', 'No se pudo mover la base de datos: el disco está lleno'],
    ['database folder is read-only: /mnt/usb', 'en', 'Could not move the database: the folder /mnt/usb is write-protected'],
    ['Permission denied (os error 13)', 'en', 'Could not move the database: Permission denied (os error 13)'],
  ] as const)('says why in the user\'s words: %s (%s)', async (hostText, locale, toast) => {
    move.failure = hostText;
    switchTo(locale);
    const showToast = vi.fn();
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    render(<DataSection showToast={showToast} />);
    fireEvent.click(screen.getAllByRole('button')[0]!);
    await waitFor(() => expect(showToast).toHaveBeenCalledWith(toast));
  });
});
