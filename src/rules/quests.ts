/** Titles of the period quests in the current locale. */
import type { Quest } from '../domain/types';
import type { Locale } from '../i18n/locale';
import { plural } from '../lib/plural';
import { TASK_FORMS } from './units';

interface QuestTexts {
  closeTasks: (n: number, noun: string) => string;
  earnXpDaily: (n: number) => string;
  earnXpWeekly: (n: number) => string;
  checkAllHabits: string;
  noOverdueWeek: string;
}

const QUEST_TEXTS: Record<Locale, QuestTexts> = {
  en: {
    closeTasks: (n, noun) => `Close ${n} ${noun}`,
    earnXpDaily: (n) => `Earn ${n} XP`,
    earnXpWeekly: (n) => `Earn ${n} XP this week`,
    checkAllHabits: 'Check off every habit',
    noOverdueWeek: 'A week with no overdue items',
  },
  ru: {
    closeTasks: (n, noun) => `Закрыть ${n} ${noun}`,
    earnXpDaily: (n) => `Заработать ${n} XP`,
    earnXpWeekly: (n) => `Заработать ${n} XP за неделю`,
    checkAllHabits: 'Отметить все привычки',
    noOverdueWeek: 'Неделя без просрочек',
  },
  uk: {
    closeTasks: (n, noun) => `Закрити ${n} ${noun}`,
    earnXpDaily: (n) => `Заробити ${n} XP`,
    earnXpWeekly: (n) => `Заробити ${n} XP за тиждень`,
    checkAllHabits: 'Відмітити всі звички',
    noOverdueWeek: 'Тиждень без прострочень',
  },
  ro: {
    closeTasks: (n, noun) => `Închide ${n} ${noun}`,
    earnXpDaily: (n) => `Câștigă ${n} XP`,
    earnXpWeekly: (n) => `Câștigă ${n} XP săptămâna aceasta`,
    checkAllHabits: 'Bifează toate obiceiurile',
    noOverdueWeek: 'O săptămână fără restanțe',
  },
  de: {
    closeTasks: (n, noun) => `Schließe ${n} ${noun} ab`,
    earnXpDaily: (n) => `Verdiene ${n} XP`,
    earnXpWeekly: (n) => `Verdiene diese Woche ${n} XP`,
    checkAllHabits: 'Hake jede Gewohnheit ab',
    noOverdueWeek: 'Eine Woche ohne Überfälliges',
  },
  fr: {
    closeTasks: (n, noun) => `Terminer ${n} ${noun}`,
    earnXpDaily: (n) => `Gagner ${n} XP`,
    earnXpWeekly: (n) => `Gagner ${n} XP cette semaine`,
    checkAllHabits: 'Cocher toutes les habitudes',
    noOverdueWeek: 'Une semaine sans retard',
  },
  es: {
    closeTasks: (n, noun) => `Cerrar ${n} ${noun}`,
    earnXpDaily: (n) => `Ganar ${n} XP`,
    earnXpWeekly: (n) => `Ganar ${n} XP esta semana`,
    checkAllHabits: 'Marcar todos los hábitos',
    noOverdueWeek: 'Una semana sin atrasos',
  },
};

/** The Russian quest verb takes the accusative: "закрыть 1 задачу", not "задача". */
const CLOSE_TASK_FORMS = { ...TASK_FORMS, ru: ['задачу', 'задачи', 'задач'] };

export function questTitle(quest: Pick<Quest, 'kind' | 'target' | 'scope' | 'title'>, locale: Locale): string {
  const texts = QUEST_TEXTS[locale];
  const n = quest.target;
  switch (quest.kind) {
    case 'closeTasks':
      return texts.closeTasks(n, plural(n, locale, CLOSE_TASK_FORMS));
    case 'earnXp':
      return quest.scope === 'weekly' ? texts.earnXpWeekly(n) : texts.earnXpDaily(n);
    case 'checkAllHabits':
      return texts.checkAllHabits;
    case 'noOverdueWeek':
      return texts.noOverdueWeek;
    default:
      return quest.title;
  }
}
