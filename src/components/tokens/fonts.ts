import { readLocal } from '../../platform/localStore';

export const FONT_PRESETS = ['geist', 'unbounded-onest', 'onest', 'manrope', 'rubik', 'system'] as const;
export type FontPreset = (typeof FONT_PRESETS)[number];
export const DEFAULT_FONT_PRESET: FontPreset = 'geist';
export const FONT_PRESET_KEY = 'font-preset';

export const SYSTEM_STACK = "-apple-system, BlinkMacSystemFont, 'Segoe UI', Roboto, system-ui, sans-serif";

const FAMILIES: Readonly<Record<FontPreset, { sans: string | null; display: string | null }>> = {
  geist: { sans: 'Geist', display: 'Geist' },
  'unbounded-onest': { sans: 'Onest', display: 'Unbounded' },
  onest: { sans: 'Onest', display: 'Onest' },
  manrope: { sans: 'Manrope', display: 'Manrope' },
  rubik: { sans: 'Rubik', display: 'Rubik' },
  system: { sans: null, display: null },
};

export function isFontPreset(value: unknown): value is FontPreset {
  return typeof value === 'string' && (FONT_PRESETS as readonly string[]).includes(value);
}

/** The stored font preset, or the default one when the stored name is unknown. */
export function readFontPreset(): FontPreset {
  const stored = readLocal(FONT_PRESET_KEY);
  return isFontPreset(stored) ? stored : DEFAULT_FONT_PRESET;
}

export function fontStacks(preset: FontPreset): { sans: string; display: string } {
  const { sans: f, display: d } = FAMILIES[preset];
  const sans = f ? `'${f}', ${SYSTEM_STACK}` : SYSTEM_STACK;
  const display = d && d !== f ? `'${d}', ${sans}` : sans;
  return { sans, display };
}

/** The face a preset's name is shown in on the settings screen. */
export function previewFamily(preset: FontPreset): string {
  return fontStacks(preset).display;
}
