// @vitest-environment jsdom
import '../testing/berlin';
import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import type { Locale } from '../i18n/locale';
import { loadedHarness, type Harness } from '../store/storeHarness';

let h: Harness;
afterEach(() => {
  cleanup();
  h?.bridge.uninstall();
  vi.restoreAllMocks();
});

/** A loaded store whose writes fail from now on with the host's text, and the notice on screen. */
async function failingWrites(hostText: string, locale: Locale) {
  h = await loadedHarness();
  // The notice from the module graph the harness's store writes through.
  const { SaveFailedNotice } = await import('./SaveFailedNotice');
  const invoke = h.bridge.invoke.bind(h.bridge);
  h.bridge.invoke = async (cmd, args) => {
    if (cmd === 'db_execute' || cmd === 'db_batch') throw hostText;
    return invoke(cmd, args);
  };
  vi.spyOn(console, 'error').mockImplementation(() => undefined);
  render(<SaveFailedNotice locale={locale} />);
}

const addTask = async (title: string) => {
  await act(async () => {
    h.store.getState().addTask({ title, difficulty: 'easy' });
    await h.flush();
  });
};

describe('a change that could not be saved', () => {
  it.each([
    ['attempt to write a readonly database', 'en', 'The database is write-protected'],
    ['database or disk is full', 'de', 'Der Datenträger ist voll'],
    ['disk I/O error', 'fr', 'disk I/O error'],
    ['attempt to write a readonly database', 'uk', 'База даних захищена від запису'],
  ] as const)('is told, with why: %s (%s)', async (hostText, locale, why) => {
    await failingWrites(hostText, locale);
    expect(screen.queryByRole('alert')).toBeNull();
    await addTask('Lost');
    expect(screen.getByRole('alert').textContent).toContain(why);
  });

  it('stays told until dismissed, and is told again at the next failure', async () => {
    await failingWrites('attempt to write a readonly database', 'en');
    await addTask('First');
    expect(screen.getByRole('alert').textContent).toContain('Changes could not be saved');
    fireEvent.click(screen.getByRole('button', { name: 'Dismiss' }));
    expect(screen.queryByRole('alert')).toBeNull();
    await addTask('Second');
    expect(screen.getByRole('alert')).toBeTruthy();
  });
});
