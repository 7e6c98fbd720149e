import { afterEach, describe, expect, it, vi } from 'vitest';
import { readSidebarCollapsed, readSidebarWidth } from './sidebarPrefs';

function stored(values: Record<string, string>) {
  vi.stubGlobal('localStorage', { getItem: (k: string) => values[k] ?? null, setItem() {} });
}
afterEach(() => vi.unstubAllGlobals());

describe('sidebar preferences', () => {
  it.each([
    [undefined, 264],
    ['100', 180],
    ['500', 320],
    ['250.6', 251],
    ['wide', 264],
    ['', 264],
  ])('stored width %s reads as %d', (value, expected) => {
    stored(value === undefined ? {} : { 'sidebar-width': value });
    expect(readSidebarWidth()).toBe(expected);
  });

  it.each([
    ['1', true],
    ['0', false],
    ['true', false],
  ])('stored collapsed flag %s reads as %s', (value, expected) => {
    stored({ 'sidebar-collapsed': value });
    expect(readSidebarCollapsed()).toBe(expected);
  });

  it('reads the defaults when storage throws', () => {
    vi.stubGlobal('localStorage', { getItem: () => { throw new Error('denied'); } });
    expect([readSidebarWidth(), readSidebarCollapsed()]).toEqual([264, false]);
  });
});
