import { chipBox, chipLanes, type LaneSlot, type ScheduleItem } from '../../../rules/schedule';

/** Room kept free at a column's left and right edges, as the ghost keeps it. */
export const CHIP_INSET_LEFT = 2;
export const CHIP_INSET_RIGHT = 4;
const LANE_GAP = 2;

interface LaneCache {
  dayStartHour: number;
  hourHeight: number;
  lanes: Record<string, LaneSlot>;
}

// Every chip of a day asks for the same lanes; the day's list is computed once per render, so it keys the cache.
const laneCache = new WeakMap<readonly ScheduleItem[], LaneCache>();

function lanesOf(items: readonly ScheduleItem[], dayStartHour: number, hourHeight: number): Record<string, LaneSlot> {
  const hit = laneCache.get(items);
  if (hit && hit.dayStartHour === dayStartHour && hit.hourHeight === hourHeight) return hit.lanes;
  const lanes = chipLanes(items, dayStartHour, hourHeight);
  laneCache.set(items, { dayStartHour, hourHeight, lanes });
  return lanes;
}

/** A timed chip's box in its column: top and height from its times, left and width from its lane. */
export function placeChip(
  item: ScheduleItem,
  dayItems: readonly ScheduleItem[],
  dayStartHour: number,
  hourHeight: number,
  columnWidth: number,
): { top: number; height: number; left: number; width: number } {
  const { top, height } = chipBox(item, dayStartHour, hourHeight);
  const slot = lanesOf(dayItems, dayStartHour, hourHeight)[item.key] ?? { lane: 0, lanes: 1 };
  const inner = Math.max(0, columnWidth - CHIP_INSET_LEFT - CHIP_INSET_RIGHT);
  const laneWidth = inner / slot.lanes;
  return {
    top,
    height,
    left: CHIP_INSET_LEFT + slot.lane * laneWidth,
    width: Math.max(0, laneWidth - (slot.lanes > 1 ? LANE_GAP : 0)),
  };
}
