import '../../testing/berlin';
import { describe, expect, it } from 'vitest';
import type { Block, Habit, Task } from '../../domain/types';
import { localDate } from '../../lib/dayKeys';
import { expandBlocks } from '../recurrence';
import { block, habit, task } from '../../testing/records';
import {
  allDayForDay,
  assignLanes,
  chipBox,
  firstFreeHour,
  isDraggable,
  itemsForDay,
  splitOverflow,
  type ScheduleDayContext,
} from './index';

const at = (d: number, h: number, m = 0) => localDate(2025, 2, d, h, m).toISOString();
const COLORS: Record<string, string> = { s1: '#111111', s2: '#222222' };

function ctx(over: { tasks?: Task[]; blocks?: Block[]; habits?: Habit[]; todayKey?: string; dayStartHour?: number; readOnly?: string[] }): ScheduleDayContext {
  return {
    tasks: over.tasks ?? [],
    blocks: over.blocks ?? [],
    habits: over.habits ?? [],
    labels: { rest: 'Rest', busy: 'Busy' },
    colorFor: (id) => (id && COLORS[id]) || '#ACCENT',
    dayStartHour: over.dayStartHour ?? 4,
    todayKey: over.todayKey ?? '2025-03-10',
    readOnlyCalendarIds: new Set(over.readOnly ?? []),
  };
}

const keys = (list: { key: string }[]) => list.map((i) => i.key);

describe('timed items of a day', () => {
  it('marks the blocks, timed and all-day, of a calendar the account can only read', () => {
    const blocks = [
      block({ id: 'bH', type: 'free', title: 'Holiday', calendarId: 'cal-ro', allDay: true, start: '2025-03-10T00:00:00.000Z', end: '2025-03-11T00:00:00.000Z' }),
      block({ id: 'bM', type: 'free', title: 'Meeting', calendarId: 'cal-ro', start: at(10, 9), end: at(10, 10) }),
      block({ id: 'bW', type: 'free', title: 'Mine', calendarId: 'cal-rw', start: at(10, 11), end: at(10, 12) }),
      block({ id: 'bL', type: 'free', title: 'Local', start: at(10, 13), end: at(10, 14) }),
    ];
    const c = ctx({ blocks, readOnly: ['cal-ro'] });
    expect(itemsForDay('2025-03-10', c).map((i) => [i.key, !!i.readOnly, isDraggable(i)])).toEqual([
      ['b-bM', true, false],
      ['b-bW', false, true],
      ['b-bL', false, true],
    ]);
    const [allDay] = allDayForDay('2025-03-10', c);
    expect(allDay && 'block' in allDay ? allDay.block.readOnly : undefined).toBe(true);
  });

  it('a task with a block on the day appears once, as the block, with the task title and colour', () => {
    const t = task({ id: 'tA', title: 'Write', sphereId: 's1', scheduledStart: at(10, 9) });
    const b = block({ id: 'bA', type: 'task', taskId: 'tA', start: at(10, 14), end: at(10, 15) });
    const items = itemsForDay('2025-03-10', ctx({ tasks: [t], blocks: [b] }));
    expect(items).toHaveLength(1);
    expect(items[0]).toMatchObject({ key: 'b-bA', kind: 'task', title: 'Write', color: '#111111', taskId: 'tA', blockId: 'bA' });
  });

  it('a rest block beside a task: task first at an equal start, titles from the labels, two lanes', () => {
    const t = task({ id: 'tB', title: 'Call', scheduledStart: at(10, 13), estimatedMinutes: 30 });
    const rest = block({ id: 'bR', type: 'rest', start: at(10, 13), end: at(10, 14) });
    const busy = block({ id: 'bF', type: 'free', start: at(10, 16), end: at(10, 17) });
    const named = block({ id: 'bE', type: 'free', title: '', start: at(10, 18), end: at(10, 19) });
    const items = itemsForDay('2025-03-10', ctx({ tasks: [t], blocks: [busy, rest, named] }));
    expect(items.map((i) => [i.key, i.kind, i.title])).toEqual([
      ['t-tB', 'task', 'Call'],
      ['b-bR', 'rest', 'Rest'],
      ['b-bF', 'free', 'Busy'],
      ['b-bE', 'free', ''],
    ]);
    expect(items[0]!.endIso).toBe(at(10, 13, 30));
    const boxes = items.map((i) => ({ key: i.key, ...chipBox(i, 4, 44) }));
    const lanes = assignLanes(boxes.map((b) => ({ key: b.key, start: b.top, end: b.top + b.height })));
    // The longer rest chip takes the first lane.
    expect(lanes['b-bR']).toEqual({ lane: 0, lanes: 2 });
    expect(lanes['t-tB']).toEqual({ lane: 1, lanes: 2 });
  });

  it('an item across midnight belongs to the logical day it starts on', () => {
    const late = block({ id: 'late', type: 'free', start: at(10, 23), end: at(11, 5) });
    const night = block({ id: 'night', type: 'free', start: at(11, 2), end: at(11, 3) });
    const morning = block({ id: 'morning', type: 'free', start: at(11, 4), end: at(11, 5) });
    const c = ctx({ blocks: [morning, night, late] });
    expect(keys(itemsForDay('2025-03-10', c))).toEqual(['b-late', 'b-night']);
    expect(keys(itemsForDay('2025-03-11', c))).toEqual(['b-morning']);
    expect(keys(itemsForDay('2025-03-10', { ...c, dayStartHour: 0 }))).toEqual(['b-late']);
  });

  it('a series occurrence moved to another day shows there, bound to its series and not draggable', () => {
    const master = block({
      id: 'm',
      type: 'free',
      title: 'Standup',
      start: at(10, 9),
      end: at(10, 9, 30),
      isRecurring: true,
      recurrenceRule: 'RRULE:FREQ=DAILY;COUNT=5',
      timeZone: 'Europe/Berlin',
    });
    const moved = block({
      id: 'x',
      type: 'free',
      title: 'Standup (moved)',
      start: at(13, 15),
      end: at(13, 15, 30),
      seriesId: 'm',
      originalStart: at(11, 9),
    });
    const expanded = expandBlocks([master, moved], Date.parse(at(9, 0)), Date.parse(at(16, 0)));
    const c = ctx({ blocks: expanded });
    expect(keys(itemsForDay('2025-03-11', c))).toEqual([]);
    const day13 = itemsForDay('2025-03-13', c);
    expect(keys(day13)).toEqual([`b-m@${at(13, 9)}`, `b-x@${at(11, 9)}`]);
    expect(day13[1]).toMatchObject({ seriesId: 'm', originalStart: at(11, 9), recurring: true, title: 'Standup (moved)' });
    expect(day13[0]).toMatchObject({ seriesId: 'm', recurring: true });
    expect(day13.map(isDraggable)).toEqual([false, false]);
  });

  it('a recurring task is projected on today and later days only', () => {
    const r = task({ id: 'tR', kind: 'recurring', recurrenceRule: 'daily', scheduledStart: at(8, 7), estimatedMinutes: 20 });
    const c = ctx({ tasks: [r], todayKey: '2025-03-10' });
    expect(itemsForDay('2025-03-08', c).map((i) => [i.key, i.projected])).toEqual([['t-tR', false]]);
    expect(itemsForDay('2025-03-09', c)).toEqual([]);
    const projected = itemsForDay('2025-03-11', c);
    expect(projected).toMatchObject([{ key: 'r-tR', projected: true, recurring: true, startIso: at(11, 7), endIso: at(11, 7, 20) }]);
    expect(isDraggable(projected[0]!)).toBe(false);
  });

  it('odd records do not break the day', () => {
    const broken = block({ id: 'bad', start: 'not a date', end: 'nope' });
    const noTitle = task({ id: 'tN', title: undefined as unknown as string, scheduledStart: at(10, 10), estimatedMinutes: -4 });
    const done = task({ id: 'tD', status: 'done', scheduledStart: at(10, 11) });
    const items = itemsForDay('2025-03-10', ctx({ tasks: [noTitle, done], blocks: [broken] }));
    expect(items).toMatchObject([{ key: 't-tN', title: '', endIso: at(10, 11) }]);
  });
});

describe('all-day row', () => {
  it('lists blocks, due tasks, projected tasks, open habits and then done habits', () => {
    const span = block({ id: 'trip', type: 'free', title: 'Trip', allDay: true, start: '2025-03-10T00:00:00.000Z', end: '2025-03-12T00:00:00.000Z' });
    const due = task({ id: 'tDue', title: 'Report', deadline: at(10, 18) });
    const sub = task({ id: 'tSub', deadline: at(10, 18), parentTaskId: 'tDue' });
    const rec = task({ id: 'tRec', kind: 'recurring', recurrenceRule: 'daily', deadline: at(9, 23, 59) });
    const read = habit({ id: 'hRead', title: 'Read', sphereId: 's2' });
    const run = habit({ id: 'hRun', title: 'Run', checkIns: ['2025-03-10'] });
    const gym = habit({ id: 'hGym', title: 'Gym' });
    const gymBlock = block({ id: 'g', type: 'habit', habitId: 'hGym', start: at(10, 18), end: at(10, 19) });
    const later = habit({ id: 'hNew', createdAt: at(11, 10) });
    const bad = habit({ id: 'hBad', cadence: { type: 'custom' } as unknown as Habit['cadence'] });
    const quit = habit({ id: 'hQuit', polarity: 'negative' });
    const c = ctx({ tasks: [due, sub, rec], blocks: [span, gymBlock], habits: [run, read, gym, later, bad, quit] });
    const row = allDayForDay('2025-03-10', c);
    expect(keys(row)).toEqual(['b-trip', 't-tDue', 'r-tRec', 'h-hRead', 'h-hRun']);
    expect(row[3]).toMatchObject({ habitId: 'hRead', done: false, color: '#222222' });
    expect(row[4]).toMatchObject({ habitId: 'hRun', done: true });
    expect(row[0]).toMatchObject({ recurring: false, block: { allDay: true, title: 'Trip' } });
    expect(keys(allDayForDay('2025-03-11', c))).toContain('b-trip');
    expect(keys(allDayForDay('2025-03-12', c))).not.toContain('b-trip');
    expect(itemsForDay('2025-03-10', c).map((i) => i.key)).toEqual(['b-g']);
    // No projection into the past.
    expect(keys(allDayForDay('2025-03-10', { ...c, todayKey: '2025-03-11' }))).not.toContain('r-tRec');
  });

  it.each([
    [5, 3, 2, 3],
    [3, 3, 3, 0],
    [3, 2, 1, 2],
    [0, 2, 0, 0],
  ])('%d entries with room for %d show %d and +%d', (n, room, shown, more) => {
    const out = splitOverflow(Array.from({ length: n }, (_, i) => i), room);
    expect([out.shown.length, out.more]).toEqual([shown, more]);
  });
});

describe('first free hour', () => {
  const it10 = (h: number, m: number, h2: number, m2: number) => ({ startIso: at(10, h, m), endIso: at(10, h2, m2) });
  it('skips hours that items touch; a 10-minute item blocks its whole hour', () => {
    expect(firstFreeHour([it10(9, 0, 10, 0)], '2025-03-10', 9, 4)).toBe(10);
    expect(firstFreeHour([it10(9, 50, 10, 0)], '2025-03-10', 9, 4)).toBe(11);
    expect(firstFreeHour([], '2025-03-10', 9, 4)).toBe(9);
  });

  it('wraps round the day and gives the start hour when every hour is taken', () => {
    const full = Array.from({ length: 24 }, (_, i) => ({ startIso: at(10, 4 + i), endIso: at(10, 5 + i) }));
    expect(firstFreeHour(full, '2025-03-10', 22, 4)).toBe(22);
    expect(firstFreeHour(full.slice(0, 22), '2025-03-10', 22, 4)).toBe(2);
  });
});
