/** Counted words of the habit screens, one list of forms per locale (see `plural`). */
import type { Locale } from '../../i18n/locale';
import { plural, type PluralForms } from '../../lib/plural';
import { DAY_FORMS } from '../../tasks/dayForms';

/** "times" in "<n> times a week". */
export const TIMES_FORMS: PluralForms = {
  en: ['times', 'times'],
  ru: ['раз', 'раза', 'раз'],
  uk: ['раз', 'рази', 'разів'],
  ro: ['dată', 'ori'],
  de: ['Mal', 'Mal'],
  fr: ['fois', 'fois'],
  es: ['vez', 'veces'],
};

/** The day word after "of" in the progress label: genitive in Russian and Ukrainian. */
const TARGET_DAY_FORMS: PluralForms = {
  ...DAY_FORMS,
  ru: ['дня', 'дней', 'дней'],
  uk: ['дня', 'днів', 'днів'],
};

/** The check-in word of the progress label; English writes "check-ins" whatever the count. */
const CHECK_IN_FORMS: PluralForms = {
  en: ['check-ins', 'check-ins'],
  ru: ['отметки', 'отметок', 'отметок'],
  uk: ['позначки', 'позначок', 'позначок'],
  ro: ['bifare', 'bifări'],
  de: ['Check-in', 'Check-ins'],
  fr: ['validation', 'validations'],
  es: ['registro', 'registros'],
};

/** The word after "<done> of <target>" in the habit's progress label. */
export const habitProgressWord = (progress: { target: number; perWeek: boolean }, locale: Locale): string =>
  plural(progress.target, locale, progress.perWeek ? CHECK_IN_FORMS : TARGET_DAY_FORMS);
