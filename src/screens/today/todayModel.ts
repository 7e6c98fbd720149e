/** What the today screen derives from the store, free of the page. */
import type { Block, Habit, Quest } from '../../domain/types';
import { dayKeyOf } from '../../lib/dayKeys';
import { pad2 } from '../../lib/timeOfDay';
import { habitDueOnDay } from '../../rules/habits';
import { spanFrom } from '../../rules/schedule';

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

const EVENING_FROM_HOUR = 19;
const EVENING_HOURS = 4;

/**
 * The evening off starts at 19:00, or, when the day starts later than that,
 * four hours before it starts, so that it never straddles two logical days.
 */
function restFromHour(dayStartHour: number): number {
  return dayStartHour > EVENING_FROM_HOUR ? dayStartHour - EVENING_HOURS : EVENING_FROM_HOUR;
}

/** The evening off as times of day, for its label. */
export function restHours(dayStartHour: number): { from: string; to: string } {
  const from = restFromHour(dayStartHour);
  return { from: `${pad2(from)}:00`, to: `${pad2(from + EVENING_HOURS)}:00` };
}

/** The evening off of a logical day, as instants. */
export function restWindow(todayKey: string, dayStartHour: number): { start: string; end: string } {
  const { startIso, endIso } = spanFrom(todayKey, restFromHour(dayStartHour) * 60, EVENING_HOURS * 60, dayStartHour);
  return { start: startIso, end: endIso };
}

export function restPlannedOn(blocks: readonly Pick<Block, 'type' | 'start'>[], todayKey: string, dayStartHour: number): boolean {
  return blocks.some((b) => b.type === 'rest' && dayKeyOf(b.start, dayStartHour) === todayKey);
}
