/** The names the schedule gives untitled rest and free blocks, in the device's language. */
import { getStoredLocale } from '../platform/prefs';
import { SCHEDULE_TEXTS } from '../screens/schedule/schedule.texts';

export interface UntitledLabels {
  rest: string;
  busy: string;
}

export function scheduleBlockLabels(): UntitledLabels {
  const t = SCHEDULE_TEXTS[getStoredLocale()];
  return { rest: t.rest, busy: t.busy };
}
