import type { Cadence } from '../../domain/types';
import type { Locale } from '../../i18n/locale';
import { weekdayShort } from '../../lib/dateText';
import { plural } from '../../lib/plural';
import { HABITS_TEXTS } from './habits.texts';
import { TIMES_FORMS } from './wordForms';

/** "every day", "on weekdays", "3 times a week", or the chosen weekdays' short names. */
export function cadenceText(cadence: Cadence, locale: Locale): string {
  const texts = HABITS_TEXTS[locale];
  switch (cadence.type) {
    case 'weekdays':
      return texts.onWeekdays;
    case 'xPerWeek':
      return texts.timesAWeek(cadence.n, plural(cadence.n, locale, TIMES_FORMS));
    case 'custom':
      return cadence.days.map((d) => weekdayShort(d, locale)).join(', ');
    default:
      return texts.everyDay;
  }
}
