/** The repeat choices of a new Busy block, built from its start. */
import type { Locale } from '../../i18n/locale';
import { weekdayShort } from '../../lib/dateText';
import { REPEAT_TEXTS } from './repeat.texts';

export type RepeatPresetId = 'none' | 'daily' | 'weekdays' | 'weekly' | 'monthly';

export interface RepeatPreset {
  id: RepeatPresetId;
  /** The block's recurrence rule; null for "does not repeat". */
  rule: string | null;
  label: string;
}

const CODES = ['MO', 'TU', 'WE', 'TH', 'FR', 'SA', 'SU'];

/** `start` is the block's start instant; its local weekday and day of the month shape the weekly and monthly rules. */
export function repeatPresets(start: Date, locale: Locale): RepeatPreset[] {
  const t = REPEAT_TEXTS[locale];
  const weekday = (start.getDay() + 6) % 7;
  const day = start.getDate();
  return [
    { id: 'none', rule: null, label: t.none },
    { id: 'daily', rule: 'RRULE:FREQ=DAILY', label: t.daily },
    { id: 'weekdays', rule: 'RRULE:FREQ=WEEKLY;BYDAY=MO,TU,WE,TH,FR', label: t.weekdays },
    { id: 'weekly', rule: `RRULE:FREQ=WEEKLY;BYDAY=${CODES[weekday]}`, label: t.weekly(weekdayShort(weekday, locale)) },
    { id: 'monthly', rule: `RRULE:FREQ=MONTHLY;BYMONTHDAY=${day}`, label: t.monthly(day) },
  ];
}
