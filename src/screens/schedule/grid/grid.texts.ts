import { defineTexts } from '../../../i18n/texts';

export const GRID_TEXTS = defineTexts({
  en: { newEvent: 'New event', showMore: (n: number) => `Show ${n} more`, showLess: 'Show less' },
  ru: { newEvent: 'Новое событие', showMore: (n: number) => `Показать ещё ${n}`, showLess: 'Свернуть' },
  uk: { newEvent: 'Нова подія', showMore: (n: number) => `Показати ще ${n}`, showLess: 'Згорнути' },
  ro: { newEvent: 'Eveniment nou', showMore: (n: number) => `Arată încă ${n}`, showLess: 'Arată mai puțin' },
  de: { newEvent: 'Neuer Termin', showMore: (n: number) => `${n} weitere anzeigen`, showLess: 'Weniger anzeigen' },
  fr: { newEvent: 'Nouvel événement', showMore: (n: number) => `Afficher ${n} de plus`, showLess: 'Afficher moins' },
  es: { newEvent: 'Nuevo evento', showMore: (n: number) => `Mostrar ${n} más`, showLess: 'Mostrar menos' },
});
