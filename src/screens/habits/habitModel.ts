/** What the habit screens derive from habit records, free of the page. */
import type { Cadence, Habit, HabitPolarity, PauseRange, Sphere } from '../../domain/types';
import { addDaysKey, dayKeyOf, parseDayKey } from '../../lib/dayKeys';
import { habitDueOnDay, habitStreakState } from '../../rules/habits';
import { percentOf, roundHalfUp } from '../../rules/rounding';
import { pickableSpheres } from '../../store/actions/spheres';

export function activeHabits(habits: readonly Habit[], polarity: HabitPolarity): Habit[] {
  return habits.filter((h) => !h.isArchived && h.polarity === polarity);
}

/** "Done today": the active positive habits due today, and how many of them are checked in. */
export function todaySummary(positive: readonly Habit[], todayKey: string): { done: number; due: number } {
  let done = 0;
  let due = 0;
  for (const h of positive) {
    if (!habitDueOnDay(h, todayKey)) continue;
    due += 1;
    if (h.checkIns.includes(todayKey)) done += 1;
  }
  return { done, due };
}

export interface StreakView {
  streak: number;
  best: number;
  freezesLeft: number;
}

export function streakView(habit: Habit, todayKey: string, pauseRanges: readonly PauseRange[] | undefined): StreakView {
  const state = habitStreakState(habit, habit.checkIns, todayKey, Array.isArray(pauseRanges) ? pauseRanges : []);
  return { streak: state.streak, best: Math.max(habit.bestStreak, state.streak), freezesLeft: state.freezesLeft };
}

export interface DayCell {
  key: string;
  checked: boolean;
  due: boolean;
  today: boolean;
}

export const GRID_DAYS = 30;

/** One cell per day from 29 days before today to today. */
export function lastDays(habit: Habit, todayKey: string, count = GRID_DAYS): DayCell[] {
  const checked = new Set(habit.checkIns);
  return Array.from({ length: count }, (_, i) => {
    const key = addDaysKey(todayKey, i - (count - 1));
    return { key, checked: checked.has(key), due: habitDueOnDay(habit, key), today: key === todayKey };
  });
}

export interface ProgressTarget {
  done: number;
  target: number;
  percent: number;
  /** Counted in check-ins (n per week) rather than due days. */
  perWeek: boolean;
}

/** The last days' target, counted only from the logical day the habit was created. */
export function progressTarget(habit: Habit, days: readonly DayCell[], dayStartHour: number): ProgressTarget {
  const created = parseDayKey(dayKeyOf(habit.createdAt, dayStartHour)) ?? '';
  const kept = days.filter((d) => d.key >= created);
  let done: number;
  let target: number;
  const cadence = habit.cadence;
  if (cadence.type === 'xPerWeek') {
    target = Math.max(1, roundHalfUp((kept.length * cadence.n) / 7));
    done = kept.filter((d) => d.checked).length;
  } else {
    const due = kept.filter((d) => d.due);
    target = due.length;
    done = due.filter((d) => d.checked).length;
  }
  const percent = target > 0 ? Math.min(100, percentOf(done, target)) : 0;
  return { done, target, percent, perWeek: cadence.type === 'xPerWeek' };
}

// The form

export type CadenceChoice = 'daily' | 'weekdays' | 'xperweek' | 'custom';

export interface HabitFormState {
  name: string;
  description: string;
  sphereId: string | null;
  polarity: HabitPolarity;
  cadence: CadenceChoice;
  /** Times per week, as typed. */
  perWeek: string;
  /** Weekdays, Monday 0. */
  customDays: readonly number[];
  xp: string;
  penalty: string;
}

export const WORK_DAYS: readonly number[] = [0, 1, 2, 3, 4];

export const NEW_HABIT_FORM: HabitFormState = {
  name: '',
  description: '',
  sphereId: null,
  polarity: 'positive',
  cadence: 'daily',
  perWeek: '3',
  customDays: WORK_DAYS,
  xp: '5',
  penalty: '10',
};

const CHOICE_OF: Record<Cadence['type'], CadenceChoice> = { daily: 'daily', weekdays: 'weekdays', xPerWeek: 'xperweek', custom: 'custom' };

export function formFromHabit(h: Habit): HabitFormState {
  const c = h.cadence;
  return {
    name: h.title,
    description: h.description ?? '',
    sphereId: h.sphereId || null,
    polarity: h.polarity,
    cadence: CHOICE_OF[c.type],
    perWeek: c.type === 'xPerWeek' ? String(c.n) : '3',
    customDays: c.type === 'custom' ? c.days : WORK_DAYS,
    xp: String(h.xpPerCheckIn),
    penalty: String(h.coinPenalty),
  };
}

/** A number field keeps digits only. */
export const digitsOnly = (text: string) => text.replace(/\D+/g, '');

/** The whole number in the text; the fallback when it is empty, unreadable or 0. */
export function wholeNumber(text: string, fallback: number): number {
  const t = text.trim();
  if (!/^\d+$/.test(t)) return fallback;
  const n = Number(t);
  return Number.isSafeInteger(n) && n > 0 ? n : fallback;
}

export function cadenceOfForm(form: Pick<HabitFormState, 'cadence' | 'perWeek' | 'customDays'>): Cadence {
  switch (form.cadence) {
    case 'weekdays':
      return { type: 'weekdays' };
    case 'xperweek':
      return { type: 'xPerWeek', n: Math.min(7, Math.max(1, wholeNumber(form.perWeek, 3))) };
    case 'custom': {
      const days = [...new Set(form.customDays)].sort((a, b) => a - b);
      return { type: 'custom', days: days.length > 0 ? days : [0] };
    }
    default:
      return { type: 'daily' };
  }
}

/** The spheres the form offers: the visible ones, plus the chosen one even when archived. */
export function formSpheres(spheres: readonly Sphere[], chosenId: string | null): Sphere[] {
  return pickableSpheres(Array.isArray(spheres) ? spheres : [], chosenId);
}

/** The sphere sent: the chosen one while it is offered, else the first offered. */
export function sphereToSend(offered: readonly Pick<Sphere, 'id'>[], chosenId: string | null): string | null {
  if (chosenId !== null && offered.some((s) => s.id === chosenId)) return chosenId;
  return offered[0]?.id ?? null;
}

export interface HabitFields {
  title: string;
  description: string | null;
  sphereId: string;
  polarity: HabitPolarity;
  cadence: Cadence;
  xpPerCheckIn: number;
  coinPenalty: number;
}

/** What Create and Save send; null while the name is blank or no sphere is available. */
export function fieldsOfForm(form: HabitFormState, offered: readonly Pick<Sphere, 'id'>[]): HabitFields | null {
  const title = form.name.trim();
  const sphereId = sphereToSend(offered, form.sphereId);
  if (title === '' || sphereId === null) return null;
  const description = form.description.trim();
  return {
    title,
    description: description === '' ? null : description,
    sphereId,
    polarity: form.polarity,
    cadence: cadenceOfForm(form),
    xpPerCheckIn: wholeNumber(form.xp, 5),
    coinPenalty: wholeNumber(form.penalty, 10),
  };
}

/** Whether leaving the new-habit form should ask first. */
export function hasTypedText(form: Pick<HabitFormState, 'name' | 'description'>): boolean {
  return form.name.trim() !== '' || form.description.trim() !== '';
}
