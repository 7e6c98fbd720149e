/** The adoption dialog's one-line summaries of what this device and the account hold. */
import type { Locale } from '../i18n/locale';
import { plural, type PluralForms } from '../lib/plural';

/** Authored tables in the synced-table order. */
export const SUMMARY_TABLES = ['goals', 'plans', 'stages', 'tasks', 'habits', 'rewards', 'blocks', 'routines'] as const;
export type SummaryTable = (typeof SUMMARY_TABLES)[number];

export interface SummaryWords {
  tables: Record<SummaryTable, PluralForms>;
  items: PluralForms;
  nothing: Record<Locale, string>;
}

export function localSummary(counts: Readonly<Record<string, number>>, locale: Locale, words: SummaryWords): string {
  const parts: string[] = [];
  for (const table of SUMMARY_TABLES) {
    const count = counts[table];
    if (typeof count === 'number' && Number.isFinite(count) && count > 0) parts.push(`${count} ${plural(count, locale, words.tables[table])}`);
  }
  return parts.length ? parts.join(', ') : words.nothing[locale];
}

/** `unknown` is the text shown when the account's count could not be read. */
export function accountSummary(count: number | null, locale: Locale, words: SummaryWords, unknown: string): string {
  return count === null ? unknown : `${count} ${plural(count, locale, words.items)}`;
}
