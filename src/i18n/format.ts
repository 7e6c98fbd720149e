import type { Locale } from './locale';

/** "45%" in English; the other locales put a blank before the sign. */
export function formatPercent(n: number, locale: Locale): string {
  return locale === 'en' ? `${n}%` : `${n} %`;
}

/** A label and its value joined with a colon; French puts a blank before it. */
export function joinLabel(label: string, value: string, locale: Locale): string {
  return locale === 'fr' ? `${label} : ${value}` : `${label}: ${value}`;
}

/** Spanish "at <time>": singular article for one o'clock, plural otherwise. */
export function atTimeEs(time: string): string {
  return time.startsWith('1:') || time.startsWith('01:') ? `a la ${time}` : `a las ${time}`;
}

const THIN_SPACE = '\u2009';

/** A whole number grouped in threes with a thin space: 12 345 678. */
export function groupThousands(n: number): string {
  const sign = n < 0 ? '-' : '';
  const digits = String(Math.abs(Math.trunc(n)));
  return sign + digits.replace(/\B(?=(\d{3})+(?!\d))/g, THIN_SPACE);
}
