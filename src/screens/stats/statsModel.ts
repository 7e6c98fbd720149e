/**
 * The figures of the statistics screen, derived from the store's records
 * through the game rules. Free of the page, so each is checked on its own.
 */
import type { Difficulty, Goal, LedgerEntry, Sphere, Task } from '../../domain/types';
import { addDaysKey, dayKeyOf, isoAt } from '../../lib/dayKeys';
import { DIFFICULTIES, DIFFICULTY_WEIGHT } from '../../lib/constants';
import { ledgerTotals, xpByDay, xpBySphere } from '../../rules/ledger';
import { percentOf } from '../../rules/rounding';

export type Period = '7d' | '30d';

/** The `n` day keys ending with `today`, oldest first. */
export function lastDays(today: string, n: number): string[] {
  return Array.from({ length: n }, (_, i) => addDaysKey(today, i - (n - 1)));
}

const isUtcText = (s: string) => s.length === 24 && s.charCodeAt(23) === 90 && s.charCodeAt(10) === 84;

/**
 * Paid entries with positive XP whose logical day is `firstDay` or later. Stored
 * stamps compare as text with the day's start, so a large ledger is read once
 * without working out a day for every entry; other stamps are parsed.
 */
export const paidXpSince = rememberLast(paidXpSinceUncached);

/** Remembers the last result for the last arguments (compared by identity), across visits of a screen. */
export function rememberLast<A extends unknown[], R>(fn: (...args: A) => R): (...args: A) => R {
  let lastArgs: A | null = null;
  let last: R;
  return (...args: A) => {
    if (lastArgs && lastArgs.every((a, i) => Object.is(a, args[i]))) return last;
    last = fn(...args);
    lastArgs = args;
    return last;
  };
}

function paidXpSinceUncached(ledger: readonly LedgerEntry[], firstDay: string, dayStartHour: number): LedgerEntry[] {
  const since = isoAt(firstDay, dayStartHour, 0, dayStartHour);
  const sinceMs = Date.parse(since);
  const out: LedgerEntry[] = [];
  for (const e of ledger) {
    if (e.status !== 'paid' || !(e.xpDelta > 0)) continue;
    const at = e.occurredAt;
    if (typeof at !== 'string') continue;
    if (isUtcText(at) ? at >= since : Date.parse(at) >= sinceMs) out.push(e);
  }
  return out;
}

export interface SphereRow {
  sphere: Sphere;
  xp: number;
}

export interface SphereBalance {
  rows: SphereRow[];
  untouched: Sphere[];
}

/** XP per sphere over the recent entries, largest first; untouched are the active goals' spheres that earned nothing. */
export function sphereBalance(recent: readonly LedgerEntry[], spheres: readonly Sphere[], goals: readonly Goal[]): SphereBalance {
  const sums = xpBySphere(recent);
  const rows = spheres.flatMap((sphere) => ((sums[sphere.id] ?? 0) > 0 ? [{ sphere, xp: sums[sphere.id]! }] : [])).sort((a, b) => b.xp - a.xp);
  const goalSpheres = new Set(goals.filter((g) => g.status === 'active').map((g) => g.primarySphereId));
  const untouched = spheres.filter((s) => !((sums[s.id] ?? 0) > 0) && goalSpheres.has(s.id));
  return { rows, untouched };
}

export interface DeadlineRecord {
  onTime: number;
  late: number;
  percent: number;
}

/** All time: finished tasks with a deadline, on time when finished no later than it (stamps compared as text). */
export function deadlineRecord(tasks: readonly Task[]): DeadlineRecord {
  let onTime = 0;
  let late = 0;
  for (const t of tasks) {
    if (t.status !== 'done' || typeof t.deadline !== 'string' || !t.deadline || typeof t.completedAt !== 'string' || !t.completedAt) continue;
    if (t.completedAt <= t.deadline) onTime += 1;
    else late += 1;
  }
  const total = onTime + late;
  return { onTime, late, percent: total === 0 ? 0 : percentOf(onTime, total) };
}

/** The difficulty whose weight is nearest to a mean weight; the lighter one wins a tie. */
export function nearestDifficulty(mean: number): Difficulty {
  let best: Difficulty = DIFFICULTIES[0];
  for (const d of DIFFICULTIES) {
    if (Math.abs(DIFFICULTY_WEIGHT[d] - mean) < Math.abs(DIFFICULTY_WEIGHT[best] - mean)) best = d;
  }
  return best;
}

export interface TaskFigures {
  created: number;
  done: number;
  /** Percent of done to created, null when nothing was created. */
  doneVsCreated: number | null;
  /** Null when nothing was done (or no done task has a known difficulty). */
  averageDifficulty: Difficulty | null;
}

const onOrAfter = (stamp: unknown, firstDay: string, dayStartHour: number) => {
  if (typeof stamp !== 'string' || stamp === '') return false;
  const key = dayKeyOf(stamp, dayStartHour);
  return key !== '' && key >= firstDay;
};

export function taskFigures(tasks: readonly Task[], firstDay: string, dayStartHour: number): TaskFigures {
  let created = 0;
  let done = 0;
  let weights = 0;
  let weighed = 0;
  for (const t of tasks) {
    if (onOrAfter(t.createdAt, firstDay, dayStartHour)) created += 1;
    if (t.status === 'done' && onOrAfter(t.completedAt, firstDay, dayStartHour)) {
      done += 1;
      const w = DIFFICULTY_WEIGHT[t.difficulty];
      if (typeof w === 'number') {
        weights += w;
        weighed += 1;
      }
    }
  }
  return {
    created,
    done,
    doneVsCreated: created === 0 ? null : percentOf(done, created),
    averageDifficulty: weighed === 0 ? null : nearestDifficulty(weights / weighed),
  };
}

export interface QualityCounts {
  rough: number;
  ok: number;
  great: number;
  /** Percent of rated tasks rated rough; 0 when none is rated. */
  roughShare: number;
}

export function qualityCounts(tasks: readonly Task[]): QualityCounts {
  const counts = { rough: 0, ok: 0, great: 0 };
  for (const t of tasks) {
    if (t.status === 'done' && (t.quality === 'rough' || t.quality === 'ok' || t.quality === 'great')) counts[t.quality] += 1;
  }
  const rated = counts.rough + counts.ok + counts.great;
  return { ...counts, roughShare: rated === 0 ? 0 : percentOf(counts.rough, rated) };
}

/** XP per day of `days`, each entry on its logical day. */
export function dailyXp(recent: readonly LedgerEntry[], days: readonly string[], dayStartHour: number): number[] {
  return xpByDay(recent, days, (stamp) => dayKeyOf(stamp, dayStartHour));
}

/** The ledger's totals, kept while the ledger is the same list. */
export const totalsOf = rememberLast(ledgerTotals);
