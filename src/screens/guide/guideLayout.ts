/** Sizes of the guide's tables and the tour section each topic leads to. */
import type { GuideSection, GuideTable } from '../../i18n/guide';

export const COLUMN = { perChar: 7, min: 90, max: 250 } as const;

const chars = (text: string) => Array.from(text).length;

/** Each column 7 points per character of its longest text, within 90 and 250. */
export function columnWidths(table: GuideTable): number[] {
  return table.head.map((head, col) => {
    const longest = Math.max(chars(head), ...table.rows.map((row) => chars(row[col] ?? '')));
    return Math.min(COLUMN.max, Math.max(COLUMN.min, longest * COLUMN.perChar));
  });
}

/** The tour section a guide topic's "Show me" starts at. */
export const GUIDE_TOUR_SECTION: Readonly<Record<GuideSection['id'], string>> = {
  hierarchy: 'goals',
  difficulty: 'tasks',
  xp: 'progress',
  repeats: 'habits',
  schedule: 'schedule',
  rewards: 'rewards',
};
