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
