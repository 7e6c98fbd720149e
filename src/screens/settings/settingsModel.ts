/** What the settings screen's typed fields mean, kept apart from the components. */
import { clampUiScale, UiScale } from '../../components/tokens';
import { formatHm, joinHm12, pad2, type Clock } from '../../lib/timeOfDay';
import { normalizeHm } from '../../rules/notificationPrefs';

/** A whole number above 0, or null for anything else ("", "0", "-3", "2.5", "abc"). */
export function readPositiveWhole(text: string): number | null {
  const trimmed = text.trim();
  if (!/^\d+$/.test(trimmed)) return null;
  const n = Number(trimmed);
  return n > 0 && Number.isSafeInteger(n) ? n : null;
}

/** The day-start field's text for an hour. */
export const dayStartText = (hour: number, clock: Clock): string => formatHm(`${pad2(hour)}:00`, clock);

/**
 * The typed day start as an hour from 0 to 23, or null. With the 12-hour
 * clock an "am" or "pm" anywhere decides the half; without one the half of
 * the current hour is kept.
 */
export function readDayStart(text: string, clock: Clock, currentHour: number): number | null {
  const match = /^\s*(\d{1,2})/.exec(text);
  if (!match) return null;
  let hour = Number(match[1]);
  if (clock === '12h') {
    const lower = text.toLowerCase();
    const pm = lower.includes('pm') ? true : lower.includes('am') ? false : currentHour >= 12;
    if (hour >= 1 && hour <= 12) hour = (hour % 12) + (pm ? 12 : 0);
  }
  return hour >= 0 && hour <= 23 ? hour : null;
}

/** The interface scale one step up or down, held within its bounds. */
export const stepUiScale = (current: number | undefined, direction: 1 | -1): number =>
  clampUiScale((current ?? UiScale.default) + direction * UiScale.step);

export const uiScalePercent = (scale: number | undefined): number => Math.round((scale ?? UiScale.default) * 100);

/** A typed reminder time: 24-hour text through `normalizeHm`, 12-hour text with its AM/PM; else the stored time. */
export function readTypedTime(text: string, clock: Clock, pm: boolean, stored: string): string {
  if (clock === '24h') return normalizeHm(text, stored);
  return joinHm12(text, pm) ?? stored;
}
