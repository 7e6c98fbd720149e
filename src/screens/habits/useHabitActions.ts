/** Check-in, un-check and slip as both habit screens do them: through the store, with their toasts. */
import { useCallback } from 'react';
import type { Habit } from '../../domain/types';
import { useLocale } from '../../components/useFrameSettings';
import { plural } from '../../lib/plural';
import { formatXpAmount } from '../../rules/ledger';
import { PENALTIES_OFF_COPY } from '../../rules/penalties.texts';
import { useAppStore } from '../../store/appStore';
import type { ShowToast } from '../../tasks/useCompletionFlow';
import { COIN_FORMS } from '../today/coinForms';
import { HABITS_TEXTS } from './habits.texts';

export function useHabitActions(showToast: ShowToast) {
  const locale = useLocale();

  const toggleCheckIn = useCallback(
    (habit: Pick<Habit, 'id' | 'checkIns'>, todayKey: string) => {
      const texts = HABITS_TEXTS[locale];
      const store = useAppStore.getState();
      if (habit.checkIns.includes(todayKey)) {
        store.uncheckHabit(habit.id, todayKey);
        showToast(texts.checkInUndone);
        return;
      }
      const result = store.checkInHabit(habit.id);
      if (result) showToast(texts.checkedIn(formatXpAmount(result.xp), result.streak));
    },
    [locale, showToast],
  );

  const slip = useCallback(
    (habit: Pick<Habit, 'id'>) => {
      const texts = HABITS_TEXTS[locale];
      const store = useAppStore.getState();
      if (!store.settings.penaltiesEnabled) {
        showToast(PENALTIES_OFF_COPY[locale].hint);
        return;
      }
      const result = store.slipHabit(habit.id);
      if (!result) return;
      const entryId = result.entryId;
      if (result.coins > 0 && entryId !== undefined) {
        showToast(texts.slipCharged(result.coins, plural(result.coins, locale, COIN_FORMS)), () => {
          if (useAppStore.getState().undoSlip(entryId)) showToast(texts.slipUndone);
        });
        return;
      }
      showToast(texts.nothingCharged);
    },
    [locale, showToast],
  );

  return { toggleCheckIn, slip };
}
