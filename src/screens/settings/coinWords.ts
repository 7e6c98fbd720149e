/** The coin word of the penalty message. */
import type { PluralForms } from '../../lib/plural';

export const COIN_FORMS: PluralForms = {
  en: ['coin', 'coins'],
  ru: ['монета', 'монеты', 'монет'],
  uk: ['монета', 'монети', 'монет'],
  ro: ['monedă', 'monede'],
  de: ['Münze', 'Münzen'],
  fr: ['pièce', 'pièces'],
  es: ['moneda', 'monedas'],
};
