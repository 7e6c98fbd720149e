/**
 * Change-day checks shared by the per-zone test files (each pins its zone
 * first). The grid keeps 24 rows: a chip's top follows the wall clock and its
 * height the real time elapsed.
 */
import { describe, expect, it } from 'vitest';
import { localDate } from '../../lib/dayKeys';
import { chipBox, gridMinuteOf, isoAtGridMinute, itemsForDay } from './index';
import { block } from '../../testing/records';

export interface ChangeDays {
  /** [year, monthIndex, day] of the spring change; the gap is 02:00 to 03:00 local. */
  spring: [number, number, number];
  /** [year, monthIndex, day] of the autumn change and the local hour that happens twice. */
  autumn: [number, number, number];
  repeatedHour: number;
}

const H = 60;

export function changeDaySuite(zone: string, days: ChangeDays): void {
  const [sy, sm, sd] = days.spring;
  const [ay, am, ad] = days.autumn;
  const spring = (h: number, m = 0) => localDate(sy, sm, sd, h, m).toISOString();
  const autumn = (h: number, m = 0) => localDate(ay, am, ad, h, m).toISOString();
  const springKey = spring(12).slice(0, 10);
  const rep = days.repeatedHour;

  describe(`change days in ${zone}`, () => {
    it.each([
      ['spring, across the gap', (): [string, string] => [spring(1, 30), spring(3, 30)], 0, { top: 1.5 * H, height: H }],
      ['spring, day start 4: the gap sits near the bottom', (): [string, string] => [spring(1), spring(4)], 4, { top: 21 * H, height: 2 * H }],
      ['autumn, across the repeated hour', (): [string, string] => [autumn(rep - 1, 30), autumn(rep + 1, 30)], 0, { top: (rep - 0.5) * H, height: 3 * H }],
    ] as const)('%s', (_name, range, dsh, box) => {
      const [startIso, endIso] = range();
      expect(chipBox({ startIso, endIso }, dsh, H)).toEqual(box);
    });

    it('a wall time inside the spring gap lands after it', () => {
      expect(isoAtGridMinute(springKey, 150, 0)).toBe(spring(3, 30));
      expect(gridMinuteOf(isoAtGridMinute(springKey, 150, 0), 0)).toBe(210);
      // Minutes after the gap keep their wall time.
      expect(isoAtGridMinute(springKey, 9 * 60, 0)).toBe(spring(9));
    });

    it('both passes of the repeated hour share their wall-clock grid minute', () => {
      const first = Date.parse(autumn(rep - 1, 30)) + 3_600_000;
      const second = first + 3_600_000;
      const hm = new Date(first).getHours() * 60 + new Date(first).getMinutes();
      expect(new Date(second).getHours() * 60 + new Date(second).getMinutes()).toBe(hm);
      expect(gridMinuteOf(new Date(first).toISOString(), 0)).toBe(rep * 60 + 30);
      expect(gridMinuteOf(new Date(second).toISOString(), 0)).toBe(rep * 60 + 30);
    });

    it('a block just after the spring gap but before the day start stays in the previous column', () => {
      const b = block({ id: 'early', type: 'free', start: spring(3, 30), end: spring(5) });
      const before = localDate(sy, sm, sd - 1, 12).toISOString().slice(0, 10);
      const c = {
        tasks: [],
        blocks: [b],
        habits: [],
        labels: { rest: 'Rest', busy: 'Busy' },
        colorFor: () => '#000000',
        dayStartHour: 4,
        todayKey: before,
      };
      expect(itemsForDay(before, c).map((i) => i.key)).toEqual(['b-early']);
      expect(itemsForDay(springKey, c)).toEqual([]);
      // 03:30 is row 23.5; the cut at the grid's bottom still keeps the minimum height.
      expect(chipBox(itemsForDay(before, c)[0]!, 4, H)).toEqual({ top: 23.5 * H, height: 40 });
    });
  });
}
