/** What the rail and the title strip read from the central store. */
import { useMemo } from 'react';
import { useProfileName, useStoreList } from '../components/storeLists';
import { selectTaskSections, useAppStore } from '../store/appStore';
import { useTodayKey } from '../lib/useTodayKey';
import { levelFromTotalXp, rankLabel } from '../rules/levels';
import { totalsOf } from '../store/ledgerTotals';
import type { Locale } from '../i18n/locale';
import type { CrumbRecords } from './crumbs';

/** The number of tasks in today's section, recomputed when the tasks, the day-start hour or the day change. */
export function useTodayCount(): number {
  const tasks = useStoreList('tasks');
  const settings = useAppStore((s) => s.settings);
  const today = useTodayKey(settings.dayStartHour);
  return useMemo(() => selectTaskSections({ tasks, settings }).today.length, [tasks, settings, today]);
}

/** The profile row's second line: "Level 7 · Silver". */
export function useLevelLine(locale: Locale, levelWord: string): string {
  const ledger = useStoreList('ledger');
  return useMemo(() => {
    const info = levelFromTotalXp(totalsOf(ledger).totalXp);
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
