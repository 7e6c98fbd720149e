/** Small rules of the agent's cards, kept apart from their rendering. */
import type { Locale } from '../../i18n/locale';
import { plural, type PluralForms } from '../../lib/plural';
import { AGENT_SCREEN_TEXTS } from './agentScreen.texts';

/** A tool's name as a card title: underscores as spaces, first letter upper case. */
export function toolTitle(name: string | undefined, locale: Locale): string {
  const words = (name ?? '').replace(/_/g, ' ').trim();
  return words ? words[0]!.toUpperCase() + words.slice(1) : AGENT_SCREEN_TEXTS[locale].toolCall;
}

/** Approving a deletion or an abandonment is shown as the dangerous choice. */
export const approveIsDanger = (tool: string) => tool.startsWith('delete_') || tool === 'abandon_goal';

export function appliedText(n: number, locale: Locale): string | null {
  return n > 0 ? AGENT_SCREEN_TEXTS[locale].alreadyApplied(n, plural(n, locale, CHANGE_WORD)) : null;
}

/** "change" counted. */
const CHANGE_WORD: PluralForms = {
  en: ['change', 'changes'],
  ru: ['изменение', 'изменения', 'изменений'],
  uk: ['зміну', 'зміни', 'змін'],
  ro: ['modificare', 'modificări'],
  de: ['Änderung', 'Änderungen'],
  fr: ['modification', 'modifications'],
  es: ['cambio', 'cambios'],
};
