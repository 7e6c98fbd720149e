/** Which days the schedule shows: columns per view, steps, the opening day, and the month grid. */
import { addDaysKey, addMonthsKey, monthGridKeys } from '../../lib/dayKeys';

export const SCHEDULE_VIEWS = ['day', '3day', '4day', 'week', 'month', 'year'] as const;
export type ScheduleView = (typeof SCHEDULE_VIEWS)[number];

export function isScheduleView(value: unknown): value is ScheduleView {
  return typeof value === 'string' && (SCHEDULE_VIEWS as readonly string[]).includes(value);
}

const COLUMNS: Record<ScheduleView, number> = { day: 1, '3day': 3, '4day': 4, week: 7, month: 0, year: 0 };
const DAY_KEY_FORM = /^\d{4}-\d{2}-\d{2}$/;

export function daysToShowFor(view: ScheduleView): number {
  return COLUMNS[view] ?? 0;
}

export function stepAnchorKey(anchor: string, view: ScheduleView, step: number): string {
  if (view === 'month') return addMonthsKey(anchor, step);
  if (view === 'year') return addMonthsKey(anchor, 12 * step);
  return addDaysKey(anchor, daysToShowFor(view) * step);
}

export function initialAnchorDay(args: {
  paramDay?: string | null;
  today: string;
  remembered?: { today: string; day: string } | null;
}): string {
  const { paramDay, today, remembered } = args;
  if (typeof paramDay === 'string' && DAY_KEY_FORM.test(paramDay)) return paramDay;
  if (remembered && remembered.today === today && typeof remembered.day === 'string' && DAY_KEY_FORM.test(remembered.day)) {
    return remembered.day;
  }
  return today;
}

/** When the logical day turns, an anchor on the old today follows to the new one. */
export function rolloverAnchor(anchor: string, previousToday: string, newToday: string): string {
  return anchor === previousToday ? newToday : anchor;
}

export function columnWidthFor(bodyWidth: number | null | undefined, gutterWidth: number, columns: number): number | null {
  if (bodyWidth == null || !Number.isFinite(bodyWidth) || columns <= 0) return null;
  return (bodyWidth - gutterWidth) / columns;
}

export interface MonthCell<T> {
  key: string;
  inCurrentMonth: boolean;
  items: T;
}

export function monthCellsFor<T>(anchor: string, itemsOf: (key: string) => T): MonthCell<T>[] {
  const month = anchor.slice(0, 7);
  return monthGridKeys(anchor).map((key) => ({ key, inCurrentMonth: key.slice(0, 7) === month, items: itemsOf(key) }));
}

/** How many chips a month cell shows; when not all fit, room is left for the overflow line. */
export function visibleChipCount(count: number, cellHeight: number, headerHeight: number, chipHeight: number, moreHeight: number): number {
  const room = cellHeight - headerHeight;
  if (count * chipHeight <= room) return count;
  return Math.max(0, Math.floor((room - moreHeight) / chipHeight));
}
