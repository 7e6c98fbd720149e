import { chipBox, chipLanes, type LaneSlot, type ScheduleItem } from '../../../rules/schedule';

/** Room kept free at a column's left and right edges, as the ghost keeps it. */
export const CHIP_INSET_LEFT = 2;
export const CHIP_INSET_RIGHT = 4;
const NARROW_BELOW = 64;

interface LaneCache {
  dayStartHour: number;
  hourHeight: number;
  lanes: Record<string, LaneSlot>;
}

// Every chip of a day asks for the same lanes; the day's list is computed once per render, so it keys the cache.
const laneCache = new WeakMap<readonly ScheduleItem[], LaneCache>();

export function lanesOf(items: readonly ScheduleItem[], dayStartHour: number, hourHeight: number): Record<string, LaneSlot> {
  const hit = laneCache.get(items);
  if (hit && hit.dayStartHour === dayStartHour && hit.hourHeight === hourHeight) return hit.lanes;
  const lanes = chipLanes(items, dayStartHour, hourHeight);
  laneCache.set(items, { dayStartHour, hourHeight, lanes });
  return lanes;
}

export interface ChipSlot {
  top: number;
  height: number;
  left: number;
  width: number;
  padLeft: number;
  padRight: number;
  lanes: number;
}

/**
 * The slot of a timed chip: its box from its times, its share of the column
 * from its lane, and the padding that keeps neighbours and column edges apart.
 */
export function placeChip(
  item: ScheduleItem,
  dayItems: readonly ScheduleItem[],
  dayStartHour: number,
  hourHeight: number,
  columnWidth: number,
): ChipSlot {
  const { top, height } = chipBox(item, dayStartHour, hourHeight);
  const slot = lanesOf(dayItems, dayStartHour, hourHeight)[item.key] ?? { lane: 0, lanes: 1 };
  const narrow = columnWidth < NARROW_BELOW;
  const laneWidth = columnWidth / slot.lanes;
  return {
    top,
    height,
    left: slot.lane * laneWidth,
    width: laneWidth,
    padLeft: narrow ? 1 : slot.lane === 0 ? 3 : 1,
    padRight: narrow ? 1 : slot.lane === slot.lanes - 1 ? 4 : 1,
    lanes: slot.lanes,
  };
}
