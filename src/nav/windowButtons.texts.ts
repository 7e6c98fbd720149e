import { defineTexts } from '../i18n/texts';

/** The names of the window buttons the desktop host draws over the title strip. */
export const WINDOW_BUTTON_TEXTS = defineTexts({
  en: { close: 'Close', minimize: 'Minimize', maximize: 'Maximize' },
  ru: { close: 'Закрыть', minimize: 'Свернуть', maximize: 'Развернуть' },
  uk: { close: 'Закрити', minimize: 'Згорнути', maximize: 'Розгорнути' },
  ro: { close: 'Închide', minimize: 'Minimizează', maximize: 'Maximizează' },
  de: { close: 'Schließen', minimize: 'Minimieren', maximize: 'Maximieren' },
  fr: { close: 'Fermer', minimize: 'Réduire', maximize: 'Agrandir' },
  es: { close: 'Cerrar', minimize: 'Minimizar', maximize: 'Maximizar' },
});
