import { defineTexts } from '../../i18n/texts';
import type { PluralForms } from '../../lib/plural';

export const AGENT_SCREEN_TEXTS = defineTexts({
  en: {
    toolCall: 'Tool call',
    needsConfirmation: 'Needs your confirmation',
    reject: 'Reject',
    approve: 'Approve',
    thinking: 'Thinking...',
    alreadyApplied: (n: number, word: string) => `This turn already applied ${n} ${word}.`,
  },
  ru: {
    toolCall: 'Вызов инструмента',
    needsConfirmation: 'Нужно ваше подтверждение',
    reject: 'Отклонить',
    approve: 'Подтвердить',
    thinking: 'Думаю...',
    alreadyApplied: (n: number, word: string) => `В этом ответе уже внесено ${n} ${word}.`,
  },
  uk: {
    toolCall: 'Виклик інструмента',
    needsConfirmation: 'Потрібне ваше підтвердження',
    reject: 'Відхилити',
    approve: 'Підтвердити',
    thinking: 'Думаю...',
    alreadyApplied: (n: number, word: string) => `У цій відповіді вже внесено ${n} ${word}.`,
  },
  ro: {
    toolCall: 'Apel de instrument',
    needsConfirmation: 'Necesită confirmarea ta',
    reject: 'Respinge',
    approve: 'Aprobă',
    thinking: 'Mă gândesc...',
    alreadyApplied: (n: number, word: string) => `În acest răspuns s-au aplicat deja ${n} ${word}.`,
  },
  de: {
    toolCall: 'Werkzeugaufruf',
    needsConfirmation: 'Braucht deine Bestätigung',
    reject: 'Ablehnen',
    approve: 'Bestätigen',
    thinking: 'Denke nach...',
    alreadyApplied: (n: number, word: string) => `In dieser Antwort wurden bereits ${n} ${word} vorgenommen.`,
  },
  fr: {
    toolCall: 'Appel d’outil',
    needsConfirmation: 'Votre confirmation est nécessaire',
    reject: 'Refuser',
    approve: 'Approuver',
    thinking: 'Réflexion...',
    alreadyApplied: (n: number, word: string) => `Cette réponse a déjà appliqué ${n} ${word}.`,
  },
  es: {
    toolCall: 'Llamada a herramienta',
    needsConfirmation: 'Necesita tu confirmación',
    reject: 'Rechazar',
    approve: 'Aprobar',
    thinking: 'Pensando...',
    alreadyApplied: (n: number, word: string) => `Esta respuesta ya aplicó ${n} ${word}.`,
  },
});

/** "change" counted. */
export const CHANGE_WORD: PluralForms = {
  en: ['change', 'changes'],
  ru: ['изменение', 'изменения', 'изменений'],
  uk: ['зміну', 'зміни', 'змін'],
  ro: ['modificare', 'modificări'],
  de: ['Änderung', 'Änderungen'],
  fr: ['modification', 'modifications'],
  es: ['cambio', 'cambios'],
};
