/** Counted nouns of the progress texts. */
import type { PluralForms } from '../lib/plural';

export const TASK_FORMS: PluralForms = {
  en: ['task', 'tasks'],
  ru: ['задача', 'задачи', 'задач'],
  uk: ['завдання', 'завдання', 'завдань'],
  ro: ['sarcină', 'sarcini'],
  de: ['Aufgabe', 'Aufgaben'],
  fr: ['tâche', 'tâches'],
  es: ['tarea', 'tareas'],
};

export const STAGE_FORMS: PluralForms = {
  en: ['stage', 'stages'],
  ru: ['этап', 'этапа', 'этапов'],
  uk: ['етап', 'етапи', 'етапів'],
  ro: ['etapă', 'etape'],
  de: ['Etappe', 'Etappen'],
  fr: ['étape', 'étapes'],
  es: ['etapa', 'etapas'],
};

/**
 * The task and stage words after "<done> of <total>": Russian and Ukrainian put the noun
 * in the genitive for the total, singular when it ends in 1 but not 11 ("из 21 задачи"),
 * plural otherwise ("из 3 этапов"); the other locales count as usual.
 */
export const TASK_OF_FORMS: PluralForms = {
  ...TASK_FORMS,
  ru: ['задачи', 'задач', 'задач'],
  uk: ['завдання', 'завдань', 'завдань'],
};

export const STAGE_OF_FORMS: PluralForms = {
  ...STAGE_FORMS,
  ru: ['этапа', 'этапов', 'этапов'],
  uk: ['етапу', 'етапів', 'етапів'],
};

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
