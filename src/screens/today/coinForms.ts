import type { PluralForms } from '../../lib/plural';

/** The coin word of a quest reward; Russian and Ukrainian use one short form for every count. */
export const COIN_FORMS: PluralForms = {
  en: ['coins', 'coins'],
  ru: ['мон.', 'мон.', 'мон.'],
  uk: ['мон.', 'мон.', 'мон.'],
  ro: ['monedă', 'monede'],
  de: ['Münze', 'Münzen'],
  fr: ['pièce', 'pièces'],
  es: ['moneda', 'monedas'],
};
