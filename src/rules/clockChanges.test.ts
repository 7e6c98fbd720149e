/**
 * Every rule that turns a local date and time into an instant, over zones whose
 * clocks jump at different times of night (and one that never changes), on the
 * days around both changes of 2025 and under day-start hours 0 to 5 and 23.
 * Each instant must fall on the logical day it was meant for and read the
 * intended wall time wherever that time exists. The expectations come from the
 * zone database through Intl, not from the platform's local-time functions
 * that the rules use. The zone is switched per block, as a traveller's machine
 * would switch it.
 */
import { beforeAll, describe, expect, it } from 'vitest';
import type { Task } from '../domain/types';
import { addDaysKey, dayNumberOfKey, endOfLogicalDay, isoAt, keyOfDayNumber, weekdayOfKey } from '../lib/dayKeys';
import { restHours, restWindow } from '../screens/today/todayModel';
import { taskDeadlineLabel } from '../tasks/deadlineLabel';
import { task } from '../testing/records';
import { useZone } from '../testing/zone';
import { zoneWallMs as wallIn } from '../testing/zoneWall';
import { findFreeSlots } from './freeSlots';
import { isoAtGridMinute, spanOnDay } from './schedule';
import { alignToRule, nextOccurrence, recurringOccurrenceOn } from './taskRecurrence';

const ZONES = [
  'Europe/Berlin', // 02:00 -> 03:00, 03:00 -> 02:00
  'Europe/Helsinki', // 03:00 -> 04:00: the default day start of 4 sits right after the gap
  'America/New_York', // 02:00 -> 03:00 on other dates
  'America/Santiago', // midnight -> 01:00, midnight -> 23:00 the evening before
  'America/Havana', // 00:00 -> 01:00, 01:00 -> 00:00
  'Australia/Lord_Howe', // half an hour: 02:00 -> 02:30, 02:00 -> 01:30
  'Asia/Tokyo', // no changes
];
const DAY_STARTS = [0, 1, 2, 3, 4, 5, 23];
const TIMES: [number, number][] = [];
for (let h = 0; h < 24; h += 1) for (const m of [0, 30, 59]) TIMES.push([h, m]);

const DAY = 86_400_000;
const HOUR = 3_600_000;
const MINUTE = 60_000;

// --- The zone database's view (wallIn), independent of the Date functions under test.

function exists(zone: string, wall: number): boolean {
  return [wall - DAY, wall + DAY].some((probe) => wallIn(zone, wall - (wallIn(zone, probe) - probe)) === wall);
}

const keyOfWall = (wall: number, dayStart: number): string => {
  const day = Math.floor(wall / DAY);
  return keyOfDayNumber(Math.floor((wall - day * DAY) / HOUR) < dayStart ? day - 1 : day);
};
const calendarWall = (key: string, h: number, m: number): number => dayNumberOfKey(key) * DAY + h * HOUR + m * MINUTE;
const hm = (h: number, m: number) => `${String(h).padStart(2, '0')}:${String(m).padStart(2, '0')}`;
const wallText = (wall: number) => new Date(wall).toISOString().slice(0, 16).replace('T', ' ');

/** Local dates on which the zone's offset changes in 2025 (the date the new offset starts on). */
function changeDays(zone: string): string[] {
  const days: string[] = [];
  const start = Date.UTC(2025, 0, 1);
  let before = wallIn(zone, start) - start;
  for (let t = start + HOUR / 2; t < Date.UTC(2026, 0, 1); t += HOUR / 2) {
    const offset = wallIn(zone, t) - t;
    if (offset !== before) days.push(keyOfDayNumber(Math.floor(wallIn(zone, t) / DAY)));
    before = offset;
  }
  return days.length > 0 ? days : ['2025-03-30', '2025-10-26'];
}

// --- Checks: each returns the cases that went wrong, as readable lines.

interface Ctx {
  zone: string;
  /** Logical days from two before to one after each change. */
  keys: string[];
  changes: string[];
}

/** What went wrong with an instant meant for `key` at the wall time `wall` (null: any time will do). */
function judge(ctx: Ctx, t: string | null | undefined, key: string, wall: number | null, dayStart: number): string | null {
  const ms = typeof t === 'string' ? Date.parse(t) : NaN;
  if (Number.isNaN(ms)) return `no instant (${String(t)})`;
  const got = wallIn(ctx.zone, ms);
  const gotKey = keyOfWall(got, dayStart);
  if (gotKey !== key) return `${t} reads ${wallText(got)}, logical day ${gotKey}`;
  if (wall !== null && exists(ctx.zone, wall) && got - (got % MINUTE) !== wall) return `${t} reads ${wallText(got)}`;
  return null;
}

type Check = (ctx: Ctx) => string[];

function eachCase(ctx: Ctx, run: (key: string, h: number, m: number, dayStart: number) => string | null): string[] {
  const out: string[] = [];
  for (const key of ctx.keys) {
    for (const dayStart of DAY_STARTS) {
      for (const [h, m] of TIMES) {
        const wrong = run(key, h, m, dayStart);
        if (wrong) out.push(`${key} ${hm(h, m)}, day start ${dayStart}: ${wrong}`);
      }
    }
  }
  return out;
}

/** The wall time h:m on the logical day `key` (hours before the day start are on the next date). */
const wallOn = (key: string, h: number, m: number, dayStart: number) => calendarWall(h < dayStart ? addDaysKey(key, 1) : key, h, m);

const WEEKDAYS = ['mon', 'tue', 'wed', 'thu', 'fri', 'sat', 'sun'];

/**
 * A recurring time of day completed occurrence after occurrence, `step` days
 * apart, from three steps before the change to three after: each lands on its
 * logical day at its time. The rule is given the calendar date of the change.
 */
const chain =
  (step: number, rule: (calendarDay: string) => string): Check =>
  (ctx) =>
    eachCase(ctx, (key, h, m, ds) => {
      if (!ctx.changes.includes(key)) return null;
      const ruleText = rule(h < ds ? addDaysKey(key, 1) : key);
      let at = isoAt(addDaysKey(key, -3 * step), h, m, ds);
      for (let i = -2; i <= 3; i += 1) {
        at = nextOccurrence(at, ruleText, ds);
        const day = addDaysKey(key, i * step);
        const wrong = judge(ctx, at, day, wallOn(day, h, m, ds), ds);
        if (wrong) return `occurrence on ${day}: ${wrong}`;
      }
      return null;
    });

const CHECKS: [string, Check][] = [
  ['isoAt: a time of day on a logical day', (ctx) => eachCase(ctx, (key, h, m, ds) => judge(ctx, isoAt(key, h, m, ds), key, wallOn(key, h, m, ds), ds))],
  [
    'endOfLogicalDay: the last minute of the day, a minute before the next one starts',
    (ctx) =>
      eachCase(ctx, (key, h, m, ds) => {
        if (h !== 0 || m !== 0) return null;
        const end = endOfLogicalDay(key, ds);
        const wrong = judge(ctx, end, key, wallOn(key, (ds + 23) % 24, 59, ds), ds);
        if (wrong) return wrong;
        const next = keyOfWall(wallIn(ctx.zone, Date.parse(end) + MINUTE), ds);
        return next === addDaysKey(key, 1) ? null : `${end} plus a minute is still ${next}`;
      }),
  ],
  [
    'quick add for today: the task reads "Today" all day and is overdue the next',
    (ctx) =>
      eachCase(ctx, (key, h, m, ds) => {
        if (h !== 0 || m !== 0) return null;
        const row = { status: 'open' as const, kind: 'single' as const, deadline: endOfLogicalDay(key, ds), scheduledStart: null };
        const on = (todayKey: string) => taskDeadlineLabel(row, { dayStartHour: ds, todayKey, locale: 'en', clock: '24h' })?.text;
        const labels = [on(key), on(addDaysKey(key, 1))];
        return labels[0] === 'Today' && labels[1] === 'Overdue 1 day' ? null : `reads ${labels.join(', then ')}`;
      }),
  ],
  [
    'schedule: the instant of a grid minute',
    (ctx) =>
      eachCase(ctx, (key, h, m, ds) => {
        const minute = ((h - ds + 24) % 24) * 60 + m;
        return judge(ctx, isoAtGridMinute(key, minute, ds), key, wallOn(key, h, m, ds), ds);
      }),
  ],
  [
    'schedule: a block typed as two times of day',
    (ctx) =>
      eachCase(ctx, (key, h, m, ds) => {
        const span = spanOnDay(key, hm(h, m), hm((h + 2) % 24, m), ds);
        if (!span) return 'no span';
        const wrong = judge(ctx, span.startIso, key, wallOn(key, h, m, ds), ds);
        if (wrong) return `start ${wrong}`;
        const start = Date.parse(span.startIso);
        const end = Date.parse(span.endIso);
        if (!(end > start && end - start <= 3 * HOUR)) return `end ${span.endIso} is not within three hours after the start`;
        const meant = wallOn(key, h, m, ds) + 2 * HOUR;
        const got = wallIn(ctx.zone, end);
        return exists(ctx.zone, meant) && got !== meant ? `end ${span.endIso} reads ${wallText(got)}` : null;
      }),
  ],
  [
    'free slots: the search window opens at the day start',
    (ctx) =>
      eachCase(ctx, (key, h, m, ds) => {
        if (h !== 0 || m !== 0) return null;
        const first = findFreeSlots(key, key, 30, ds, 0, 24, false, [], [])[0];
        return judge(ctx, first?.start, key, calendarWall(key, ds, 0), ds);
      }),
  ],
  [
    'rest plan: the evening off lies inside the logical day it is planned for',
    (ctx) =>
      eachCase(ctx, (key, h, m, ds) => {
        if (h !== 0 || m !== 0) return null;
        const { start, end } = restWindow(key, ds);
        const from = Number(restHours(ds).from.slice(0, 2));
        const wrong = judge(ctx, start, key, wallOn(key, from, 0, ds), ds);
        if (wrong) return `start ${wrong}`;
        const last = judge(ctx, new Date(Date.parse(end) - MINUTE).toISOString(), key, null, ds);
        return last ? `its last minute ${last}` : null;
      }),
  ],
  ['recurring task: a daily time of day through the change, completed each day', chain(1, () => 'daily')],
  ['recurring task: a weekly time of day through the change', chain(7, (day) => WEEKDAYS[weekdayOfKey(day)]!)],
  [
    'recurring task: due by the end of each day through the change',
    (ctx) =>
      eachCase(ctx, (key, h, m, ds) => {
        if (!ctx.changes.includes(key) || h !== 0 || m !== 0) return null;
        let at = endOfLogicalDay(addDaysKey(key, -3), ds);
        for (let i = -2; i <= 3; i += 1) {
          at = nextOccurrence(at, 'daily', ds);
          const want = endOfLogicalDay(addDaysKey(key, i), ds);
          if (at !== want) return `occurrence ${at} is not the end of ${addDaysKey(key, i)} (${want})`;
        }
        return null;
      }),
  ],
  [
    'recurring task: the schedule projects the same occurrences as completing gives',
    (ctx) =>
      eachCase(ctx, (key, h, m, ds) => {
        if (!ctx.changes.includes(key)) return null;
        const current = isoAt(addDaysKey(key, -3), h, m, ds);
        const t: Task = task({ kind: 'recurring', recurrenceRule: 'daily', scheduledStart: current });
        let chain = current;
        for (let i = -2; i <= 4; i += 1) {
          chain = nextOccurrence(chain, 'daily', ds);
          const projected = recurringOccurrenceOn(t, addDaysKey(key, i), ds);
          if (projected !== chain) return `projection for ${addDaysKey(key, i)} is ${projected}, completing gives ${chain}`;
        }
        return null;
      }),
  ],
  [
    'new recurring task without dates: due tonight, 23:59 of the logical today',
    (ctx) =>
      eachCase(ctx, (key, h, m, ds) => {
        const wall = wallOn(key, h, m, ds);
        if (!exists(ctx.zone, wall)) return null;
        const now = new Date(isoAt(key, h, m, ds));
        return judge(ctx, alignToRule('daily', {}, now, ds).deadline, key, calendarWall(key, 23, 59), ds);
      }),
  ],
];

describe.each(ZONES)('%s', (zone) => {
  const ctx: Ctx = { zone, keys: [], changes: [] };

  beforeAll(() => {
    useZone(zone);
    ctx.changes = changeDays(zone);
    ctx.keys = [...new Set(ctx.changes.flatMap((c) => [-2, -1, 0, 1].map((n) => addDaysKey(c, n))))];
  });

  it.each(CHECKS)('%s', (_name, check) => {
    const wrong = check(ctx);
    const shown = wrong.length > 12 ? [...wrong.slice(0, 12), `... and ${wrong.length - 12} more`] : wrong;
    expect(shown).toEqual([]);
  });
});
