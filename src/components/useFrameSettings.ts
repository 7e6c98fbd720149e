/** What shared components read from the central store and the system appearance. */
import { useAppStore } from '../store/appStore';
import { UiScale, accentTint, themeAccent, useOsDark, type Accent } from './tokens';
import type { Locale } from '../i18n/locale';

export function useLocale(): Locale {
  return useAppStore((s) => s.locale);
}

export function useUiScale(): number {
  return useAppStore((s) => s.settings.uiScale ?? UiScale.default);
}

export function useTheme(): string {
  return useAppStore((s) => s.settings.theme);
}

/** The theme's accent; follows the system appearance while the theme does. */
export function useAccent(): Accent & { tint: string } {
  const theme = useTheme();
  useOsDark();
  return { ...themeAccent(theme), tint: accentTint(theme) };
}
