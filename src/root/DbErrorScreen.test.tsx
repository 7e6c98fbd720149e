// @vitest-environment jsdom
import '../testing/berlin';
import { cleanup, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import type { Locale } from '../i18n/locale';
import { openHarness, type Harness } from '../store/storeHarness';
import { DbErrorScreen } from './DbErrorScreen';

let h: Harness;
afterEach(() => {
  cleanup();
  h?.bridge.uninstall();
  vi.restoreAllMocks();
});

/** The screen as the root layout shows it after the first load failed with the host's text. */
async function screenAfter(hostText: string, locale: Locale) {
  h = await openHarness({ initError: hostText });
  vi.spyOn(console, 'error').mockImplementation(() => undefined);
  await h.createStore.startLoading(h.store);
  const { dbError, dbErrorDetail } = h.store.getState();
  render(<DbErrorScreen reason={dbError!} detail={dbErrorDetail} locale={locale} onRetry={() => undefined} />);
  return screen.getByRole('alert');
}

describe('the database error screen', () => {
  // Each names the file or folder and what to do, in the user's language, with Try again.
  it.each([
    ['database file is read-only: /home/me/data/velmarind.db', 'en', 'The database file /home/me/data/velmarind.db is write-protected'],
    ['database folder is read-only: /home/me/data', 'de', 'Der Ordner /home/me/data ist schreibgeschützt'],
    ['stored data is missing: the database file is empty: /home/me/data/velmarind.db', 'fr', 'Le fichier de base de données /home/me/data/velmarind.db est vide'],
    ['database file is read-only: /srv/v/velmarind.db', 'ru', 'Файл базы данных /srv/v/velmarind.db защищён от записи'],
  ] as const)('says what "%s" means (%s)', async (hostText, locale, said) => {
    const alert = await screenAfter(hostText, locale);
    expect(alert.textContent).toContain(said);
    expect(screen.getAllByRole('button')).toHaveLength(1);
  });

  it('keeps the host text as the detail of any other failure', async () => {
    const alert = await screenAfter('failed to open encrypted database (wrong key or corrupt file): file is not a database', 'en');
    expect(alert.textContent).toContain('velmarind could not open its local database.');
    expect(screen.getByTestId('db-error-detail').textContent).toContain('file is not a database');
    expect(screen.getByRole('button').textContent).toBe('Try again');
  });
});
