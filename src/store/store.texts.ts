import { defineTexts } from '../i18n/texts';

/** Texts the store writes into records. */
export const STORE_TEXTS = defineTexts({
  en: { plan: 'Plan', manualPenalty: 'manual penalty' },
  ru: { plan: 'План', manualPenalty: 'ручной штраф' },
  uk: { plan: 'План', manualPenalty: 'ручний штраф' },
  ro: { plan: 'Plan', manualPenalty: 'penalizare manuală' },
  de: { plan: 'Plan', manualPenalty: 'manuelle Strafe' },
  fr: { plan: 'Plan', manualPenalty: 'pénalité manuelle' },
  es: { plan: 'Plan', manualPenalty: 'penalización manual' },
});
