/** What the rail and the title strip read from the central store. */
import { useMemo } from 'react';
import { useProfileName, useStoreList } from '../components/storeLists';
import { levelFromTotalXp, rankLabel } from '../rules/levels';
import { ledgerTotals } from '../rules/ledger';
import type { Locale } from '../i18n/locale';
import type { CrumbRecords } from './crumbs';

/**
 * The number of tasks in today's section. The central store's task sections
 * are not in this build yet, so the count stays hidden (0) until they are.
 */
export function useTodayCount(): number {
  return 0;
}

/** The profile row's second line: "Level 7 · Silver". */
export function useLevelLine(locale: Locale, levelWord: string): string {
  const ledger = useStoreList('ledger');
  return useMemo(() => {
    const info = levelFromTotalXp(ledgerTotals(ledger).totalXp);
    return `${levelWord} ${info.level} · ${rankLabel(info.rank.id, locale)}`;
  }, [ledger, locale, levelWord]);
}

export { useProfileName };

export function useCrumbRecords(): CrumbRecords {
  const goals = useStoreList('goals');
  const tasks = useStoreList('tasks');
  const habits = useStoreList('habits');
  const plans = useStoreList('plans');
  const stages = useStoreList('stages');
  return useMemo(() => ({ goals, tasks, habits, plans, stages }), [goals, tasks, habits, plans, stages]);
}
