/**
 * Wall-clock fields of an instant in a zone, straight from the zone database
 * through Intl: the reference that the rules' own conversions are checked
 * against.
 */
import type { WallParts } from '../rules/recurrence/zones';

const formatters = new Map<string, Intl.DateTimeFormat>();

export function zoneWall(zone: string, t: number): WallParts {
  let f = formatters.get(zone);
  if (!f) {
    const two = '2-digit' as const;
    f = new Intl.DateTimeFormat('en-GB', { timeZone: zone, year: 'numeric', month: two, day: two, hour: two, minute: two, second: two, hourCycle: 'h23' });
    formatters.set(zone, f);
  }
  const p = Object.fromEntries(f.formatToParts(t).map((x) => [x.type, Number(x.value)]));
  return { y: p.year!, m: p.month!, d: p.day!, h: p.hour! % 24, mi: p.minute!, s: p.second! };
}

/** The same fields read as if they were UTC ("wall ms"), milliseconds kept. */
export function zoneWallMs(zone: string, t: number): number {
  const w = zoneWall(zone, t);
  return Date.UTC(w.y, w.m - 1, w.d, w.h, w.mi, w.s) + (((t % 1000) + 1000) % 1000);
}
