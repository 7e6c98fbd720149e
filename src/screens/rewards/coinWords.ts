import type { PluralForms } from '../../lib/plural';

/** The coin word after a count, in full. */
export const COIN_WORDS: PluralForms = {
  en: ['coin', 'coins'],
  ru: ['монета', 'монеты', 'монет'],
  uk: ['монета', 'монети', 'монет'],
  ro: ['monedă', 'monede'],
  de: ['Münze', 'Münzen'],
  fr: ['pièce', 'pièces'],
  es: ['moneda', 'monedas'],
};
