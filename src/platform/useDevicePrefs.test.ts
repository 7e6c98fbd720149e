// @vitest-environment jsdom
import { beforeEach, describe, expect, it, vi } from 'vitest';

async function loadWith(stored: Record<string, string>) {
  localStorage.clear();
  for (const [k, v] of Object.entries(stored)) localStorage.setItem(k, v);
  vi.resetModules();
  return (await import('./useDevicePrefs')).useDevicePrefs;
}

beforeEach(() => localStorage.clear());

describe('useDevicePrefs', () => {
  it.each([
    [{}, { font: 'geist', timeFormat: '24h', crashReports: true }],
    [{ 'font-preset': 'comic', 'time-format': '12H', 'crash-reports': 'false' }, { font: 'geist', timeFormat: '24h', crashReports: true }],
    [{ 'font-preset': 'rubik', 'time-format': '12h', 'crash-reports': 'off' }, { font: 'rubik', timeFormat: '12h', crashReports: false }],
  ])('reads %j', async (stored, expected) => {
    const prefs = await loadWith(stored);
    expect(prefs.getState()).toMatchObject(expected);
  });

  it('setters write storage and notify subscribers', async () => {
    const prefs = await loadWith({});
    const seen: string[] = [];
    prefs.subscribe((s) => seen.push(`${s.timeFormat}/${s.crashReports}/${s.font}`));
    prefs.getState().setTimeFormat('12h');
    prefs.getState().setCrashReports(false);
    prefs.getState().setFont('manrope');
    expect(localStorage.getItem('time-format')).toBe('12h');
    expect(localStorage.getItem('crash-reports')).toBe('off');
    expect(localStorage.getItem('font-preset')).toBe('manrope');
    expect(seen).toEqual(['12h/true/geist', '12h/false/geist', '12h/false/manrope']);
  });
});
