import { describe, expect, it } from 'vitest';
import { LOCALES } from '../i18n/locale';
import type { Quest } from '../domain/types';
import { PENALTIES_OFF_COPY } from './penalties.texts';
import { questTitle } from './quests';

const q = (kind: string, target: number, scope: Quest['scope'] = 'daily') => ({ kind, target, scope, title: 'My own' });

describe('questTitle', () => {
  it.each([
    [q('closeTasks', 1), 'en', 'Close 1 task'],
    [q('closeTasks', 3), 'en', 'Close 3 tasks'],
    [q('closeTasks', 1), 'ru', 'Закрыть 1 задачу'],
    [q('closeTasks', 3), 'ru', 'Закрыть 3 задачи'],
    [q('closeTasks', 5), 'uk', 'Закрити 5 завдань'],
    [q('closeTasks', 20), 'ro', 'Închide 20 de sarcini'],
    [q('earnXp', 60), 'en', 'Earn 60 XP'],
    [q('earnXp', 400, 'weekly'), 'en', 'Earn 400 XP this week'],
    [q('checkAllHabits', 1), 'en', 'Check off every habit'],
    [q('noOverdueWeek', 1, 'weekly'), 'en', 'A week with no overdue items'],
    [q('custom', 1), 'de', 'My own'],
  ] as const)('%j in %s', (quest, locale, title) => {
    expect(questTitle(quest, locale)).toBe(title);
  });

  it('has every kind in every locale, weekly and daily XP told apart', () => {
    for (const locale of LOCALES) {
      const daily = questTitle(q('earnXp', 60), locale);
      const weekly = questTitle(q('earnXp', 60, 'weekly'), locale);
      expect(daily).toContain('60');
      expect(weekly).not.toBe(daily);
      expect(questTitle(q('checkAllHabits', 1), locale)).not.toBe('My own');
      expect(questTitle(q('noOverdueWeek', 1), locale)).not.toBe('My own');
      expect(PENALTIES_OFF_COPY[locale].hint).toBeTruthy();
      expect(PENALTIES_OFF_COPY[locale].off).toBeTruthy();
    }
  });
});
