import { defineTexts } from '../../i18n/texts';

export const REPEAT_TEXTS = defineTexts({
  en: {
    none: 'Does not repeat',
    daily: 'Every day',
    weekdays: 'Every weekday',
    weekly: (weekday: string) => `Every week on ${weekday}`,
    monthly: (day: number) => `Every month on day ${day}`,
  },
  ru: {
    none: 'Не повторяется',
    daily: 'Каждый день',
    weekdays: 'По будням',
    weekly: (weekday: string) => `Каждую неделю: ${weekday}`,
    monthly: (day: number) => `Каждый месяц, ${day}-го числа`,
  },
  uk: {
    none: 'Не повторюється',
    daily: 'Щодня',
    weekdays: 'У будні',
    weekly: (weekday: string) => `Щотижня: ${weekday}`,
    monthly: (day: number) => `Щомісяця, ${day}-го числа`,
  },
  ro: {
    none: 'Nu se repetă',
    daily: 'În fiecare zi',
    weekdays: 'În fiecare zi lucrătoare',
    weekly: (weekday: string) => `În fiecare săptămână, ${weekday}`,
    monthly: (day: number) => `În fiecare lună, pe ${day}`,
  },
  de: {
    none: 'Keine Wiederholung',
    daily: 'Jeden Tag',
    weekdays: 'Jeden Werktag',
    weekly: (weekday: string) => `Jede Woche am ${weekday}`,
    monthly: (day: number) => `Jeden Monat am ${day}.`,
  },
  fr: {
    none: 'Ne se répète pas',
    daily: 'Tous les jours',
    weekdays: 'Tous les jours de semaine',
    weekly: (weekday: string) => `Chaque semaine le ${weekday}`,
    monthly: (day: number) => `Chaque mois le ${day === 1 ? '1er' : day}`,
  },
  es: {
    none: 'No se repite',
    daily: 'Cada día',
    weekdays: 'Cada día laborable',
    weekly: (weekday: string) => `Cada semana el ${weekday}`,
    monthly: (day: number) => `Cada mes el día ${day}`,
  },
});
