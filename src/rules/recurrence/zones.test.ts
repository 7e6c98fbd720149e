import { describe, expect, it } from 'vitest';
import { zoneWall } from '../../testing/zoneWall';
import { type WallParts, deviceZone, wallAt, wallToMs } from './zones';

function parts(text: string): WallParts {
  const m = /^(\d{4})-(\d{2})-(\d{2}) (\d{2}):(\d{2}):?(\d{2})?$/.exec(text);
  if (!m) throw new Error(`bad parts ${text}`);
  return { y: +m[1]!, m: +m[2]!, d: +m[3]!, h: +m[4]!, mi: +m[5]!, s: +(m[6] ?? 0) };
}

describe('wall time to instant', () => {
  it.each([
    ['Europe/Berlin', '2025-01-15 09:00', '2025-01-15T08:00:00.000Z'],
    ['Europe/Berlin', '2025-07-15 09:00', '2025-07-15T07:00:00.000Z'],
    // spring gap: moved forward by the gap
    ['Europe/Berlin', '2025-03-30 02:30', '2025-03-30T01:30:00.000Z'],
    // autumn overlap: the first of the two
    ['Europe/Berlin', '2025-10-26 02:30', '2025-10-26T00:30:00.000Z'],
    ['Europe/Berlin', '2025-10-26 03:00', '2025-10-26T02:00:00.000Z'],
    ['America/New_York', '2025-01-15 09:00', '2025-01-15T14:00:00.000Z'],
    ['America/New_York', '2025-03-09 02:30', '2025-03-09T07:30:00.000Z'],
    ['America/New_York', '2025-11-02 01:30', '2025-11-02T05:30:00.000Z'],
    ['America/New_York', '2025-11-02 00:59:59', '2025-11-02T04:59:59.000Z'],
    ['Asia/Tokyo', '2025-03-30 02:30', '2025-03-29T17:30:00.000Z'],
    ['Asia/Kathmandu', '2025-06-01 12:00', '2025-06-01T06:15:00.000Z'],
    // a half-hour change: 01:30-02:00 happens twice on 6 April 2025
    ['Australia/Lord_Howe', '2025-04-06 01:45', '2025-04-05T14:45:00.000Z'],
    ['UTC', '2025-03-30 02:30', '2025-03-30T02:30:00.000Z'],
  ])('%s %s is %s', (zone, wall, iso) => {
    expect(new Date(wallToMs(parts(wall), zone)).toISOString()).toBe(iso);
  });
});

describe('instant to wall time', () => {
  it.each([
    ['Europe/Berlin', '2025-10-26T00:30:00.000Z', '2025-10-26 02:30:00'],
    ['Europe/Berlin', '2025-10-26T01:30:00.000Z', '2025-10-26 02:30:00'],
    ['Europe/Berlin', '2025-03-30T00:59:59.000Z', '2025-03-30 01:59:59'],
    ['Europe/Berlin', '2025-03-30T01:00:00.000Z', '2025-03-30 03:00:00'],
    ['America/New_York', '2025-03-09T07:00:00.000Z', '2025-03-09 03:00:00'],
    ['America/New_York', '2025-12-31T23:30:00.000Z', '2025-12-31 18:30:00'],
    ['Asia/Tokyo', '2024-12-31T15:00:00.000Z', '2025-01-01 00:00:00'],
    ['UTC', '2024-02-29T23:59:59.000Z', '2024-02-29 23:59:59'],
  ])('%s %s reads %s', (zone, iso, wall) => {
    expect(wallAt(Date.parse(iso), zone)).toEqual(parts(wall));
  });

  it('agrees with the platform formatter at arbitrary instants over several years', () => {
    const zones = ['Europe/Berlin', 'America/New_York', 'Asia/Tokyo', 'Australia/Lord_Howe', 'America/Santiago', 'Asia/Kathmandu'];
    const step = 11 * 3_600_000 + 7 * 60_000 + 13_000;
    for (const zone of zones) {
      for (let t = Date.parse('2023-01-01T00:00:00Z'); t < Date.parse('2027-01-01T00:00:00Z'); t += step) {
        expect(wallAt(t, zone), `${zone} ${new Date(t).toISOString()}`).toEqual(zoneWall(zone, t));
      }
    }
  });
});

describe('zones the platform does not know, and the device zone', () => {
  it('an unknown zone falls back to the device zone', () => {
    for (const wall of ['2025-03-09 02:30', '2025-11-02 01:30', '2025-07-01 12:00']) {
      expect(wallToMs(parts(wall), 'Mars/Olympus_Mons')).toBe(wallToMs(parts(wall), ''));
      expect(wallAt(Date.parse('2025-07-01T12:00:00Z'), 'Mars/Olympus_Mons')).toEqual(wallAt(Date.parse('2025-07-01T12:00:00Z'), null));
    }
  });

  it.runIf(deviceZone() === 'America/New_York')('the device zone follows the same gap and overlap rules', () => {
    expect(new Date(wallToMs(parts('2025-03-09 02:30'), '')).toISOString()).toBe('2025-03-09T07:30:00.000Z');
    expect(new Date(wallToMs(parts('2025-11-02 01:30'), null)).toISOString()).toBe('2025-11-02T05:30:00.000Z');
    expect(wallAt(Date.parse('2025-11-02T06:30:00.000Z'), '')).toEqual(parts('2025-11-02 01:30'));
  });
});
