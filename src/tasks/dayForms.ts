import type { PluralForms } from '../lib/plural';

export const DAY_FORMS: PluralForms = {
  en: ['day', 'days'],
  ru: ['день', 'дня', 'дней'],
  uk: ['день', 'дні', 'днів'],
  ro: ['zi', 'zile'],
  de: ['Tag', 'Tage'],
  fr: ['jour', 'jours'],
  es: ['día', 'días'],
};
