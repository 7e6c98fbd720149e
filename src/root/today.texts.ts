import { defineTexts } from '../i18n/texts';

export const TODAY_TEXTS = defineTexts({
  en: { title: 'Today' },
  ru: { title: 'Сегодня' },
  uk: { title: 'Сьогодні' },
  ro: { title: 'Astăzi' },
  de: { title: 'Heute' },
  fr: { title: 'Aujourd’hui' },
  es: { title: 'Hoy' },
});
