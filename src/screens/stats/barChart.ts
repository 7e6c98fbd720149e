/** Geometry of the XP-per-day bar chart: scale, grid, bars, peak label and day labels for a width. */

export const CHART_HEIGHT = 205;
export const PLOT_LEFT = 40;
const RIGHT = 10;
const TOP_Y = 10;
const ZERO_Y = 180;
/** Estimated width of one character of the 12-point labels. */
export const CHAR_WIDTH = 7.2;

/** The largest power of ten not above v (v > 0), settled against float error in the logarithm. */
export function powerOfTenBelow(v: number): number {
  let p = 10 ** Math.floor(Math.log10(v));
  if (p * 10 <= v) p *= 10;
  if (p > v) p /= 10;
  return p;
}

/** The top of the scale: the first of 1, 2, 4, 5 and 10 times a power of ten at least 1.25 times the largest day. */
export function barScaleTop(largest: number): number {
  const v = 1.25 * largest;
  if (!(v > 0)) return 100;
  const p = powerOfTenBelow(v);
  return [1, 2, 4, 5, 10].map((k) => k * p).find((top) => top >= v) ?? 10 * p;
}

/** A value as a whole number when it is one, else with one decimal. */
export const gridLabel = (value: number) => (Number.isInteger(value) ? String(value) : value.toFixed(1));

export const valueY = (v: number, top: number) => TOP_Y + (ZERO_Y - TOP_Y) * (1 - v / top);

export interface Bar {
  x: number;
  y: number;
  width: number;
  height: number;
  radius: number;
  /** A day without XP: a stub in the hairline colour. */
  empty: boolean;
}

export interface TextMark {
  x: number;
  y: number;
  text: string;
  anchor: 'start' | 'middle' | 'end';
}

export interface BarChart {
  grid: TextMark[];
  bars: Bar[];
  peak: TextMark | null;
}

export function barChart(values: readonly number[], width: number): BarChart {
  const n = values.length;
  const g = Math.max(0, width - PLOT_LEFT - RIGHT);
  const largest = Math.max(0, ...values);
  const top = barScaleTop(largest);
  const grid = [1, 0.75, 0.5, 0.25, 0].map((f): TextMark => ({ x: 32, y: valueY(top * f, top) + 4, text: gridLabel(top * f), anchor: 'end' }));
  const s = n === 0 ? 0 : g / n;
  const b = Math.min(24, Math.max(2, s - 4));
  const bars = values.map((v, i): Bar => {
    const x = PLOT_LEFT + s * i + (s - b) / 2;
    if (!(v > 0)) return { x, y: ZERO_Y - 2, width: b, height: 2, radius: 1, empty: true };
    const y = valueY(v, top);
    return { x, y, width: b, height: ZERO_Y - y, radius: Math.min(3, b / 2), empty: false };
  });
  let peak: TextMark | null = null;
  if (largest > 0) {
    const i = values.indexOf(largest);
    const text = `${largest} XP`;
    const half = (CHAR_WIDTH * text.length) / 2;
    const centre = PLOT_LEFT + s * i + s / 2;
    const y = bars[i]!.y - 8;
    if (centre - half < PLOT_LEFT) peak = { x: PLOT_LEFT, y, text, anchor: 'start' };
    else if (centre + half > width) peak = { x: width, y, text, anchor: 'end' };
    else peak = { x: centre, y, text, anchor: 'middle' };
  }
  return { grid, bars, peak };
}

/** Where the first, middle and last day labels go. */
export function dayLabelSpots(n: number, width: number): { index: number; x: number; anchor: TextMark['anchor'] }[] {
  if (n === 0) return [];
  const g = Math.max(0, width - PLOT_LEFT - RIGHT);
  return [
    { index: 0, x: PLOT_LEFT, anchor: 'start' },
    { index: Math.floor((n - 1) / 2), x: PLOT_LEFT + g / 2, anchor: 'middle' },
    { index: n - 1, x: width - RIGHT, anchor: 'end' },
  ];
}
