/** Where chips sit in a day column, how overlapping chips share it, and zoom arithmetic. */
import { GRID_ROWS, HOUR_HEIGHT_DEFAULT, HOUR_HEIGHT_MAX, HOUR_HEIGHT_MIN, MIN_CHIP_HEIGHT } from './constants';
import type { LaneSlot, ScheduleItem } from './types';

const HOUR_MS = 3_600_000;

/** Local wall hour of the instant as a fraction, lifted by 24 when before the day start. */
export function hourFloatOf(iso: string, dayStartHour: number): number {
  const d = new Date(iso);
  const h = d.getHours() + d.getMinutes() / 60;
  return h < dayStartHour ? h + 24 : h;
}

/** Top follows the wall clock; height follows the real time elapsed, cut at the grid's bottom. */
export function chipBox(
  item: Pick<ScheduleItem, 'startIso' | 'endIso'>,
  dayStartHour: number,
  hourHeight: number,
): { top: number; height: number } {
  const top = Math.max(0, (hourFloatOf(item.startIso, dayStartHour) - dayStartHour) * hourHeight);
  const hours = (Date.parse(item.endIso) - Date.parse(item.startIso)) / HOUR_MS;
  const minHeight = Math.min(MIN_CHIP_HEIGHT, hourHeight);
  const room = GRID_ROWS * hourHeight - top;
  return { top, height: Math.max(minHeight, Math.min(hours * hourHeight, room)) };
}

export interface LaneInterval {
  key: string;
  start: number;
  end: number;
}

/** Lane of each interval within its overlap cluster; touching intervals share no cluster. */
export function assignLanes(intervals: readonly LaneInterval[]): Record<string, LaneSlot> {
  const sorted = intervals.slice().sort((a, b) => a.start - b.start || b.end - a.end);
  const out: Record<string, LaneSlot> = {};
  let cluster: { key: string; lane: number }[] = [];
  let laneEnds: number[] = [];
  let maxEnd = -Infinity;
  const close = () => {
    for (const m of cluster) out[m.key] = { lane: m.lane, lanes: laneEnds.length };
    cluster = [];
    laneEnds = [];
  };
  for (const iv of sorted) {
    if (iv.start >= maxEnd) close();
    let lane = laneEnds.findIndex((end) => end <= iv.start);
    if (lane < 0) {
      lane = laneEnds.length;
      laneEnds.push(iv.end);
    } else {
      laneEnds[lane] = iv.end;
    }
    cluster.push({ key: iv.key, lane });
    maxEnd = Math.max(maxEnd, iv.end);
  }
  close();
  return out;
}

/** Lanes of the items' chip boxes, so chips stretched to the minimum height also go side by side. */
export function chipLanes(
  items: readonly Pick<ScheduleItem, 'key' | 'startIso' | 'endIso'>[],
  dayStartHour: number,
  hourHeight: number,
): Record<string, LaneSlot> {
  return assignLanes(
    items.map((i) => {
      const box = chipBox(i, dayStartHour, hourHeight);
      return { key: i.key, start: box.top, end: box.top + box.height };
    }),
  );
}

/** The topmost item under a point of a column; `xFraction` runs 0 to 1 across the column. */
export function itemAtPoint<I extends Pick<ScheduleItem, 'key' | 'startIso' | 'endIso'>>(
  items: readonly I[],
  xFraction: number,
  y: number,
  dayStartHour: number,
  hourHeight: number,
): I | null {
  const lanes = chipLanes(items, dayStartHour, hourHeight);
  for (let i = items.length - 1; i >= 0; i -= 1) {
    const item = items[i]!;
    const box = chipBox(item, dayStartHour, hourHeight);
    const slot = lanes[item.key] ?? { lane: 0, lanes: 1 };
    const inY = y >= box.top && y <= box.top + box.height;
    const inX = xFraction >= slot.lane / slot.lanes && xFraction < (slot.lane + 1) / slot.lanes;
    if (inY && inX) return item;
  }
  return null;
}

/** The row brought to the top at first layout: the current hour's when today is shown, else 08:00's. */
export function initialScrollRow(nowHour: number, dayStartHour: number, showsToday: boolean): number {
  const hour = showsToday ? nowHour : 8;
  return (hour - dayStartHour + 24) % 24;
}

/** The hour height before the user zooms. */
export function hourHeightFor(): number {
  return HOUR_HEIGHT_DEFAULT;
}

export function clampHourHeight(height: number): number {
  if (!Number.isFinite(height)) return HOUR_HEIGHT_DEFAULT;
  return Math.min(HOUR_HEIGHT_MAX, Math.max(HOUR_HEIGHT_MIN, Math.round(height)));
}

/** The scroll offset that keeps the grid point under the focal line in place after a zoom. */
export function zoomedScrollY(scrollY: number, focalY: number, oldHeight: number, newHeight: number, padTop = 0): number {
  return Math.max(0, (newHeight / oldHeight) * (scrollY + focalY - padTop) + padTop - focalY);
}
