/** The profile screen's figures and its growth chart's geometry; free of the page. */
import type { Habit, LedgerEntry, PauseRange, Sphere } from '../../domain/types';
import type { Achievement } from '../../rules/achievements';
import { habitStreak } from '../../rules/habits';
import { xpBySphere } from '../../rules/ledger';
import { CHAR_WIDTH, PLOT_LEFT, powerOfTenBelow, valueY, type TextMark } from '../stats/barChart';

/** The top of the growth scale: the smallest whole multiple of the power of ten not above m that reaches 1.25 m. */
export function lineScaleTop(largest: number): number {
  const m = Math.max(largest, 1);
  const p = powerOfTenBelow(m);
  return Math.ceil((1.25 * m) / p) * p;
}

const RIGHT = 10;
const ZERO_Y = 180;
const two = (n: number) => Number(n.toFixed(2));

export interface LineChart {
  grid: TextMark[];
  points: { x: number; y: number }[];
  /** Empty with a single point. */
  line: string;
  area: string;
  peak: TextMark | null;
  /** Indices of the days that carry a label, with where it goes. */
  dayLabels: { index: number; x: number; anchor: TextMark['anchor'] }[];
}

export function lineChart(values: readonly number[], width: number): LineChart {
  const n = values.length;
  const g = Math.max(0, width - PLOT_LEFT - RIGHT);
  const largest = Math.max(0, ...values);
  const top = lineScaleTop(largest);
  const grid = [1, 0.5, 0].map((f): TextMark => ({ x: 32, y: valueY(top * f, top) + 4, text: String(Math.round(top * f)), anchor: 'end' }));
  const points = values.map((v, i) => ({ x: two(n === 1 ? PLOT_LEFT + g / 2 : PLOT_LEFT + (g * i) / (n - 1)), y: two(valueY(v, top)) }));
  const line = n > 1 ? points.map((p, i) => `${i === 0 ? 'M' : 'L'}${p.x} ${p.y}`).join(' ') : '';
  const area = n > 1 ? `${line} L${points[n - 1]!.x} ${ZERO_Y} L${points[0]!.x} ${ZERO_Y} Z` : '';
  let peak: TextMark | null = null;
  if (largest > 0) {
    const p = points[values.indexOf(largest)]!;
    const text = `${largest} XP`;
    const half = (CHAR_WIDTH * text.length) / 2;
    const x = Math.min(Math.max(p.x, PLOT_LEFT + half), width - RIGHT - half);
    peak = { x, y: Math.max(22, p.y - 8), text, anchor: 'middle' };
  }
  const dayLabels: LineChart['dayLabels'] = [];
  if (n > 0) {
    dayLabels.push({ index: 0, x: points[0]!.x, anchor: 'start' });
    if (g >= 240) {
      const mid = Math.floor((n - 1) / 2);
      dayLabels.push({ index: mid, x: points[mid]!.x, anchor: 'middle' });
    }
    if (n > 1) dayLabels.push({ index: n - 1, x: width - RIGHT, anchor: 'end' });
  }
  return { grid, points, line, area, peak, dayLabels };
}

// Store records are replaced, never changed in place, so a habit's streak holds while the
// record, the day and the pause ranges are the same; years of check-ins are read once per change.
const streaks = new WeakMap<Habit, { today: string; pauseRanges: readonly PauseRange[]; streak: number }>();

function streakOf(h: Habit, today: string, pauseRanges: readonly PauseRange[]): number {
  const known = streaks.get(h);
  if (known && known.today === today && known.pauseRanges === pauseRanges) return known.streak;
  // An imported habit may carry check-ins that are not day keys; they count for nothing.
  const days = h.checkIns.every((k) => typeof k === 'string') ? h.checkIns : h.checkIns.filter((k) => typeof k === 'string');
  const streak = habitStreak(h, days, today, pauseRanges);
  streaks.set(h, { today, pauseRanges, streak });
  return streak;
}

/** The longest current streak among the habits; 0 without any. */
export function bestCurrentStreak(habits: readonly Habit[], today: string, pauseRanges: readonly PauseRange[]): number {
  let best = 0;
  for (const h of habits) {
    if (!h || !h.cadence || !Array.isArray(h.checkIns)) continue;
    best = Math.max(best, streakOf(h, today, pauseRanges));
  }
  return best;
}

export interface SphereXpRow {
  sphere: Sphere;
  xp: number;
  /** Of the largest row, 0 to 100. */
  percent: number;
}

/** All-time XP per existing sphere, largest first. */
export function sphereXpRows(ledger: readonly LedgerEntry[], spheres: readonly Sphere[]): SphereXpRow[] {
  const sums = xpBySphere(ledger);
  const rows = spheres.flatMap((sphere) => ((sums[sphere.id] ?? 0) > 0 ? [{ sphere, xp: sums[sphere.id]! }] : [])).sort((a, b) => b.xp - a.xp);
  const largest = Math.max(1, rows[0]?.xp ?? 0);
  return rows.map((r) => ({ ...r, percent: (r.xp / largest) * 100 }));
}

/** Earned first; each part keeps the given order. */
export function orderAchievements(list: readonly Achievement[]): Achievement[] {
  return [...list.filter((a) => a.earned), ...list.filter((a) => !a.earned)];
}

/** A text with "{name}" slots cut into plain runs and slot names, in order. */
export function splitSlots(template: string): { slot: string | null; text: string }[] {
  return template
    .split(/(\{[a-z]+\})/)
    .filter((part) => part !== '')
    .map((part) => (/^\{[a-z]+\}$/.test(part) ? { slot: part.slice(1, -1), text: '' } : { slot: null, text: part }));
}
