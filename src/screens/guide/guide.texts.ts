import { defineTexts } from '../../i18n/texts';

export const GUIDE_SCREEN_TEXTS = defineTexts({
  en: { showMe: 'Show me' },
  ru: { showMe: 'Показать' },
  uk: { showMe: 'Показати' },
  ro: { showMe: 'Arată-mi' },
  de: { showMe: 'Zeig es mir' },
  fr: { showMe: 'Montrez-moi' },
  es: { showMe: 'Muéstramelo' },
});
