// @vitest-environment jsdom
import { act, cleanup, render } from '@testing-library/react';
import type { ReactNode } from 'react';
import { MemoryRouter } from 'react-router';
import { afterEach, beforeAll, describe, expect, it } from 'vitest';
import { LegalFooter } from '../components/auth/Legal';
import { LOCALES } from '../i18n/locale';
import { useAppStore } from '../store/appStore';
import { AboutScreen } from './about/AboutScreen';
import { LegalSection } from './settings/InfoSections';

beforeAll(() => {
  globalThis.ResizeObserver ??= class {
    observe() {}
    unobserve() {}
    disconnect() {}
  };
});
afterEach(cleanup);

/** Every text a tree draws, one per element that holds no other element. */
function textsOf(ui: ReactNode): string[] {
  const { container } = render(<MemoryRouter>{ui}</MemoryRouter>);
  const texts = [...container.querySelectorAll('*')].filter((e) => e.children.length === 0 && e.textContent?.trim()).map((e) => e.textContent!.trim());
  cleanup();
  return texts;
}

describe('legal link labels', () => {
  it.each(LOCALES)('%s: settings, about and the account footer name the legal pages alike', (locale) => {
    act(() => useAppStore.setState({ locale }));
    const [sectionTitle, ...settings] = textsOf(<LegalSection />);
    const about = textsOf(<AboutScreen />);
    const [privacy, terms] = textsOf(<LegalFooter />);

    expect(settings).toEqual(expect.arrayContaining([privacy, terms]));
    expect(about).toEqual(expect.arrayContaining([sectionTitle, privacy, terms]));
  });
});
