/** The typing rules of the date field's time entry and the calendar's typed-date line. */
import type { Locale } from '../../i18n/locale';
import { formatDayKeyAbbr, parseRuDateTime, parseTypedDate } from '../../lib/dateText';
import { clampHm, formatHm, joinHm12, splitHm12, type Clock } from '../../lib/timeOfDay';

const digitsOf = (text: string, max: number) => text.replace(/\D/g, '').slice(0, max);

/** The time entry's shown text after a change. */
export function rebuildTimeText(raw: string, clock: Clock): string {
  if (clock === '12h' && /^\d{1,2}:\d{0,2}$/.test(raw)) return raw;
  const d = digitsOf(raw, 4);
  if (d.length <= 2) return d;
  return clock === '24h' ? `${d.slice(0, 2)}:${d.slice(2)}` : `${d.slice(0, -2)}:${d.slice(-2)}`;
}

/** A complete "HH:MM" from the shown text, or null while it is incomplete or impossible. */
export function completeTime(shown: string, clock: Clock, pm: boolean): string | null {
  if (clock === '24h') return /^\d{2}:\d{2}$/.test(shown) ? clampHm(shown) : null;
  return joinHm12(shown, pm);
}

/** The time a picked day receives from the time row; "12:00" when the row holds nothing usable. */
export function timeToAttach(text: string, clock: Clock, pm: boolean): string {
  return clock === '24h' ? clampHm(text) : (joinHm12(text, pm) ?? '12:00');
}

/** The time row's text and AM/PM for a stored "HH:MM" (or none). An empty 12-hour row stands at PM. */
export function timeRowOf(hm: string, clock: Clock): { text: string; pm: boolean } {
  if (!hm) return { text: '', pm: true };
  return clock === '24h' ? { text: hm, pm: Number(hm.slice(0, 2)) >= 12 } : splitHm12(hm);
}

/** The typed-date line after a change: digits with dots after the day and the month. */
export function rebuildTypedDate(raw: string): string {
  const d = digitsOf(raw, 8);
  let text = d.slice(0, 2);
  if (d.length > 2) text += '.' + d.slice(2, 4);
  if (d.length > 4) text += '.' + d.slice(4);
  return text;
}

/**
 * Reads a change of the typed-date line: the new text (null when nothing
 * changed) and the day to pick at once, when the user typed on to a real date.
 */
export function typedDateChange(previous: string, raw: string): { text: string | null; pick: string | null } {
  const text = rebuildTypedDate(raw);
  if (text === previous) return { text: null, pick: null };
  const day = parseTypedDate(text);
  return { text, pick: day !== null && raw.startsWith(previous) ? day : null };
}

/** Ten characters that do not name a real date. */
export function typedDateInvalid(text: string): boolean {
  return text.length === 10 && parseTypedDate(text) === null;
}

/** The field's text: "14 Mar 2026" or "14 Mar 2026, 9:30 AM"; null without a readable value. */
export function valueText(value: string, locale: Locale, clock: Clock): string | null {
  const read = parseRuDateTime(value);
  if (!read) return null;
  const day = `${formatDayKeyAbbr(read.dayKey, locale)} ${read.dayKey.slice(0, 4)}`;
  return read.hm ? `${day}, ${formatHm(read.hm, clock)}` : day;
}

/** The first year of the year page that shows the anchor's year fifth. */
export const yearPageStart = (anchorYear: number) => anchorYear - 4;

/** Whether a deadline text is a date alone, as the goal forms require. */
export const isPlainDate = (text: string) => {
  const read = parseRuDateTime(text);
  return read !== null && read.hm === '';
};
