/** Counted words of the reminder texts. */
import type { PluralForms } from '../../lib/plural';

export const HABIT_FORMS: PluralForms = {
  en: ['habit', 'habits'],
  ru: ['привычка', 'привычки', 'привычек'],
  uk: ['звичка', 'звички', 'звичок'],
  ro: ['obicei', 'obiceiuri'],
  de: ['Gewohnheit', 'Gewohnheiten'],
  fr: ['habitude', 'habitudes'],
  es: ['hábito', 'hábitos'],
};
