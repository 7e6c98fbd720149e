import { defineTexts } from '../../i18n/texts';

/** What a screen reader hears for an XP-by-day chart: its days, its total and its best day. */
export const CHART_TEXTS = defineTexts({
  en: {
    xpByDay: (from: string, to: string, total: number) => `XP by day, ${from} to ${to}: ${total} XP in total`,
    noXp: (from: string, to: string) => `XP by day, ${from} to ${to}: no XP yet`,
    peak: (day: string, xp: number) => `, most on ${day}: ${xp} XP`,
  },
  ru: {
    xpByDay: (from, to, total) => `XP по дням, с ${from} по ${to}: всего ${total} XP`,
    noXp: (from, to) => `XP по дням, с ${from} по ${to}: пока нет XP`,
    peak: (day, xp) => `, больше всего ${day}: ${xp} XP`,
  },
  uk: {
    xpByDay: (from, to, total) => `XP за днями, з ${from} по ${to}: усього ${total} XP`,
    noXp: (from, to) => `XP за днями, з ${from} по ${to}: XP ще немає`,
    peak: (day, xp) => `, найбільше ${day}: ${xp} XP`,
  },
  ro: {
    xpByDay: (from, to, total) => `XP pe zile, ${from} – ${to}: ${total} XP în total`,
    noXp: (from, to) => `XP pe zile, ${from} – ${to}: încă niciun XP`,
    peak: (day, xp) => `, cel mai mult pe ${day}: ${xp} XP`,
  },
  de: {
    xpByDay: (from, to, total) => `XP pro Tag, ${from} bis ${to}: insgesamt ${total} XP`,
    noXp: (from, to) => `XP pro Tag, ${from} bis ${to}: noch keine XP`,
    peak: (day, xp) => `, am meisten am ${day}: ${xp} XP`,
  },
  fr: {
    xpByDay: (from, to, total) => `XP par jour, du ${from} au ${to}\u00a0: ${total} XP au total`,
    noXp: (from, to) => `XP par jour, du ${from} au ${to}\u00a0: pas encore d’XP`,
    peak: (day, xp) => `, le plus le ${day}\u00a0: ${xp} XP`,
  },
  es: {
    xpByDay: (from, to, total) => `XP por día, del ${from} al ${to}: ${total} XP en total`,
    noXp: (from, to) => `XP por día, del ${from} al ${to}: todavía sin XP`,
    peak: (day, xp) => `, el máximo el ${day}: ${xp} XP`,
  },
});
