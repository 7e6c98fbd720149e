import type { Locale } from './locale';

export interface LocaleOption {
  readonly id: Locale;
  readonly name: string;
  readonly flag: string;
}

/** Language choices, in the order pickers list them; each name in its own language. */
export const LOCALE_OPTIONS: readonly LocaleOption[] = [
  { id: 'de', name: 'Deutsch', flag: '🇩🇪' },
  { id: 'en', name: 'English', flag: '🇬🇧' },
  { id: 'es', name: 'Español', flag: '🇪🇸' },
  { id: 'fr', name: 'Français', flag: '🇫🇷' },
  { id: 'ro', name: 'Română', flag: '🇷🇴' },
  { id: 'ru', name: 'Русский', flag: '🇷🇺' },
  { id: 'uk', name: 'Українська', flag: '🇺🇦' },
];
