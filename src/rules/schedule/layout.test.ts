import '../../testing/berlin';
import { describe, expect, it } from 'vitest';
import { localDate } from '../../lib/dayKeys';
import {
  assignLanes,
  chipBox,
  clampHourHeight,
  columnAt,
  columnWidthFor,
  durationMinutes,
  formatDuration,
  gridMinuteOf,
  hmAtGridMinute,
  initialAnchorDay,
  initialScrollRow,
  isDraggable,
  isoAtGridMinute,
  itemAtPoint,
  monthCellsFor,
  movedStart,
  nextFullHour,
  nudgedStart,
  parseHm,
  placedTaskPatch,
  resizedDuration,
  rolloverAnchor,
  slotRange,
  snapMinutes,
  spanOnDay,
  stepAnchorKey,
  visibleChipCount,
  zoomedScrollY,
} from './index';

const at = (d: number, h: number, m = 0) => localDate(2025, 2, d, h, m).toISOString();
const item = (key: string, start: string, end: string) => ({ key, startIso: start, endIso: end });

describe('chip boxes', () => {
  it.each([
    ['10-minute item at 44', 44, at(10, 9), at(10, 9, 10), { top: 5 * 44, height: 40 }],
    ['10-minute item at 24', 24, at(10, 9), at(10, 9, 10), { top: 5 * 24, height: 24 }],
    ['23:00 to 05:00 is cut at the bottom', 44, at(10, 23), at(11, 5), { top: 19 * 44, height: 5 * 44 }],
    ['02:00 sits at row 22 of the previous day', 44, at(11, 2), at(11, 3), { top: 22 * 44, height: 44 }],
  ])('%s', (_name, hh, start, end, box) => {
    expect(chipBox({ startIso: start, endIso: end }, 4, hh)).toEqual(box);
  });
});

describe('lanes', () => {
  const m = (h: number, mm = 0) => h * 60 + mm;
  it.each([
    [
      'a chain of overlaps is one cluster; the third reuses lane 0',
      [{ key: 'a', start: m(9), end: m(10) }, { key: 'b', start: m(9, 30), end: m(11) }, { key: 'c', start: m(10), end: m(12) }],
      { a: { lane: 0, lanes: 2 }, b: { lane: 1, lanes: 2 }, c: { lane: 0, lanes: 2 } },
    ],
    [
      'touching intervals are separate clusters',
      [{ key: 'a', start: m(9), end: m(10) }, { key: 'b', start: m(10), end: m(11) }],
      { a: { lane: 0, lanes: 1 }, b: { lane: 0, lanes: 1 } },
    ],
    [
      'at an equal start the longer takes lane 0',
      [{ key: 'short', start: m(9), end: m(10) }, { key: 'long', start: m(9), end: m(12) }],
      { long: { lane: 0, lanes: 2 }, short: { lane: 1, lanes: 2 } },
    ],
    [
      'three at once, then a lone one',
      [
        { key: 'a', start: 0, end: 30 },
        { key: 'b', start: 10, end: 20 },
        { key: 'c', start: 15, end: 25 },
        { key: 'd', start: 40, end: 50 },
      ],
      { a: { lane: 0, lanes: 3 }, b: { lane: 1, lanes: 3 }, c: { lane: 2, lanes: 3 }, d: { lane: 0, lanes: 1 } },
    ],
  ])('%s', (_name, intervals, lanes) => {
    expect(assignLanes(intervals)).toEqual(lanes);
  });

  it('hit test finds the chip in the lane under the point, the last drawn on top', () => {
    // Two 10-minute items five minutes apart overlap only through the minimum height.
    const items = [item('a', at(10, 9), at(10, 9, 10)), item('b', at(10, 9, 5), at(10, 9, 15))];
    const y = 5 * 44 + 10;
    expect(itemAtPoint(items, 0.2, y, 4, 44)?.key).toBe('a');
    expect(itemAtPoint(items, 0.7, y, 4, 44)?.key).toBe('b');
    expect(itemAtPoint(items, 0.7, 3 * 44, 4, 44)).toBeNull();
    const stacked = [item('x', at(10, 9), at(10, 10)), item('y', at(10, 10), at(10, 11))];
    // The shared edge at 10:00 belongs to both boxes; the later one is on top.
    expect(itemAtPoint(stacked, 0.5, 6 * 44, 4, 44)?.key).toBe('y');
  });
});

describe('grid minutes and gestures', () => {
  it('converts between instants, grid minutes and wall times', () => {
    expect(gridMinuteOf(at(10, 9, 30), 4)).toBe(330);
    expect(gridMinuteOf(at(11, 2), 4)).toBe(22 * 60);
    expect(isoAtGridMinute('2025-03-10', 330, 4)).toBe(at(10, 9, 30));
    expect(isoAtGridMinute('2025-03-10', 22 * 60 + 15, 4)).toBe(at(11, 2, 15));
    expect(hmAtGridMinute(22 * 60 + 15, 4)).toBe('02:15');
    expect(hmAtGridMinute(0, 0)).toBe('00:00');
  });

  it.each([
    [7, 0],
    [7.5, 15],
    [22.4, 15],
    [22.5, 30],
    [-7.5, 0],
    [-8, -15],
  ])('snaps %d to %d', (m, snapped) => {
    expect(snapMinutes(m)).toBe(snapped);
  });

  it.each([
    ['dragged upwards from 10:40 to 09:10', 640, 550, { start: 540, end: 645 }],
    ['first minute to the last', 0, 1439, { start: 0, end: 1425 }],
    ['last to first', 1439, 0, { start: 15, end: 1440 }],
    ['a press without travel is one slot', 602, 603, { start: 600, end: 615 }],
    ['beyond the grid is held to the last slot', 1400, 2000, { start: 1395, end: 1440 }],
  ])('selection %s', (_name, press, pointer, range) => {
    expect(slotRange(press, pointer)).toEqual(range);
  });

  it.each([
    ['60-minute item dragged to the bottom', 2000, 0, 60, 1380],
    ['item longer than the day', 300, 0, 1500, 0],
    ['grab offset is kept', 610, 20, 60, 585],
    ['dragged above the top', -50, 0, 60, 0],
  ])('move: %s', (_name, pointer, grab, duration, start) => {
    expect(movedStart(pointer, grab, duration)).toBe(start);
  });

  it.each([
    ['up at minute 0', 0, -15, 60, null],
    ['down when it already ends at the day end', 1380, 15, 60, null],
    ['down', 600, 15, 60, 615],
    ['up from an unsnapped start', 607, -15, 30, 585],
  ])('nudge %s', (_name, start, delta, duration, result) => {
    expect(nudgedStart(start, delta, duration)).toBe(result);
  });

  it.each([
    ['dragged above the start leaves 15 minutes', 500, 600, 0, 15],
    ['snaps the new end', 668, 600, 0, 75],
    ['end offset keeps the grab point', 700, 600, -20, 120],
    ['capped at the end of the day', 1600, 1380, 0, 60],
  ])('resize: %s', (_name, pointer, start, offset, length) => {
    expect(resizedDuration(pointer, start, offset)).toBe(length);
  });

  it('draggable items', () => {
    const base = { kind: 'task' as const, blockId: 'b1' };
    expect(isDraggable(base)).toBe(true);
    expect(isDraggable({ kind: 'task', taskId: 't1' })).toBe(true);
    expect(isDraggable({ ...base, projected: true })).toBe(false);
    expect(isDraggable({ ...base, seriesId: 's' })).toBe(false);
    expect(isDraggable({ ...base, allDay: true })).toBe(false);
    expect(isDraggable({ ...base, kind: 'habit' })).toBe(false);
    expect(isDraggable({ kind: 'rest' })).toBe(false);
    expect(isDraggable({ ...base, kind: 'free', readOnly: true })).toBe(false);
  });

  it('columns, placement patch and zoom', () => {
    expect(columnAt(-5, 48, 100, 7)).toBe(0);
    expect(columnAt(48 + 250, 48, 100, 7)).toBe(2);
    expect(columnAt(5000, 48, 100, 7)).toBe(6);
    expect(columnWidthFor(null, 48, 7)).toBeNull();
    expect(columnWidthFor(748, 48, 0)).toBeNull();
    expect(columnWidthFor(748, 48, 7)).toBe(100);
    expect(placedTaskPatch(at(10, 9), at(10, 10, 30), false)).toEqual({ scheduledStart: at(10, 9) });
    expect(placedTaskPatch(at(10, 9), at(10, 10, 30), true)).toEqual({ scheduledStart: at(10, 9), estimatedMinutes: 90 });
    expect(clampHourHeight(10)).toBe(24);
    expect(clampHourHeight(300)).toBe(160);
    expect(clampHourHeight(44.6)).toBe(45);
    // Doubling the height around a focal line 100 below the viewport top keeps the point under it.
    expect(zoomedScrollY(200, 100, 44, 88, 8)).toBe(2 * (292) + 8 - 100);
    expect(zoomedScrollY(0, 100, 88, 44, 8)).toBe(0);
  });
});

describe('navigation and times', () => {
  it('steps, opening day and rollover', () => {
    expect(stepAnchorKey('2025-01-31', 'month', 1)).toBe('2025-02-28');
    expect(stepAnchorKey('2025-01-31', 'year', 1)).toBe('2026-01-31');
    expect(stepAnchorKey('2025-01-31', 'week', -1)).toBe('2025-01-24');
    expect(stepAnchorKey('2025-03-29', '3day', 1)).toBe('2025-04-01');
    const today = '2025-03-10';
    expect(initialAnchorDay({ paramDay: '2025-05-01', today })).toBe('2025-05-01');
    expect(initialAnchorDay({ paramDay: 'tomorrow', today, remembered: { today, day: '2025-03-12' } })).toBe('2025-03-12');
    expect(initialAnchorDay({ today, remembered: { today: '2025-03-09', day: '2025-03-12' } })).toBe(today);
    expect(initialAnchorDay({ today, remembered: { today, day: '12.03.2025' } })).toBe(today);
    expect(rolloverAnchor(today, today, '2025-03-11')).toBe('2025-03-11');
    expect(rolloverAnchor('2025-03-20', today, '2025-03-11')).toBe('2025-03-20');
    expect(initialScrollRow(14, 4, true)).toBe(10);
    expect(initialScrollRow(14, 4, false)).toBe(4);
    expect(initialScrollRow(2, 4, true)).toBe(22);
  });

  it('month cells', () => {
    const cells = monthCellsFor('2025-02-14', (k) => k.length);
    expect(cells).toHaveLength(42);
    expect(cells[0]).toEqual({ key: '2025-01-27', inCurrentMonth: false, items: 10 });
    expect(cells.filter((c) => c.inCurrentMonth)).toHaveLength(28);
    expect(visibleChipCount(3, 100, 20, 20, 16)).toBe(3);
    expect(visibleChipCount(5, 100, 20, 20, 16)).toBe(3);
    expect(visibleChipCount(5, 30, 20, 20, 16)).toBe(0);
  });

  it.each([
    ['09:00', '09:00', null],
    ['23:00', '01:00', 120],
    ['08:15', '09:00', 45],
    ['24:00', '01:00', null],
  ])('duration %s to %s', (a, b, minutes) => {
    expect(durationMinutes(a, b)).toBe(minutes);
  });

  it.each([
    ['23:00', '01:00', at(10, 23), at(11, 1)],
    ['02:00', '03:00', at(11, 2), at(11, 3)],
    ['09:00', '09:00', null, null],
    ['9', '10:00', null, null],
  ])('span from %s to %s on a logical day', (start, end, s, e) => {
    expect(spanOnDay('2025-03-10', start, end, 4)).toEqual(s ? { startIso: s, endIso: e } : null);
  });

  it('parses times and finds the next full hour', () => {
    expect(parseHm(' 7:05 ')).toEqual({ h: 7, m: 5 });
    for (const bad of ['24:00', '7:5', '07:60', '', '7.05']) expect(parseHm(bad)).toBeNull();
    expect(nextFullHour(3, 4)).toBe(3);
    expect(nextFullHour(23, 0)).toBe(23);
    expect(nextFullHour(22, 0)).toBe(23);
    expect(nextFullHour(23, 4)).toBe(0);
  });

  it.each([
    [45, 'en', '45m'],
    [120, 'en', '2h'],
    [90, 'en', '1h 30m'],
    [90, 'ru', '1 ч 30 мин'],
    [60, 'uk', '1 год'],
    [14.6, 'de', '15 min'],
    [-5, 'en', '0m'],
  ] as const)('duration %d in %s reads %s', (minutes, locale, text) => {
    expect(formatDuration(minutes, locale)).toBe(text);
  });
});
