import { hexToRgba } from './color';
import { fontStacks, type FontPreset } from './fonts';
import { PALETTES, ACCENTS, type PaletteName } from './palettes';

/** The custom properties that make the tokens show a palette, and its colour scheme. */
export function themeVariables(palette: PaletteName): { variables: Record<string, string>; colorScheme: 'light' | 'dark' } {
  const accent = ACCENTS[palette].primary;
  const variables: Record<string, string> = {
    '--velmarind-accent': accent,
    '--velmarind-accent-translucent': hexToRgba(accent, 0.55),
  };
  for (const [group, values] of Object.entries(PALETTES[palette])) {
    for (const [key, value] of Object.entries(values as Record<string, string>)) variables[`--velmarind-${group}-${key}`] = value;
  }
  return { variables, colorScheme: palette === 'light' ? 'light' : 'dark' };
}

export function fontVariables(preset: FontPreset): Record<string, string> {
  const { sans, display } = fontStacks(preset);
  return { '--velmarind-font-sans': sans, '--velmarind-font-display': display };
}
