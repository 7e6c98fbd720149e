import type { CSSProperties } from 'react';
import { fontStacks, readFontPreset } from './fonts';
import { PALETTES, type Palette } from './palettes';
import { pickPalette, systemPrefersDark } from './theme';

// Colour and font tokens are CSS variable references; the root layout writes
// the variables, so a theme or font change restyles everything without a
// reload. The fallbacks are the values at start: the system's light or dark
// palette and the stored font preset.
const startPalette = PALETTES[pickPalette('system', systemPrefersDark())];
const startFonts = fontStacks(readFontPreset());

type Tokens<G extends keyof Palette> = { readonly [K in keyof Palette[G]]: string };

function group<G extends keyof Palette>(name: G): Tokens<G> {
  const values = startPalette[name] as Record<string, string>;
  return Object.fromEntries(Object.entries(values).map(([key, value]) => [key, `var(--velmarind-${name}-${key}, ${value})`])) as Tokens<G>;
}

export const Surface = group('surface');
export const Border = group('border');
export const TextColor = group('text');
export const ShadowColor = group('shadow');
export const Functional = group('functional');
export const Difficulty = group('difficulty');
export const Rank = group('rank');

const two = (a: string, b: string) => `${a} ${ShadowColor.key}, ${b} ${ShadowColor.ambient}`;
export const Shadow = {
  thumb: two('0 1px 2px', '0 2px 6px'),
  control: two('0 1px 2px', '0 4px 12px'),
  float: two('0 2px 6px', '0 12px 28px'),
  overlay: two('0 1px 4px', '0 16px 40px'),
} as const;
export const TitleShadow = `0 1px 6px ${ShadowColor.key}`;

const sans = `var(--velmarind-font-sans, ${startFonts.sans})`;
export const Fonts = {
  sans,
  display: `var(--velmarind-font-display, ${startFonts.display})`,
  // Figures use the interface's sans face.
  mono: sans,
  brand: "'Space Grotesk', system-ui, sans-serif",
} as const;
export const FontsMedium = { sans: Fonts.sans, mono: Fonts.mono } as const;

const style = (fontFamily: string, fontSize: number, lineHeight: number, fontWeight: number): CSSProperties => ({
  fontFamily,
  fontSize,
  lineHeight: `${lineHeight}px`,
  fontWeight,
});

export const Typography = {
  display: { ...style(Fonts.display, 28, 34, 700), letterSpacing: 0.2 },
  h1: style(Fonts.display, 22, 28, 700),
  h2: style(Fonts.display, 17, 22, 700),
  h3: style(Fonts.sans, 15, 20, 600),
  body: style(Fonts.sans, 15, 22, 400),
  bodyMed: style(Fonts.sans, 15, 22, 500),
  small: style(Fonts.sans, 13, 18, 400),
  smallMed: style(Fonts.sans, 13, 18, 500),
  caption: style(Fonts.sans, 12, 16, 400),
  mono: style(Fonts.mono, 13, 18, 500),
  monoLg: style(Fonts.mono, 20, 26, 600),
  monoXl: style(Fonts.mono, 32, 40, 700),
} as const satisfies Record<string, CSSProperties>;

const HAIRLINE = 1;

export const ControlFill: CSSProperties = { background: Surface.card, border: `0.5px solid ${Border.hover}` };
export const OverlaySurface: CSSProperties = { borderRadius: 16, border: `${HAIRLINE}px solid ${Border.hover}`, boxShadow: Shadow.overlay };
export const FloatSurface: CSSProperties = {
  background: Surface.elevated,
  borderRadius: 12,
  border: `${HAIRLINE}px solid ${Border.hover}`,
  boxShadow: Shadow.float,
};
