/** What the habit screens show where penalties are switched off. */
import type { Locale } from '../i18n/locale';

export const PENALTIES_OFF_COPY: Readonly<Record<Locale, { hint: string; off: string }>> = {
  en: { hint: 'Penalties are off. Turn them on in Settings > Gamification', off: 'Penalties off' },
  ru: { hint: 'Штрафы выключены. Включите их в Настройки > Геймификация', off: 'Штрафы выкл.' },
  uk: { hint: 'Штрафи вимкнено. Увімкніть їх у Налаштування > Гейміфікація', off: 'Штрафи вимк.' },
  ro: { hint: 'Penalizările sunt oprite. Activează-le în Setări > Gamificare', off: 'Penalizări oprite' },
  de: { hint: 'Strafen sind aus. Schalte sie unter Einstellungen > Gamification ein', off: 'Strafen aus' },
  fr: { hint: 'Les pénalités sont désactivées. Activez-les dans Réglages > Gamification', off: 'Pénalités désactivées' },
  es: { hint: 'Las penalizaciones están desactivadas. Actívalas en Ajustes > Gamificación', off: 'Penalizaciones desactivadas' },
};
