/** Rank names. */
import type { Locale } from '../i18n/locale';

export type RankId = 'bronze' | 'silver' | 'gold' | 'platinum' | 'sapphire' | 'amethyst';

export const RANK_LABELS: Readonly<Record<Locale, Record<RankId, string>>> = {
  en: { bronze: 'Bronze', silver: 'Silver', gold: 'Gold', platinum: 'Platinum', sapphire: 'Sapphire', amethyst: 'Amethyst' },
  ru: { bronze: 'Бронза', silver: 'Серебро', gold: 'Золото', platinum: 'Платина', sapphire: 'Сапфир', amethyst: 'Аметист' },
  uk: { bronze: 'Бронза', silver: 'Срібло', gold: 'Золото', platinum: 'Платина', sapphire: 'Сапфір', amethyst: 'Аметист' },
  ro: { bronze: 'Bronz', silver: 'Argint', gold: 'Aur', platinum: 'Platină', sapphire: 'Safir', amethyst: 'Ametist' },
  de: { bronze: 'Bronze', silver: 'Silber', gold: 'Gold', platinum: 'Platin', sapphire: 'Saphir', amethyst: 'Amethyst' },
  fr: { bronze: 'Bronze', silver: 'Argent', gold: 'Or', platinum: 'Platine', sapphire: 'Saphir', amethyst: 'Améthyste' },
  es: { bronze: 'Bronce', silver: 'Plata', gold: 'Oro', platinum: 'Platino', sapphire: 'Zafiro', amethyst: 'Amatista' },
};
