/** Times of day as text and lengths of time. */
import type { Locale } from '../../i18n/locale';
import { instantOfWall, instantOnDay, logicalWall } from '../../lib/dayKeys';

export function parseHm(text: string): { h: number; m: number } | null {
  const match = /^(\d{1,2}):(\d{2})$/.exec(String(text).trim());
  if (!match) return null;
  const h = Number(match[1]);
  const m = Number(match[2]);
  return h > 23 || m > 59 ? null : { h, m };
}

/** Minutes from one "HH:MM" to another, past midnight when the end is earlier; null for equal times. */
export function durationMinutes(from: string, to: string): number | null {
  const a = parseHm(from);
  const b = parseHm(to);
  if (!a || !b) return null;
  const d = (b.h * 60 + b.m - (a.h * 60 + a.m) + 1440) % 1440;
  return d === 0 ? null : d;
}

/**
 * The instants of two typed times of day on a logical day; an end earlier
 * than the start runs past midnight. The end is the wall time the length
 * reaches, so across a clock change it still reads as typed (or, skipped,
 * falls right after the gap); where the change leaves it no later than the
 * start, the plain length stands.
 */
export function spanOnDay(dayKey: string, start: string, end: string, dayStartHour: number): { startIso: string; endIso: string } | null {
  const s = parseHm(start);
  const length = durationMinutes(start, end);
  if (!s || length === null) return null;
  return spanFrom(dayKey, s.h * 60 + s.m, length, dayStartHour);
}

/** A span of `minutes` from a minute of the day on a logical day, the end read as `spanOnDay` reads it. */
export function spanFrom(dayKey: string, startMinute: number, minutes: number, dayStartHour: number): { startIso: string; endIso: string } {
  const wall = logicalWall(dayKey, Math.floor(startMinute / 60), startMinute % 60, dayStartHour);
  const from = instantOnDay(wall, dayStartHour);
  const to = instantOfWall(wall + minutes * 60_000);
  return { startIso: new Date(from).toISOString(), endIso: new Date(to > from ? to : from + minutes * 60_000).toISOString() };
}

/** The next hour, except that the start of the next logical day gives the hour before it. */
export function nextFullHour(hour: number, dayStartHour: number): number {
  const next = (hour + 1) % 24;
  return next === dayStartHour ? (dayStartHour + 23) % 24 : next;
}

const UNITS: Record<Locale, { hour: string; minute: string; sep: string }> = {
  en: { hour: 'h', minute: 'm', sep: '' },
  ru: { hour: 'ч', minute: 'мин', sep: ' ' },
  uk: { hour: 'год', minute: 'хв', sep: ' ' },
  ro: { hour: 'h', minute: 'min', sep: ' ' },
  de: { hour: 'h', minute: 'min', sep: ' ' },
  fr: { hour: 'h', minute: 'min', sep: ' ' },
  es: { hour: 'h', minute: 'min', sep: ' ' },
};

export function formatDuration(minutes: number, locale: Locale): string {
  const u = UNITS[locale] ?? UNITS.en;
  const total = Math.max(0, Math.round(Number.isFinite(minutes) ? minutes : 0));
  const h = Math.floor(total / 60);
  const m = total % 60;
  if (h === 0) return `${m}${u.sep}${u.minute}`;
  if (m === 0) return `${h}${u.sep}${u.hour}`;
  return `${h}${u.sep}${u.hour} ${m}${u.sep}${u.minute}`;
}
