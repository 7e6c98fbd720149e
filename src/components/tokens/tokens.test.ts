import { afterEach, describe, expect, it, vi } from 'vitest';
import { breakpointFor, clampSidebarWidth, clampUiScale, tierForWidth } from './layout';
import { onFill, withAlpha } from './color';
import { fontStacks, readFontPreset, SYSTEM_STACK } from './fonts';
import { pickPalette, resolveTheme } from './theme';
import { themeVariables } from './cssVariables';

function stubDark(dark: boolean) {
  vi.stubGlobal('window', { matchMedia: (q: string) => ({ matches: dark && q === '(prefers-color-scheme: dark)' }) });
}
afterEach(() => vi.unstubAllGlobals());

describe('themes', () => {
  it.each([
    ['system', false, 'light'],
    ['system', true, 'dark'],
    ['sepia', true, 'dark'],
    ['sepia', false, 'light'],
    ['amber', false, 'amber'],
    ['amber', true, 'amber'],
    ['light', true, 'light'],
  ])('%s with dark=%s resolves to %s', (theme, dark, expected) => {
    expect(pickPalette(theme, dark)).toBe(expected);
    stubDark(dark);
    expect(resolveTheme(theme)).toBe(expected);
  });

  it('writes every palette colour, the translucent accent and the colour scheme', () => {
    const light = themeVariables('light');
    expect(light.colorScheme).toBe('light');
    expect(light.variables).toMatchObject({
      '--velmarind-accent': '#005CC2',
      '--velmarind-accent-translucent': 'rgba(0, 92, 194, 0.55)',
      '--velmarind-surface-rail': '#E8E8ED',
      '--velmarind-functional-xpGold': '#9A4B00',
      '--velmarind-shadow-key': 'rgba(29, 29, 32, 0.10)',
    });
    const violet = themeVariables('violet');
    expect(violet.colorScheme).toBe('dark');
    expect(violet.variables).toMatchObject({ '--velmarind-surface-canvas': '#1F1A25', '--velmarind-rank-gold': '#FFD60A' });
    // 7 surface + 3 border + 4 text + 2 shadow + 3 functional + 5 difficulty + 6 rank + 2 accent
    expect(Object.keys(violet.variables)).toHaveLength(32);
  });
});

describe('colours', () => {
  it.each([
    ['#FF0000', 0.5, '#FF000080'],
    ['#FF0000', 0, '#FF000000'],
    ['#FF0000', 1, '#FF0000ff'],
    ['#005cc2', 0.03, '#005cc208'],
    ['var(--velmarind-text-primary, #1D1D1F)', 0.06, 'var(--velmarind-unset, color-mix(in srgb, var(--velmarind-text-primary, #1D1D1F) 6%, transparent))'],
  ])('withAlpha(%s, %d)', (colour, alpha, expected) => {
    expect(withAlpha(colour, alpha)).toBe(expected);
  });

  it.each([
    ['#FFD60A', '#1B1B1F'],
    ['#005CC2', '#FFFFFF'],
    ['#FFFFFF', '#1B1B1F'],
    ['#000000', '#FFFFFF'],
    ['red', '#FFFFFF'],
    ['#FFF', '#FFFFFF'],
  ])('onFill(%s)', (hex, expected) => {
    expect(onFill(hex)).toBe(expected);
  });
});

describe('layout values', () => {
  it.each([
    [1.234, 1.23],
    [2, 1.4],
    [0.5, 0.85],
    [1.05, 1.05],
  ])('clampUiScale(%d) = %d', (s, expected) => expect(clampUiScale(s)).toBe(expected));

  it.each([
    [179.4, 180],
    [100, 180],
    [500, 320],
    [250.6, 251],
  ])('clampSidebarWidth(%d) = %d', (w, expected) => expect(clampSidebarWidth(w)).toBe(expected));

  it.each([
    [767, 'mobile'],
    [768, 'tablet'],
    [1023, 'tablet'],
    [1024, 'desktop'],
  ])('tierForWidth(%d)', (w, tier) => expect(tierForWidth(w)).toBe(tier));

  it.each([
    [1100, { tier: 'desktop', isTablet: true, isNarrow: false, isMobile: false }],
    [1279, { isTablet: true }],
    [1280, { tier: 'desktop', isTablet: false, isNarrow: false }],
    [1099, { isNarrow: true, isTablet: false }],
    [389, { tier: 'mobile', isMobile: true, isSmallMobile: true }],
    [0, { isNarrow: false, isMobile: false, isSmallMobile: false }],
  ])('breakpoint at %d points', (w, expected) => expect(breakpointFor(w, 800)).toMatchObject(expected));
});

describe('fonts', () => {
  it.each([
    [null, 'geist'],
    ['comic-sans', 'geist'],
    ['rubik', 'rubik'],
  ])('stored preset %s reads as %s', (stored, expected) => {
    vi.stubGlobal('localStorage', { getItem: () => stored });
    expect(readFontPreset()).toBe(expected);
  });

  it.each([
    ['geist', `'Geist', ${SYSTEM_STACK}`, `'Geist', ${SYSTEM_STACK}`],
    ['unbounded-onest', `'Onest', ${SYSTEM_STACK}`, `'Unbounded', 'Onest', ${SYSTEM_STACK}`],
    ['system', SYSTEM_STACK, SYSTEM_STACK],
  ] as const)('stacks of %s', (preset, sans, display) => {
    expect(fontStacks(preset)).toEqual({ sans, display });
  });
});
