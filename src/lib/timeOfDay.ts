/** Times of day as "HH:MM" (24-hour) and their 12-hour display and entry forms. */
import type { Locale } from '../i18n/locale';
import type { Moment } from './dayKeys';

export type Clock = '24h' | '12h';

export function pad2(n: number): string {
  return n >= 0 && n < 10 ? `0${n}` : String(n);
}

function hmParts(hm: string): [number, number] {
  const [h, m] = hm.split(':');
  return [Number(h) || 0, Number(m) || 0];
}

function hour12(hour: number): number {
  return hour % 12 === 0 ? 12 : hour % 12;
}

export function formatHm(hm: string, clock: Clock = '24h'): string {
  if (clock === '24h') return hm;
  const [h, m] = hmParts(hm);
  return `${hour12(h)}:${pad2(m)} ${h < 12 ? 'AM' : 'PM'}`;
}

export function formatTime(moment: Moment, clock: Clock = '24h'): string {
  const d = moment instanceof Date ? moment : new Date(moment);
  return formatHm(`${pad2(d.getHours())}:${pad2(d.getMinutes())}`, clock);
}

export function formatHourLabel(hour: number, clock: Clock = '24h'): string {
  if (clock === '24h') return `${pad2(hour)}:00`;
  return `${hour12(hour)} ${hour < 12 ? 'AM' : 'PM'}`;
}

export function splitHm12(hm: string): { text: string; pm: boolean } {
  const [h, m] = hmParts(hm);
  return { text: `${hour12(h)}:${pad2(m)}`, pm: h >= 12 };
}

const HM12_RE = /^(\d{1,2})[:.]?(\d{2})$/;

/** A typed 12-hour time back to "HH:MM"; hours 0 and 13-23 are read as 24-hour whatever pm says. */
export function joinHm12(text: string, pm: boolean): string | null {
  const match = HM12_RE.exec(text.trim());
  if (!match) return null;
  const hours = Number(match[1]);
  const minutes = Number(match[2]);
  if (hours > 23 || minutes > 59) return null;
  const h24 = hours >= 1 && hours <= 12 ? (hours % 12) + (pm ? 12 : 0) : hours;
  return `${pad2(h24)}:${pad2(minutes)}`;
}

export const HM12_PLACEHOLDER: Record<Locale, string> = {
  en: 'h:mm',
  ru: 'ч:мм',
  uk: 'г:хх',
  ro: 'h:mm',
  de: 'h:mm',
  fr: 'h:mm',
  es: 'h:mm',
};

const CLAMP_RE = /^(\d{1,2}):(\d{2})$/;

export function clampHm(text: string, fallback = '12:00'): string {
  const match = CLAMP_RE.exec(text.trim());
  if (!match) return fallback;
  return `${pad2(Math.min(Number(match[1]), 23))}:${pad2(Math.min(Number(match[2]), 59))}`;
}
