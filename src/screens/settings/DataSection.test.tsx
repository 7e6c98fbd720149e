// @vitest-environment jsdom
import { act, cleanup, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import type { Locale } from '../../i18n/locale';
import { PREF_KEYS, setStoredLocale } from '../../platform/prefs';
import { useAppStore } from '../../store/appStore';
import { DataSection } from './DataSection';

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
