/**
 * Occurrences of a recurring event as Google lists them: the RRULE lines
 * expanded in the event's own zone (rrule does the rule arithmetic on wall
 * times), RDATE added, EXDATE taken away.
 */
import rrule from 'rrule';

const { rrulestr } = rrule;

export interface EventTime {
  date?: string | null;
  dateTime?: string | null;
  timeZone?: string | null;
}

/** Wall time of an instant in a zone, as milliseconds of a UTC clock showing it. */
export function wallMs(ms: number, zone: string): number {
  const parts = new Intl.DateTimeFormat('en-US', {
    timeZone: zone,
    hourCycle: 'h23',
    year: 'numeric',
    month: '2-digit',
    day: '2-digit',
    hour: '2-digit',
    minute: '2-digit',
    second: '2-digit',
  }).formatToParts(new Date(ms));
  const get = (type: string) => Number(parts.find((p) => p.type === type)?.value ?? 0);
  return Date.UTC(get('year'), get('month') - 1, get('day'), get('hour'), get('minute'), get('second'));
}

/** The instant a zone's clock shows the given wall time (the earlier one in a repeated hour). */
export function instantOfWall(wall: number, zone: string): number {
  let guess = wall - (wallMs(wall, zone) - wall);
  guess = wall - (wallMs(guess, zone) - guess);
  return guess;
}

const pad = (n: number, width = 2) => String(n).padStart(width, '0');

/** "YYYYMMDDTHHMMSS" of a wall time, with "Z" appended when asked. */
export function basicStamp(wall: number, utc: boolean): string {
  const d = new Date(wall);
  const text = `${d.getUTCFullYear()}${pad(d.getUTCMonth() + 1)}${pad(d.getUTCDate())}T${pad(d.getUTCHours())}${pad(d.getUTCMinutes())}${pad(d.getUTCSeconds())}`;
  return utc ? `${text}Z` : text;
}

export const basicDate = (wall: number) => basicStamp(wall, false).slice(0, 8);

export const isoDate = (wall: number) => new Date(wall).toISOString().slice(0, 10);

function parseBasic(value: string): { wall: number; utc: boolean; dateOnly: boolean } | null {
  const m = /^(\d{4})(\d{2})(\d{2})(?:T(\d{2})(\d{2})(\d{2})(Z)?)?$/.exec(value.trim());
  if (!m) return null;
  const wall = Date.UTC(+m[1]!, +m[2]! - 1, +m[3]!, +(m[4] ?? 0), +(m[5] ?? 0), +(m[6] ?? 0));
  return { wall, utc: m[7] === 'Z', dateOnly: m[4] === undefined };
}

/** Parses the values of an EXDATE or RDATE line into wall times of the event's zone. */
function dateListWalls(line: string, zone: string): number[] {
  const colon = line.indexOf(':');
  if (colon < 0) return [];
  const params = line.slice(0, colon).split(';').slice(1);
  const tzid = params.find((p) => p.toUpperCase().startsWith('TZID='))?.slice(5);
  const out: number[] = [];
  for (const raw of line.slice(colon + 1).split(',')) {
    const parsed = parseBasic(raw);
    if (!parsed) continue;
    if (parsed.utc) out.push(wallMs(parsed.wall, zone));
    else if (tzid && tzid !== zone) out.push(wallMs(instantOfWall(parsed.wall, tzid), zone));
    else out.push(parsed.wall);
  }
  return out;
}

export interface Occurrence {
  /** Start and end as event times (the event's zone kept for timed ones). */
  start: EventTime;
  end: EventTime;
  /** The id suffix Google gives the instance. */
  suffix: string;
  startMs: number;
}

export class RecurrenceError extends Error {}

/**
 * Occurrences whose start lies in [fromMs, toMs). Throws RecurrenceError on
 * lines the rule library cannot read (the API answers 400 then).
 */
export function expandOccurrences(
  start: EventTime,
  end: EventTime,
  lines: readonly string[],
  fromMs: number,
  toMs: number,
  fallbackZone: string,
): Occurrence[] {
  const allDay = !!start.date && !start.dateTime;
  const zone = allDay ? 'UTC' : start.timeZone || fallbackZone;
  const startWall = allDay ? Date.parse(`${start.date}T00:00:00Z`) : wallMs(Date.parse(start.dateTime!), zone);
  const endWall = allDay ? Date.parse(`${end.date}T00:00:00Z`) : wallMs(Date.parse(end.dateTime!), end.timeZone || zone);
  if (!Number.isFinite(startWall) || !Number.isFinite(endWall)) throw new RecurrenceError('Invalid start or end');
  const length = endWall - startWall;
  const walls = new Set<number>();
  const excluded = new Set<number>();
  const rules = lines.filter((l) => /^(RRULE|EXRULE)[:;]/i.test(l.trim()));
  // Walls shifted by a margin so that a zone's offset never pushes an edge occurrence out.
  const margin = 2 * 86_400_000;
  const fromWall = (allDay ? fromMs : wallMs(fromMs, zone)) - margin;
  const toWall = (allDay ? toMs : wallMs(toMs, zone)) + margin;
  for (const line of rules) {
    let set;
    try {
      set = rrulestr(line.trim().replace(/^EXRULE/i, 'RRULE'), { dtstart: new Date(startWall), tzid: null });
    } catch (error) {
      throw new RecurrenceError(`Invalid recurrence rule: ${(error as Error).message}`);
    }
    const target = /^EXRULE/i.test(line.trim()) ? excluded : walls;
    for (const d of set.between(new Date(fromWall), new Date(toWall), true)) target.add(d.getTime());
  }
  for (const line of lines) {
    const trimmed = line.trim();
    if (/^RDATE[:;]/i.test(trimmed)) for (const w of dateListWalls(trimmed, zone)) walls.add(w);
    else if (/^EXDATE[:;]/i.test(trimmed)) for (const w of dateListWalls(trimmed, zone)) excluded.add(w);
    else if (!/^(RRULE|EXRULE)[:;]/i.test(trimmed) && trimmed !== '') {
      throw new RecurrenceError(`Invalid recurrence line: ${trimmed}`);
    }
  }
  const out: Occurrence[] = [];
  for (const wall of [...walls].sort((a, b) => a - b)) {
    if (excluded.has(wall)) continue;
    const startMs = allDay ? wall : instantOfWall(wall, zone);
    if (startMs < fromMs || startMs >= toMs) continue;
    if (allDay) {
      out.push({
        start: { date: isoDate(wall) },
        end: { date: isoDate(wall + length) },
        suffix: basicDate(wall),
        startMs,
      });
    } else {
      const endMs = instantOfWall(wall + length, zone);
      out.push({
        start: { dateTime: new Date(startMs).toISOString().replace('.000Z', 'Z'), timeZone: zone },
        end: { dateTime: new Date(endMs).toISOString().replace('.000Z', 'Z'), timeZone: end.timeZone || zone },
        suffix: basicStamp(startMs, true),
        startMs,
      });
    }
  }
  return out;
}
