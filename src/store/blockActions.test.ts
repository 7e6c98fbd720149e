import '../testing/berlin';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { Block } from '../domain/types';
import { dayKeyOf } from '../lib/dayKeys';
import { expandBlocks, type OccurrenceScope } from '../rules/recurrence';
import type { BlockPusher, GoogleLinkFields } from './actions/googlePush';
import { loadedStoreEachTest, type Harness } from './storeHarness';

let h: Harness;
const act = () => h.store.getState();

/** Calls the store made to Google, with the block as it was handed over. */
let pushed: Block[];
let deleted: Block[];
/** The exceptions handed over with each deletion, by the deleted block's id. */
let deletedWith: Map<string, Block[]>;
/** The link each push hands back; null hands back nothing. */
let link: ((b: Block) => GoogleLinkFields | null) | null;
let failPush: boolean;
/** Google's copy a refused deletion hands back; null when Google deletes. */
let refusedDelete: ((b: Block) => Block) | null;

const fakePusher: BlockPusher = {
  async push(block, linked) {
    pushed.push(structuredClone(block));
    if (failPush) throw new Error('offline');
    await Promise.resolve();
    const fields = link?.(block);
    if (fields) linked(fields);
  },
  async pushDeleted(block, revived, exceptions) {
    deleted.push(structuredClone(block));
    deletedWith.set(block.id, structuredClone([...exceptions]));
    await Promise.resolve();
    if (refusedDelete) revived(refusedDelete(block));
  },
};

loadedStoreEachTest((next) => (h = next));
beforeEach(async () => {
  pushed = [];
  deleted = [];
  deletedWith = new Map();
  link = null;
  failPush = false;
  refusedDelete = null;
  (await import('./actions/googlePush')).setBlockPusher(fakePusher);
});
afterEach(() => {
  vi.restoreAllMocks();
});

const settle = async () => {
  await new Promise((r) => setTimeout(r, 0));
  await h.flush();
};
const blockRow = (id: string) => h.row('blocks', id);
const find = (id: string) => act().blocks.find((b) => b.id === id);

describe('single blocks', () => {
  it('adds a repeating block in the device zone and a plain one without, writes and pushes both', async () => {
    const series = act().addBlock({ start: '2025-03-10T08:00:00.000Z', end: '2025-03-10T09:00:00.000Z', type: 'free', title: 'Gym', recurrenceRule: 'weekdays' });
    const once = act().addBlock({ start: '2025-03-11T08:00:00.000Z', end: '2025-03-11T09:00:00.000Z', type: 'rest', isRecurring: true });
    const plain = act().addBlock({ start: '2025-03-12T08:00:00.000Z', end: '2025-03-12T09:00:00.000Z', type: 'task', taskId: 't1' });
    expect(series).toMatchObject({ isRecurring: true, recurrenceRule: 'weekdays', timeZone: 'Europe/Berlin' });
    expect(once).toMatchObject({ isRecurring: true });
    expect(once.timeZone).toBeUndefined();
    expect(plain).toMatchObject({ isRecurring: false, taskId: 't1', calendarId: null });
    await settle();
    expect(blockRow(series.id)).toMatchObject({ type: 'free', title: 'Gym', is_recurring: 1, recurrence_rule: 'weekdays', time_zone: 'Europe/Berlin', dirty: 1 });
    expect(blockRow(plain.id)).toMatchObject({ is_recurring: 0, recurrence_rule: null, time_zone: null, task_id: 't1' });
    expect(pushed.map((b) => b.id)).toEqual([series.id, once.id, plain.id]);
  });

  it('merges the link a push hands back into the block as it is in memory by then', async () => {
    link = (b) => ({ googleEventId: `ev-${b.id}`, googleUpdatedAt: b.updatedAt, updatedAt: b.updatedAt });
    const b = act().addBlock({ start: '2025-03-10T08:00:00.000Z', end: '2025-03-10T09:00:00.000Z', type: 'free', calendarId: 'c1' });
    act().updateBlock(b.id, { title: 'Renamed' });
    await settle();
    expect(find(b.id)).toMatchObject({ title: 'Renamed', googleEventId: `ev-${b.id}` });
  });

  it('updates memory and row alike: a cleared calendar is written as null, other absent fields stay', async () => {
    const b = act().addBlock({ start: '2025-03-10T08:00:00.000Z', end: '2025-03-10T09:00:00.000Z', type: 'free', title: 'Gym', calendarId: 'c1' });
    vi.setSystemTime(new Date('2025-03-14T11:00:00+01:00'));
    act().updateBlock(b.id, { end: '2025-03-10T10:00:00.000Z', title: undefined, calendarId: undefined });
    expect(find(b.id)).toMatchObject({ end: '2025-03-10T10:00:00.000Z', title: 'Gym', calendarId: null, updatedAt: '2025-03-14T10:00:00.000Z' });
    await settle();
    expect(blockRow(b.id)).toMatchObject({ end: '2025-03-10T10:00:00.000Z', title: 'Gym', calendar_id: null, updated_at: '2025-03-14T10:00:00.000Z' });
    expect(pushed.at(-1)).toMatchObject({ id: b.id, end: '2025-03-10T10:00:00.000Z' });
  });

  it('moving a linked block to another calendar deletes the old event and pushes it unlinked', async () => {
    link = (b) => (b.googleEventId ? null : { googleEventId: `ev-${b.calendarId}`, googleUpdatedAt: b.updatedAt, updatedAt: b.updatedAt });
    const b = act().addBlock({ start: '2025-03-10T08:00:00.000Z', end: '2025-03-10T09:00:00.000Z', type: 'free', calendarId: 'c1' });
    await settle();
    expect(find(b.id)?.googleEventId).toBe('ev-c1');
    act().updateBlock(b.id, { calendarId: 'c1' });
    expect(deleted).toEqual([]);
    act().updateBlock(b.id, { calendarId: 'c2' });
    expect(deleted).toMatchObject([{ id: b.id, calendarId: 'c1', googleEventId: 'ev-c1' }]);
    expect(pushed.at(-1)).toMatchObject({ id: b.id, calendarId: 'c2', googleEventId: null, googleUpdatedAt: null });
    await settle();
    expect(find(b.id)?.googleEventId).toBe('ev-c2');
    expect(blockRow(b.id)).toMatchObject({ calendar_id: 'c2', google_event_id: null, google_updated_at: null });
  });

  it('moving a block whose link this device never learnt still asks for its old event to go, a block without a calendar not', async () => {
    const unlinked = act().addBlock({ start: '2025-03-10T08:00:00.000Z', end: '2025-03-10T09:00:00.000Z', type: 'free', calendarId: 'c1' });
    const loose = act().addBlock({ start: '2025-03-11T08:00:00.000Z', end: '2025-03-11T09:00:00.000Z', type: 'free' });
    await settle();
    act().updateBlock(unlinked.id, { calendarId: 'c2' });
    act().updateBlock(loose.id, { calendarId: 'c2' });
    expect(deleted.map((d) => [d.id, d.calendarId, d.googleEventId ?? null])).toEqual([[unlinked.id, 'c1', null]]);
  });

  it('deletes a block as a tombstone and pushes its deletion', async () => {
    const b = act().addBlock({ start: '2025-03-10T08:00:00.000Z', end: '2025-03-10T09:00:00.000Z', type: 'free', title: 'Gym' });
    act().deleteBlock(b.id);
    expect(find(b.id)).toBeUndefined();
    expect(deleted.map((d) => d.id)).toEqual([b.id]);
    await settle();
    // The clock stands still here: the deletion is stamped a millisecond after the version it replaces.
    expect(blockRow(b.id)).toMatchObject({ title: null, dirty: 1, deleted_at: '2025-03-14T09:00:00.001Z' });
  });

  it('puts a block back in memory when Google refuses its deletion', async () => {
    refusedDelete = (b) => ({ ...b, title: 'As in Google', updatedAt: '2025-03-14T09:00:05.000Z' });
    const b = act().addBlock({ start: '2025-03-10T08:00:00.000Z', end: '2025-03-10T09:00:00.000Z', type: 'free', title: 'Holiday', calendarId: 'c1' });
    act().deleteBlock(b.id);
    expect(find(b.id)).toBeUndefined();
    await settle();
    expect(act().blocks.filter((x) => x.id === b.id)).toMatchObject([{ title: 'As in Google', updatedAt: '2025-03-14T09:00:05.000Z' }]);
  });

  it('logs a failed push and keeps the local change', async () => {
    const error = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    failPush = true;
    const b = act().addBlock({ start: '2025-03-10T08:00:00.000Z', end: '2025-03-10T09:00:00.000Z', type: 'free', title: 'Gym' });
    await settle();
    expect(error).toHaveBeenCalledWith('[google-calendar] push failed', expect.any(Error));
    expect(find(b.id)?.title).toBe('Gym');
    expect(blockRow(b.id)?.title).toBe('Gym');
  });
});

describe('occurrences of a series', () => {
  // Daily at 09:00 Berlin from Monday 10 March, one hour long.
  const FIRST = '2025-03-10T08:00:00.000Z';
  const THIRD = '2025-03-12T08:00:00.000Z';
  const third = { originalStart: THIRD, start: THIRD, end: '2025-03-12T09:00:00.000Z' };
  const hourLater = { start: '2025-03-12T09:00:00.000Z', end: '2025-03-12T10:00:00.000Z' };

  const addSeries = () =>
    act().addBlock({ start: FIRST, end: '2025-03-10T09:00:00.000Z', type: 'free', title: 'Run', calendarId: 'c1', recurrenceRule: 'daily' });

  /** Hours (UTC) of the occurrences from 10 to 14 March, read back from the database by a fresh store. */
  async function storedShape(): Promise<string[]> {
    await settle();
    const again = h.reopen();
    await again.getState().hydrate();
    return expandBlocks(again.getState().blocks, Date.parse('2025-03-10T00:00:00Z'), Date.parse('2025-03-15T00:00:00Z'))
      .map((b) => `${b.start.slice(8, 10)}@${b.start.slice(11, 13)}`)
      .sort();
  }

  it.each<[OccurrenceScope, string[], number]>([
    ['this', ['10@08', '11@08', '12@09', '13@08', '14@08'], 1],
    ['following', ['10@08', '11@08', '12@09', '13@09', '14@09'], 2],
    ['all', ['10@09', '11@09', '12@09', '13@09', '14@09'], 1],
  ])('moving the third occurrence an hour later, scope %s', async (scope, shape, pushes) => {
    const master = addSeries();
    pushed = [];
    act().editOccurrence({ seriesId: master.id, ...third }, scope, hourLater);
    expect(pushed).toHaveLength(pushes);
    expect(await storedShape()).toEqual(shape);
  });

  it('editing "this" twice patches the exception made the first time', async () => {
    const master = addSeries();
    act().editOccurrence({ seriesId: master.id, ...third }, 'this', hourLater);
    act().editOccurrence({ seriesId: master.id, originalStart: THIRD, ...hourLater }, 'this', { title: 'Long run' });
    const exceptions = act().blocks.filter((b) => b.seriesId === master.id);
    expect(exceptions).toMatchObject([{ originalStart: THIRD, title: 'Long run', start: hourLater.start }]);
    await settle();
    expect(h.rows('SELECT title, original_start, is_recurring FROM blocks WHERE series_id = ?', master.id)).toEqual([
      { title: 'Long run', original_start: THIRD, is_recurring: 0 },
    ]);
  });

  it.each<[OccurrenceScope, string[]]>([
    ['this', ['10@08', '11@08', '13@08', '14@08']],
    ['following', ['10@08', '11@08']],
    ['all', []],
  ])('deleting the third occurrence, scope %s', async (scope, shape) => {
    const master = addSeries();
    act().deleteOccurrence({ seriesId: master.id, ...third }, scope);
    expect(await storedShape()).toEqual(shape);
  });

  it('deleting one occurrence writes one exclusion into the stored rule', async () => {
    const master = addSeries();
    act().deleteOccurrence({ seriesId: master.id, ...third }, 'this');
    await settle();
    expect(blockRow(master.id)?.recurrence_rule).toBe('RRULE:FREQ=DAILY\nEXDATE:20250312T080000Z');
  });

  it('deleting the whole series pushes one deletion, not one per exception, and tombstones them all', async () => {
    const master = addSeries();
    act().editOccurrence({ seriesId: master.id, ...third }, 'this', hourLater);
    const exception = act().blocks.find((b) => b.seriesId === master.id)!;
    act().deleteOccurrence({ seriesId: master.id, ...third }, 'all');
    expect(act().blocks).toEqual([]);
    expect(deleted.map((b) => b.id)).toEqual([master.id]);
    // Should Google refuse, the series comes back with them.
    expect(deletedWith.get(master.id)).toEqual([exception]);
    await settle();
    expect(h.rows('SELECT id FROM blocks WHERE deleted_at IS NOT NULL ORDER BY id')).toEqual(
      [master.id, exception.id].sort().map((id) => ({ id })),
    );
  });

  it('deleting following occurrences pushes the deletion of each removed exception', async () => {
    const master = addSeries();
    const fourth = '2025-03-13T08:00:00.000Z';
    act().editOccurrence({ seriesId: master.id, originalStart: fourth, start: fourth, end: '2025-03-13T09:00:00.000Z' }, 'this', { title: 'Short' });
    const exception = act().blocks.find((b) => b.seriesId === master.id)!;
    act().deleteOccurrence({ seriesId: master.id, ...third }, 'following');
    expect(deleted.map((b) => b.id)).toEqual([exception.id]);
    expect(pushed.at(-1)).toMatchObject({ id: master.id, recurrenceRule: 'RRULE:FREQ=DAILY;UNTIL=20250312T075959Z' });
  });
});

describe('calendars', () => {
  it('adds a calendar, and removing it drops untouched imports and detaches the rest', async () => {
    const cal = act().addCalendar({ name: 'Work', colorKey: 'career', googleCalendarId: 'work@group' });
    const own = act().addBlock({ start: '2025-03-10T08:00:00.000Z', end: '2025-03-10T09:00:00.000Z', type: 'free', calendarId: cal.id });
    const at = '2025-03-01T08:00:00.000Z';
    const imported: Block = {
      id: 'imp', start: '2025-03-11T08:00:00.000Z', end: '2025-03-11T09:00:00.000Z', type: 'free', isRecurring: false,
      calendarId: cal.id, importedFromGoogle: true, googleEventId: 'ev1', googleUpdatedAt: at, createdAt: at, updatedAt: at,
    };
    h.store.setState({ blocks: [...act().blocks, imported] });
    await settle();
    h.bridge.db!.prepare(`INSERT INTO blocks (id, start, "end", type, is_recurring, calendar_id, imported_from_google, google_event_id, google_updated_at, created_at, updated_at)
      VALUES ('imp', ?, ?, 'free', 0, ?, 1, 'ev1', ?, ?, ?)`).run(imported.start, imported.end, cal.id, at, at, at);
    expect(h.row('calendars', cal.id)).toMatchObject({ name: 'Work', google_calendar_id: 'work@group', deleted_at: null });

    act().deleteCalendar(cal.id);
    expect(act().calendars).toEqual([]);
    expect(act().blocks.map((b) => [b.id, b.calendarId ?? null])).toEqual([[own.id, null]]);
    await settle();
    expect(h.row('calendars', cal.id)?.deleted_at).toBe('2025-03-14T09:00:00.001Z');
    expect(h.row('blocks', 'imp')).toMatchObject({ deleted_at: '2025-03-14T09:00:00.000Z' });
    expect(blockRow(own.id)).toMatchObject({ calendar_id: null, imported_from_google: null, deleted_at: null });
  });
});

describe('routines', () => {
  it('saves a routine with fresh item ids and lays it out on a day, overnight items ending the next date', async () => {
    const routine = act().addRoutine({
      title: 'Workday',
      blocks: [
        { startMinute: 9 * 60, endMinute: 12 * 60 + 30, type: 'free', title: 'Deep work' },
        { startMinute: 22 * 60, endMinute: 6 * 60, type: 'rest', title: 'Sleep' },
      ],
    });
    expect(new Set(routine.blocks.map((b) => b.id)).size).toBe(2);
    await settle();
    expect(JSON.parse(h.row('routines', routine.id)!.blocks as string)).toEqual(routine.blocks);

    pushed = [];
    const made = act().applyRoutineToDay(routine.id, '2025-03-20');
    expect(made.map((b) => [b.start, b.end, b.type, b.title, b.isRecurring])).toEqual([
      ['2025-03-20T08:00:00.000Z', '2025-03-20T11:30:00.000Z', 'free', 'Deep work', false],
      ['2025-03-20T21:00:00.000Z', '2025-03-21T05:00:00.000Z', 'rest', 'Sleep', false],
    ]);
    await settle();
    // Written as this device's own new blocks, and nothing else on the schedule.
    expect(h.rows('SELECT start, "end", title, dirty FROM blocks WHERE deleted_at IS NULL ORDER BY start')).toEqual([
      { start: '2025-03-20T08:00:00.000Z', end: '2025-03-20T11:30:00.000Z', title: 'Deep work', dirty: 1 },
      { start: '2025-03-20T21:00:00.000Z', end: '2025-03-21T05:00:00.000Z', title: 'Sleep', dirty: 1 },
    ]);
    expect(pushed).toEqual([]);
  });

  it('keeps wall-clock times on the day the clocks go forward', () => {
    const routine = act().addRoutine({ title: 'Sunday', blocks: [{ startMinute: 9 * 60, endMinute: 10 * 60, type: 'free' }] });
    expect(act().applyRoutineToDay(routine.id, '2025-03-30')).toMatchObject([
      { start: '2025-03-30T07:00:00.000Z', end: '2025-03-30T08:00:00.000Z' },
    ]);
  });

  // The schedule applies a template to a logical day: every item must start on
  // that day, so hours before the day start go to the next date.
  it.each([
    [4, 60, 120, '2025-03-21T00:00:00.000Z', '2025-03-21T01:00:00.000Z'],
    [0, 60, 120, '2025-03-20T00:00:00.000Z', '2025-03-20T01:00:00.000Z'],
    [20, 19 * 60, 23 * 60, '2025-03-21T18:00:00.000Z', '2025-03-21T22:00:00.000Z'],
    [23, 22 * 60, 6 * 60, '2025-03-21T21:00:00.000Z', '2025-03-22T05:00:00.000Z'],
    [4, 10 * 60, 10 * 60, '2025-03-20T09:00:00.000Z', '2025-03-21T09:00:00.000Z'],
  ])('with day start %i an item %i-%i minutes lands on the day it is applied to', (dayStartHour, startMinute, endMinute, start, end) => {
    act().updateSettings({ dayStartHour });
    const routine = act().addRoutine({ title: 'Evening', blocks: [{ startMinute, endMinute, type: 'rest', title: 'Off' }] });
    const [made] = act().applyRoutineToDay(routine.id, '2025-03-20');
    expect([made?.start, made?.end]).toEqual([start, end]);
    expect(dayKeyOf(made!.start, dayStartHour)).toBe('2025-03-20');
  });

  it('keeps an item in the skipped hour on its logical day', () => {
    act().updateSettings({ dayStartHour: 3 });
    const routine = act().addRoutine({ title: 'Night', blocks: [{ startMinute: 2 * 60 + 30, endMinute: 3 * 60 + 30, type: 'rest' }] });
    const [made] = act().applyRoutineToDay(routine.id, '2025-03-29');
    expect(dayKeyOf(made!.start, 3)).toBe('2025-03-29');
    expect(Date.parse(made!.end)).toBeGreaterThan(Date.parse(made!.start));
  });

  it('deletes a routine as a tombstone', async () => {
    const routine = act().addRoutine({ title: 'Workday', blocks: [] });
    act().deleteRoutine(routine.id);
    expect(act().routines).toEqual([]);
    await settle();
    expect(h.row('routines', routine.id)).toMatchObject({ title: '', deleted_at: '2025-03-14T09:00:00.001Z' });
  });
});

describe('refused calls', () => {
  const ghost = { seriesId: 'missing', originalStart: '2025-03-12T08:00:00.000Z', start: '2025-03-12T08:00:00.000Z', end: '2025-03-12T09:00:00.000Z' };
  it.each<[string, (ids: { block: string; routine: string }) => unknown, unknown]>([
    ['updating an unknown block', () => act().updateBlock('missing', { title: 'x' }), undefined],
    ['updating a block with nothing but absent fields', (ids) => act().updateBlock(ids.block, { title: undefined }), undefined],
    ['deleting an unknown block', () => act().deleteBlock('missing'), undefined],
    ['editing an occurrence of an unknown series', () => act().editOccurrence(ghost, 'this', { title: 'x' }), undefined],
    ['editing an occurrence of a block that does not repeat', (ids) => act().editOccurrence({ ...ghost, seriesId: ids.block }, 'all', { title: 'x' }), undefined],
    ['deleting an occurrence of an unknown series', () => act().deleteOccurrence(ghost, 'following'), undefined],
    ['deleting an unknown calendar', () => act().deleteCalendar('missing'), undefined],
    ['deleting an unknown routine', () => act().deleteRoutine('missing'), undefined],
    ['applying an unknown routine', () => act().applyRoutineToDay('missing', '2025-03-20'), []],
    ['applying a routine to a day that does not exist', (ids) => act().applyRoutineToDay(ids.routine, '2025-02-30'), []],
  ])('%s changes nothing', async (_what, call, result) => {
    const block = act().addBlock({ start: '2025-03-10T08:00:00.000Z', end: '2025-03-10T09:00:00.000Z', type: 'free' });
    const routine = act().addRoutine({ title: 'Day', blocks: [{ startMinute: 60, endMinute: 120, type: 'rest' }] });
    await settle();
    pushed = [];
    const before = { ...act() };
    const statements = h.statementCount();
    expect(call({ block: block.id, routine: routine.id })).toEqual(result);
    for (const key of ['blocks', 'calendars', 'routines', 'spheres'] as const) expect(act()[key]).toBe(before[key]);
    await settle();
    expect(h.statementCount()).toBe(statements);
    expect(pushed).toEqual([]);
    expect(deleted).toEqual([]);
  });
});
