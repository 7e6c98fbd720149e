import { useSyncExternalStore } from 'react';
import { onFill } from './color';
import { ACCENTS, ACCENT_TINTS, PALETTES, PALETTE_NAMES, type Accent, type Palette, type PaletteName } from './palettes';

export const DARK_QUERY = '(prefers-color-scheme: dark)';

function darkQuery(): MediaQueryList | null {
  return typeof window !== 'undefined' && typeof window.matchMedia === 'function' ? window.matchMedia(DARK_QUERY) : null;
}

/** Whether the system prefers a dark appearance right now. */
export function systemPrefersDark(): boolean {
  return darkQuery()?.matches ?? false;
}

/** The palette for a theme value: a palette name as it is, anything else by the system's appearance. */
export function pickPalette(name: string, prefersDark: boolean): PaletteName {
  if ((PALETTE_NAMES as readonly string[]).includes(name)) return name as PaletteName;
  return prefersDark ? 'dark' : 'light';
}

export function resolveTheme(theme: string): PaletteName {
  return pickPalette(theme, systemPrefersDark());
}

export function surfacesFor(theme: string): Palette {
  return PALETTES[resolveTheme(theme)];
}

export function themeAccent(theme: string): Accent {
  return ACCENTS[resolveTheme(theme)];
}

export function accentTint(theme: string): string {
  return ACCENT_TINTS[resolveTheme(theme)];
}

export function onDanger(theme: string): string {
  return onFill(surfacesFor(theme).functional.danger);
}

/** Inside the web view a theme change always applies at once. */
export function nativeThemeDiffers(_theme: string): boolean {
  return false;
}

function subscribeDark(onChange: () => void): () => void {
  const query = darkQuery();
  query?.addEventListener('change', onChange);
  return () => query?.removeEventListener('change', onChange);
}

/** Whether the system prefers dark; re-renders its user when that changes. */
export function useOsDark(): boolean {
  return useSyncExternalStore(subscribeDark, systemPrefersDark, () => false);
}
