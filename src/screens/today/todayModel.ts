/** What the today screen derives from the store, free of the page. */
import type { Block, Habit, Quest } from '../../domain/types';
import { dayKeyOf, localDate } from '../../lib/dayKeys';
import { habitDueOnDay } from '../../rules/habits';

const TOAST_TITLE_MAX = 40;

/** The title as the tomorrow toast shows it: at most 40 code points, else 39 and "...". */
export function toastTitle(title: string): string {
  const points = Array.from(title);
  return points.length > TOAST_TITLE_MAX ? `${points.slice(0, TOAST_TITLE_MAX - 1).join('')}...` : title;
}

export function dueHabits(habits: readonly Habit[], todayKey: string): Habit[] {
  return habits.filter((h) => h.polarity === 'positive' && !h.isArchived && habitDueOnDay(h, todayKey));
}

/** Today's quests: daily, not expired, and the all-habits quest only while some habit is due. */
export function todaysQuests<Q extends Pick<Quest, 'scope' | 'status' | 'kind'>>(quests: readonly Q[], anyHabitDue: boolean): Q[] {
  return quests.filter((q) => q.scope === 'daily' && q.status !== 'expired' && (anyHabitDue || q.kind !== 'checkAllHabits'));
}

export function questPercent(current: number, target: number): number {
  if (!(target > 0)) return current > 0 ? 100 : 0;
  return Math.min(100, Math.round((current / target) * 100));
}

export function questProgressText(current: number, target: number): string {
  const shown = Math.min(current, target);
  return Number.isInteger(shown) ? `${shown} / ${target}` : `${Math.round(100 * shown)}%`;
}

export const REST_FROM = '19:00';
export const REST_TO = '23:00';

/** The evening off on the calendar date of today's key, as instants. */
export function restWindow(todayKey: string): { start: string; end: string } {
  const [y, m, d] = todayKey.split('-').map(Number) as [number, number, number];
  const at = (hm: string) => {
    const [h, min] = hm.split(':').map(Number) as [number, number];
    return localDate(y, m - 1, d, h, min).toISOString();
  };
  return { start: at(REST_FROM), end: at(REST_TO) };
}

export function restPlannedOn(blocks: readonly Pick<Block, 'type' | 'start'>[], todayKey: string, dayStartHour: number): boolean {
  return blocks.some((b) => b.type === 'rest' && dayKeyOf(b.start, dayStartHour) === todayKey);
}
