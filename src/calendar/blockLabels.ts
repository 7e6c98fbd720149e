/** The names the schedule gives untitled rest and free blocks, in the device's language. */
import { LOCALES, type Locale } from '../i18n/locale';
import { getStoredLocale } from '../platform/prefs';
import { SCHEDULE_TEXTS } from '../screens/schedule/schedule.texts';

export interface UntitledLabels {
  rest: string;
  busy: string;
}

export function blockLabelsFor(locale: Locale): UntitledLabels {
  const t = SCHEDULE_TEXTS[locale];
  return { rest: t.rest, busy: t.busy };
}

export const scheduleBlockLabels = (): UntitledLabels => blockLabelsFor(getStoredLocale());

/** The names in every language, for telling a derived name apart from one a user gave. */
export const EVERY_BLOCK_LABELS: readonly UntitledLabels[] = LOCALES.map(blockLabelsFor);
