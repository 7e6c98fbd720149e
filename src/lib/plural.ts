/** Plural words by count and locale. */
import type { Locale } from '../i18n/locale';

/** One list of word forms per locale: three for Russian and Ukrainian (one, few, many), two for the others. */
export type PluralForms = Record<Locale, readonly string[]>;

function slavic(count: number, forms: readonly string[]): string {
  // Remainders keep the sign of the count, so negatives and most fractions take the third form.
  const r10 = count % 10;
  const r100 = count % 100;
  if (r10 === 1 && r100 !== 11) return forms[0] ?? '';
  if (r10 >= 2 && r10 <= 4 && (r100 < 12 || r100 > 14)) return forms[1] ?? '';
  return forms[2] ?? forms[1] ?? '';
}

/** Romanian: "de" goes before the plural from 20 on (except where the last two digits are 1 to 19). */
export function pluralRo(count: number, singular: string, plural: string): string {
  if (count === 1) return singular;
  const lastTwo = Math.abs(count) % 100;
  if (count === 0 || !Number.isInteger(count) || (lastTwo >= 1 && lastTwo <= 19)) return plural;
  return `de ${plural}`;
}

export function plural(count: number, locale: Locale, forms: PluralForms): string {
  const list = forms[locale];
  switch (locale) {
    case 'ru':
    case 'uk':
      return slavic(count, list);
    case 'ro':
      return pluralRo(count, list[0] ?? '', list[1] ?? '');
    case 'fr':
      return Math.abs(count) < 2 ? (list[0] ?? '') : (list[1] ?? '');
    default:
      return count === 1 ? (list[0] ?? '') : (list[1] ?? '');
  }
}
