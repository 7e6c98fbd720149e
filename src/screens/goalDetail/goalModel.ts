/** What the goal and stage screens derive from the records: pure, so bad records give fallbacks, never a throw. */
import type { LedgerEntry, Plan, Stage, Task } from '../../domain/types';
import { joinLabel } from '../../i18n/format';
import { LOCALES, type Locale } from '../../i18n/locale';
import { calendarKeyOf, dayKeyOf, daysBetweenKeys, localDate } from '../../lib/dayKeys';
import { formatRuDateTime, parseTypedDate } from '../../lib/dateText';
import { plural } from '../../lib/plural';
import { STAGE_NOTE } from '../../rules/ledger';
import { STAGE_FORMS, TASK_FORMS } from '../../rules/units';
import type { DeletionScope } from '../../store/actions/workScope';
import { STORE_TEXTS } from '../../store/store.texts';
import type { PluralForms } from '../../lib/plural';

export const PLAN_FORMS: PluralForms = {
  en: ['plan', 'plans'],
  ru: ['план', 'плана', 'планов'],
  uk: ['план', 'плани', 'планів'],
  ro: ['plan', 'planuri'],
  de: ['Plan', 'Pläne'],
  fr: ['plan', 'plans'],
  es: ['plan', 'planes'],
};

const num = (x: unknown): number => (typeof x === 'number' && Number.isFinite(x) ? x : 0);

/** A stored instant that reads as a real date, else null (imports may carry anything). */
export function validInstant(value: unknown): Date | null {
  if (typeof value !== 'string' && typeof value !== 'number') return null;
  const date = new Date(value);
  return Number.isNaN(date.getTime()) ? null : date;
}

/** XP the goal has been paid (positive paid entries) and XP still held for it. */
export function goalXp(ledger: readonly LedgerEntry[], goalId: string): { earned: number; held: number } {
  let earned = 0;
  let held = 0;
  for (const e of ledger) {
    if (e.goalId !== goalId) continue;
    const xp = num(e.xpDelta);
    if (e.status === 'paid' && xp > 0) earned += xp;
    else if (e.status === 'held') held += xp;
  }
  return { earned, held };
}

/** XP held for one stage: its held entries carry the stage note. */
export function stageHeldXp(ledger: readonly LedgerEntry[], stageId: string): number {
  const note = `${STAGE_NOTE}${stageId}`;
  return ledger.reduce((sum, e) => (e.status === 'held' && e.note === note ? sum + num(e.xpDelta) : sum), 0);
}

/** Days from today to the deadline's day (negative when past); null without a readable deadline. */
export function daysLeft(deadline: unknown, todayKey: string, dayStartHour: number): number | null {
  const due = validInstant(deadline);
  return due ? daysBetweenKeys(todayKey, dayKeyOf(due, dayStartHour)) : null;
}

/** How much of the time from the goal's creation to its deadline has passed, 0 to 100. */
export function timeBarPercent(createdAt: unknown, deadline: unknown, todayKey: string, dayStartHour: number): number {
  const due = validInstant(deadline);
  if (!due) return 0;
  const end = dayKeyOf(due, dayStartHour);
  const created = validInstant(createdAt);
  const start = created ? dayKeyOf(created, dayStartHour) : end;
  const span = daysBetweenKeys(start, end);
  if (span <= 0) return daysBetweenKeys(end, todayKey) >= 0 ? 100 : 0;
  const share = (daysBetweenKeys(start, todayKey) / span) * 100;
  return Math.round(Math.min(100, Math.max(0, share)));
}

/** The plan the goal screen shows: the first active one that is not archived, else the last such plan. */
export function shownPlan(plans: readonly Plan[], goalId: string): Plan | null {
  const live = plans.filter((p) => p.goalId === goalId && p.status !== 'archived');
  return live.find((p) => p.status === 'active') ?? live[live.length - 1] ?? null;
}

export function stagesOfPlan(stages: readonly Stage[], planId: string): Stage[] {
  return stages.filter((s) => s.planId === planId).sort((a, b) => num(a.order) - num(b.order));
}

const stamp = (t: Task) => (typeof t.createdAt === 'string' ? t.createdAt : '');

/** Tasks to list: not archived, open ones first, then oldest first. */
export function listedTasks(tasks: readonly Task[], belongs: (t: Task) => boolean): Task[] {
  return tasks
    .filter((t) => belongs(t) && t.status !== 'archived')
    .sort((a, b) => Number(a.status !== 'open') - Number(b.status !== 'open') || (stamp(a) < stamp(b) ? -1 : stamp(a) > stamp(b) ? 1 : 0));
}

export function defaultPlanTitle(goalTitle: string, locale: Locale): string {
  return joinLabel(STORE_TEXTS[locale].plan, goalTitle, locale);
}

/** The plan's heading: the bare word for a default title, the title when it already starts with the word, else both. */
export function planHeaderTitle(planTitle: unknown, goalTitle: unknown, locale: Locale): string {
  const word = STORE_TEXTS[locale].plan;
  const title = typeof planTitle === 'string' ? planTitle : '';
  const goal = typeof goalTitle === 'string' ? goalTitle : '';
  if (title.trim() === '' || LOCALES.some((l) => defaultPlanTitle(goal, l) === title)) return word;
  if (title.toLocaleLowerCase(locale).startsWith(word.toLocaleLowerCase(locale))) return title;
  return `${word} · ${title}`;
}

/** The leading whole number of a typed bonus; 0 when there is none, never below 0. */
export function leadingBonus(text: string): number {
  const match = /^\s*([+-]?\d+)/.exec(text);
  if (!match) return 0;
  const n = Number(match[1]);
  return Number.isSafeInteger(n) && n > 0 ? n : 0;
}

/** The deadline as the sheets show it: its calendar date "DD.MM.YYYY", or empty. */
export function deadlineText(deadline: unknown): string {
  const date = validInstant(deadline);
  return date ? formatRuDateTime(calendarKeyOf(date)) : '';
}

/** A typed "DD.MM.YYYY" as 12:00 local time of that date; null for any other text. */
export function deadlineFromText(text: string): string | null {
  const key = parseTypedDate(text.trim());
  if (!key) return null;
  const [y, m, d] = key.split('-').map(Number);
  return localDate(y!, m! - 1, d!, 12).toISOString();
}

/** The parts a deletion dialog lists: the goal or plan, then its plans and stages when there are any. */
export function removedParts(scope: DeletionScope, kind: 'goal' | 'plan', words: { theGoal: string; thePlan: string }, locale: Locale): string[] {
  const parts = [kind === 'goal' ? words.theGoal : words.thePlan];
  if (kind === 'goal' && scope.planIds.length > 0) parts.push(`${scope.planIds.length} ${plural(scope.planIds.length, locale, PLAN_FORMS)}`);
  if (scope.stageIds.length > 0) parts.push(`${scope.stageIds.length} ${plural(scope.stageIds.length, locale, STAGE_FORMS)}`);
  return parts;
}

export const taskWord = (n: number, locale: Locale) => plural(n, locale, TASK_FORMS);

export interface StageCloseTexts {
  stageClosedEscrow: (amount: string) => string;
  stageClosedBonus: (amount: string) => string;
  stageClosed: string;
}

/** The toast after closing a stage: the released escrow first, else the bonus, else the bare note. */
export function stageClosedToast(result: { escrowReleased: number; bonusXp: number }, texts: StageCloseTexts, amount: (n: number) => string): string {
  if (result.escrowReleased > 0) return texts.stageClosedEscrow(amount(result.escrowReleased));
  if (result.bonusXp > 0) return texts.stageClosedBonus(amount(result.bonusXp));
  return texts.stageClosed;
}
