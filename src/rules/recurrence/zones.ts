// Wall clock <-> instant in IANA zones, through the platform's zone database.
// Intl formatters are slow to build and slow to call, so each zone keeps one formatter and
// a table of its UTC offsets per week; a week whose two ends share an offset is taken as
// constant, and a week whose ends differ has its transition found by bisection. Zones never
// change their offset twice within a week, which is what makes this safe.

import { DAY_MS, dateOfDay, dayNumber } from './calendarDays';

export interface WallParts {
  y: number;
  m: number;
  d: number;
  h: number;
  mi: number;
  s: number;
}

const HOUR_MS = 3_600_000;
const CHUNK_MS = 7 * DAY_MS;

// The machine's zone can change while the program runs (travel). Its name costs tens of
// microseconds to read, so it is kept and read again when the local offsets it was read under
// no longer hold (a move to a zone with other clocks), and at the latest a minute after the
// last reading (a move between zones that share their offsets through the year).
const REREAD_MS = 60_000;
const PROBE_SPACING_MS = 30 * DAY_MS;
const probes = Array.from({ length: 12 }, (_, i) => new Date(Date.now() + i * PROBE_SPACING_MS));

let deviceZoneName = '';
let readUnder = '';
let readAt = Number.NEGATIVE_INFINITY;

function localOffsets(): string {
  return probes.map((p) => p.getTimezoneOffset()).join(',');
}

/** The system's configured zone; empty when the platform does not tell. */
export function deviceZone(): string {
  const now = Date.now();
  const offsets = localOffsets();
  if (offsets !== readUnder || !(now - readAt < REREAD_MS && now >= readAt)) {
    try {
      deviceZoneName = new Intl.DateTimeFormat().resolvedOptions().timeZone ?? '';
    } catch {
      deviceZoneName = '';
    }
    readUnder = offsets;
    readAt = now;
  }
  return deviceZoneName;
}

interface Chunk {
  before: number; // offset from the chunk's start
  after: number; // offset from `at` on (equal to `before` when there is no transition)
  at: number;
}

class ZoneOffsets {
  private readonly edges = new Map<number, number>();
  private readonly chunks = new Map<number, Chunk>();

  constructor(private readonly formatter: Intl.DateTimeFormat) {}

  /** Offset in ms (wall time read as UTC minus the instant) in force at instant t. */
  offset(t: number): number {
    const index = Math.floor(t / CHUNK_MS);
    let chunk = this.chunks.get(index);
    if (chunk === undefined) {
      chunk = this.buildChunk(index);
      this.chunks.set(index, chunk);
    }
    return t < chunk.at ? chunk.before : chunk.after;
  }

  private buildChunk(index: number): Chunk {
    const start = index * CHUNK_MS;
    const before = this.edge(index);
    const after = this.edge(index + 1);
    if (before === after) return { before, after, at: start };
    // Bisect on whole seconds: transitions happen on a second boundary.
    let lo = start / 1000; // offset here is `before`
    let hi = (start + CHUNK_MS) / 1000; // offset here is `after`
    while (hi - lo > 1) {
      const mid = Math.floor((lo + hi) / 2);
      if (this.measure(mid * 1000) === before) lo = mid;
      else hi = mid;
    }
    return { before, after, at: hi * 1000 };
  }

  private edge(index: number): number {
    let value = this.edges.get(index);
    if (value === undefined) {
      value = this.measure(index * CHUNK_MS);
      this.edges.set(index, value);
    }
    return value;
  }

  private measure(t: number): number {
    let y = 0;
    let m = 1;
    let d = 1;
    let h = 0;
    let mi = 0;
    let s = 0;
    for (const part of this.formatter.formatToParts(t)) {
      switch (part.type) {
        case 'year':
          y = Number(part.value);
          break;
        case 'month':
          m = Number(part.value);
          break;
        case 'day':
          d = Number(part.value);
          break;
        case 'hour':
          h = Number(part.value) % 24; // some engines report midnight as 24
          break;
        case 'minute':
          mi = Number(part.value);
          break;
        case 'second':
          s = Number(part.value);
          break;
        case 'era':
          if (/^b/i.test(part.value)) y = 1 - y;
          break;
        default:
          break;
      }
    }
    const wall = dayNumber(y, m, d) * DAY_MS + h * HOUR_MS + mi * 60_000 + s * 1000;
    return wall - Math.floor(t / 1000) * 1000;
  }
}

const zones = new Map<string, ZoneOffsets | null>();

/**
 * Offsets of a named zone, or null when the device's own local-time functions apply: for no
 * zone and for one the zone database does not know. A named zone always keeps its own rules,
 * even when it is the machine's, since the machine may move while a series is shown.
 */
function namedZone(zone: string | null | undefined): ZoneOffsets | null {
  if (!zone) return null;
  let entry = zones.get(zone);
  if (entry === undefined) {
    try {
      entry = new ZoneOffsets(
        new Intl.DateTimeFormat('en-US', {
          timeZone: zone,
          hourCycle: 'h23',
          era: 'short',
          year: 'numeric',
          month: 'numeric',
          day: 'numeric',
          hour: 'numeric',
          minute: 'numeric',
          second: 'numeric',
        }),
      );
    } catch {
      entry = null; // unknown to the zone database: the device's zone stands in
    }
    zones.set(zone, entry);
  }
  return entry;
}

/** Whether the platform's zone database knows the zone (UTC always counts). */
export function isKnownZone(zone: string): boolean {
  return zone === 'UTC' || namedZone(zone) !== null;
}

function partsOf(wallMs: number): WallParts {
  const day = Math.floor(wallMs / DAY_MS);
  const { y, m, d } = dateOfDay(day);
  const rest = wallMs - day * DAY_MS;
  return {
    y,
    m,
    d,
    h: Math.floor(rest / HOUR_MS),
    mi: Math.floor((rest % HOUR_MS) / 60_000),
    s: Math.floor((rest % 60_000) / 1000),
  };
}

/** Wall-clock parts read as if they were UTC: the "wall ms" the rest of the engine computes with. */
export function wallPartsMs(p: WallParts): number {
  return dayNumber(p.y, p.m, p.d) * DAY_MS + p.h * HOUR_MS + p.mi * 60_000 + p.s * 1000;
}

/** Wall time of an instant in a zone, as wall ms (milliseconds kept). */
export function wallMsAt(ms: number, zone: string | null | undefined): number {
  if (zone === 'UTC') return ms;
  const named = namedZone(zone);
  if (named) return ms + named.offset(ms);
  const local = new Date(ms);
  return (
    dayNumber(local.getFullYear(), local.getMonth() + 1, local.getDate()) * DAY_MS +
    local.getHours() * HOUR_MS +
    local.getMinutes() * 60_000 +
    local.getSeconds() * 1000 +
    local.getMilliseconds()
  );
}

/**
 * Instant of a wall time (as wall ms) in a zone. A wall time that does not exist (spring
 * gap) is read with the offset before the gap, so it lands after it; one that exists twice
 * (autumn overlap) takes the earlier instant.
 */
export function instantOfWallMs(wall: number, zone: string | null | undefined): number {
  if (zone === 'UTC') return wall;
  const named = namedZone(zone);
  if (named) {
    const before = named.offset(wall - DAY_MS);
    const after = named.offset(wall + DAY_MS);
    const first = wall - before;
    if (before === after) return first;
    const second = wall - after;
    const firstFits = named.offset(first) === before;
    const secondFits = named.offset(second) === after;
    if (firstFits && secondFits) return Math.min(first, second);
    if (secondFits && !firstFits) return second;
    return first;
  }
  // The platform's local-time conversion already resolves gaps forwards and overlaps to the earlier instant.
  const day = Math.floor(wall / DAY_MS);
  const { y, m, d } = dateOfDay(day);
  const local = new Date(2000, 0, 1, 0, 0, 0, 0);
  local.setFullYear(y, m - 1, d);
  local.setHours(0, 0, 0, wall - day * DAY_MS);
  return local.getTime();
}

/** Wall-clock parts of an instant in a zone ("UTC", a named zone, or empty for the device's). */
export function wallAt(ms: number, zone?: string | null): WallParts {
  return partsOf(wallMsAt(ms, zone));
}

/** Instant of wall-clock parts in a zone. */
export function wallToMs(parts: WallParts, zone?: string | null): number {
  return instantOfWallMs(wallPartsMs(parts), zone);
}
