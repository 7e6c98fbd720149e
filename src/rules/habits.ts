/**
 * Habit streaks. A streak counts check-ins over the habit's periods (due
 * days, or Monday-based weeks for "n per week"); one freeze per calendar
 * month bridges a missed period, and paused days neither count nor break.
 */
import type { Cadence, Habit, PauseRange, Task } from '../domain/types';
import {
  addDaysKey,
  civilOfDayNumber,
  dayKeyOf,
  dayNumberOfKey,
  dayNumberOfYmd,
  weekdayOfDayNumber,
  weekdayOfKey,
  weekStartKey,
  type Moment,
} from '../lib/dayKeys';
import { nowIso } from '../lib/ids';
import { suggestCoins } from './ledger';
import { isPausedOn } from './pause';
import { roundHalfUp } from './rounding';

/** XP of one streak check-in that does not complete the task. */
export const STREAK_CHECKIN_XP = 4;

export interface StreakState {
  streak: number;
  freezesLeft: number;
}

/** One period of a habit: its check-ins, whether it met the cadence, whether it is the current one. */
type VisitPeriod = (count: number, met: boolean, open: boolean, monthDay: number) => void;

function insertSorted(keys: readonly string[], key: string): string[] {
  const out = [...keys];
  let i = out.length;
  while (i > 0 && (out[i - 1] ?? '') > key) i -= 1;
  out.splice(i, 0, key);
  return out;
}

export function habitDueOnDay(habit: Pick<Habit, 'cadence' | 'checkIns'>, dayKey: string): boolean {
  const cadence = habit.cadence;
  const weekday = weekdayOfKey(dayKey);
  switch (cadence.type) {
    case 'daily':
      return true;
    case 'weekdays':
      return weekday < 5;
    case 'xPerWeek': {
      const from = weekStartKey(dayKey);
      const to = addDaysKey(from, 7);
      const others = habit.checkIns.filter((k) => k >= from && k < to && k !== dayKey).length;
      return others < cadence.n;
    }
    case 'custom':
      return cadence.days.includes(weekday);
    default:
      return false;
  }
}

export function habitCheckedOn(habit: Pick<Habit, 'checkIns'>, dayKey: string): boolean {
  return habit.checkIns.includes(dayKey);
}

function pausedTest(ranges: readonly PauseRange[]): (n: number) => boolean {
  if (ranges.length === 0) return () => false;
  const spans = ranges.map((r) => [dayNumberOfKey(r.from), r.to == null ? Infinity : dayNumberOfKey(r.to)] as const);
  return (n) => spans.some(([from, to]) => from <= n && n < to);
}

function dueTest(cadence: Cadence): (weekday: number) => boolean {
  if (cadence.type === 'weekdays') return (w) => w < 5;
  if (cadence.type === 'custom') {
    const days = new Set(cadence.days);
    return (w) => days.has(w);
  }
  return () => true;
}

function dailyPeriods(days: Int32Array, today: number, cadence: Cadence, paused: (n: number) => boolean, visit: VisitPeriod): void {
  const due = dueTest(cadence);
  let j = 0;
  for (let n = days[0] ?? today + 1; n <= today; n += 1) {
    while (j < days.length && (days[j] ?? 0) < n) j += 1;
    const checked = days[j] === n;
    if (!due(weekdayOfDayNumber(n))) continue;
    if (!checked && paused(n)) continue;
    visit(checked ? 1 : 0, checked, n === today, n);
  }
}

function weeklyPeriods(days: Int32Array, today: number, perWeek: number, paused: (n: number) => boolean, visit: VisitPeriod): void {
  const first = days[0];
  if (first === undefined) return;
  const currentWeek = today - weekdayOfDayNumber(today);
  let j = 0;
  for (let week = first - weekdayOfDayNumber(first); week <= currentWeek; week += 7) {
    let count = 0;
    while (j < days.length && (days[j] ?? 0) < week + 7) {
      count += 1;
      j += 1;
    }
    let available = 0;
    for (let n = Math.max(week, first); n < week + 7; n += 1) if (!paused(n)) available += 1;
    if (available === 0 && count === 0) continue;
    // A partly paused week needs proportionally fewer check-ins.
    const met = count >= Math.ceil((perWeek * available) / 7);
    visit(count, met, week === currentWeek, week + 6);
  }
}

function monthIdOf(dayNumber: number): number {
  const [y, m] = civilOfDayNumber(dayNumber);
  return y * 12 + m;
}

/** Day number of a "YYYY-MM-DD" key read straight from its digits (the hot path of long histories). */
function fastDayNumber(key: string): number {
  if (key.length !== 10) return dayNumberOfKey(key);
  const digit = (i: number) => key.charCodeAt(i) - 48;
  const y = digit(0) * 1000 + digit(1) * 100 + digit(2) * 10 + digit(3);
  const m = digit(5) * 10 + digit(6);
  const d = digit(8) * 10 + digit(9);
  return dayNumberOfYmd(y, m, d);
}

export function habitStreakState(
  habit: Pick<Habit, 'cadence'>,
  checkIns: readonly string[],
  todayKey: string,
  pauseRanges: readonly PauseRange[],
): StreakState {
  const today = dayNumberOfKey(todayKey);
  const todayMonth = monthIdOf(today);
  const parsed = new Int32Array(checkIns.length);
  let count = 0;
  for (const k of checkIns) if (k <= todayKey) parsed[count++] = fastDayNumber(k);
  if (count === 0) return { streak: 0, freezesLeft: 1 };
  const days = dedupe(parsed.subarray(0, count).sort());
  const paused = pausedTest(pauseRanges);

  let streak = 0;
  const used = new Set<number>();
  let pending: number[] = [];
  const visit: VisitPeriod = (n, met, open, monthDay) => {
    if (met || open) {
      streak += n;
      if (met && pending.length > 0) pending = [];
      return;
    }
    const month = monthIdOf(monthDay);
    if (streak > 0 && !used.has(month)) {
      used.add(month);
      pending.push(month);
      streak += n;
      return;
    }
    for (const m of pending) used.delete(m);
    pending = [];
    streak = 0;
  };
  const cadence = habit.cadence;
  if (cadence.type === 'xPerWeek') weeklyPeriods(days, today, cadence.n, paused, visit);
  else dailyPeriods(days, today, cadence, paused, visit);
  return { streak, freezesLeft: used.has(todayMonth) ? 0 : 1 };
}

function dedupe(sorted: Int32Array): Int32Array {
  let w = 0;
  for (let r = 0; r < sorted.length; r += 1) {
    if (r === 0 || sorted[r] !== sorted[r - 1]) sorted[w++] = sorted[r] ?? 0;
  }
  return sorted.subarray(0, w);
}

export function habitStreak(
  habit: Pick<Habit, 'cadence'>,
  checkIns: readonly string[],
  todayKey: string,
  pauseRanges: readonly PauseRange[],
): number {
  return habitStreakState(habit, checkIns, todayKey, pauseRanges).streak;
}

export interface HabitCheckIn {
  habit: Habit;
  xpDelta: number;
  coinDelta: number;
  streakIncreased: boolean;
}

/** Null for a negative habit or a day already checked in. */
export function checkInHabit(
  habit: Habit,
  dayKey: string,
  pauseRanges: readonly PauseRange[],
  now: string = nowIso(),
): HabitCheckIn | null {
  if (habit.polarity === 'negative' || habit.checkIns.includes(dayKey)) return null;
  const checkIns = insertSorted(habit.checkIns, dayKey);
  const before = habitStreak(habit, habit.checkIns, dayKey, pauseRanges);
  const state = habitStreakState(habit, checkIns, dayKey, pauseRanges);
  return {
    habit: {
      ...habit,
      checkIns,
      currentStreak: state.streak,
      freezesLeft: state.freezesLeft,
      bestStreak: Math.max(habit.bestStreak, state.streak),
      updatedAt: now,
    },
    xpDelta: habit.xpPerCheckIn,
    coinDelta: suggestCoins(habit.xpPerCheckIn),
    streakIncreased: state.streak > before,
  };
}

/** The habit without that day; the streak is recomputed at todayKey and the best streak kept. */
export function uncheckHabit(
  habit: Habit,
  dayKey: string,
  todayKey: string = dayKey,
  pauseRanges: readonly PauseRange[] = [],
  now: string = nowIso(),
): Habit {
  const checkIns = habit.checkIns.filter((k) => k !== dayKey);
  const state = habitStreakState(habit, checkIns, todayKey, pauseRanges);
  return { ...habit, checkIns, currentStreak: state.streak, freezesLeft: state.freezesLeft, updatedAt: now };
}

export interface StreakTaskCheckIn {
  task: Task;
  completed: boolean;
  xpPerCheckIn: number;
}

/** One check-in of a streak task on today's logical day; null when it cannot take one. */
export function checkInStreakTask(
  task: Task,
  now: Moment,
  dayStartHour: number,
  pauseRanges: readonly PauseRange[],
): StreakTaskCheckIn | null {
  const target = task.targetCount ?? 0;
  if (task.kind !== 'streak' || task.status !== 'open' || !(target > 0)) return null;
  const today = dayKeyOf(now, dayStartHour);
  if (today === '' || task.checkIns.includes(today)) return null;

  let checkIns = insertSorted(task.checkIns, today);
  if (task.streakMode === 'consecutive' && task.currentCount > 0) {
    const latest = task.checkIns.reduce<string | undefined>((a, k) => (k < today && (a === undefined || k > a) ? k : a), undefined);
    if (latest !== undefined) {
      for (let day = addDaysKey(latest, 1); day < today; day = addDaysKey(day, 1)) {
        if (!isPausedOn(pauseRanges, day)) {
          checkIns = [today];
          break;
        }
      }
    }
  }

  const stamp = (now instanceof Date ? now : new Date(now)).toISOString();
  const completed = checkIns.length >= target;
  return {
    task: {
      ...task,
      checkIns,
      currentCount: checkIns.length,
      status: completed ? 'done' : 'open',
      completedAt: completed ? stamp : null,
      updatedAt: stamp,
    },
    completed,
    xpPerCheckIn: STREAK_CHECKIN_XP,
  };
}

/** Flags of a segmented progress bar for a streak task. */
export function streakSegments(task: Pick<Task, 'currentCount' | 'targetCount'>, n = 10): boolean[] {
  const target = task.targetCount ?? 0;
  const filled = target > 0 ? roundHalfUp((task.currentCount * n) / target) : 0;
  return Array.from({ length: n }, (_, i) => i < filled);
}
