import { eq, inArray } from 'drizzle-orm';
import { drizzle } from 'drizzle-orm/sqlite-proxy';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { calendarDevice, fault, googleWorldForFile, type GoogleWorld } from '../../tests/support/googleCalendar';
import { createCalendarApi } from './api';
import { openDevice, seedAccount, type Device } from '../../tests/support/syncDevices';
import { blocks, calendars, googleCalendarState, habits, schema, statementDriver, tasks, tombstonePatch, type Db } from '../db';
import type { SendCommand } from '../db/driver';
import type { Block } from '../domain/types';
import { importedBlockId } from '../rules/googleEvents';
import { deviceZone } from '../rules/recurrence';
import { block, habit, task } from '../testing/records';
import { useNotificationPrefs } from '../reminders/notificationPrefsStore';
import { LOCALES } from '../i18n/locale';
import { blockLabelsFor } from './blockLabels';
import { getPullCursor, getReadOnlyCalendarIds } from './linkState';
import type { GoogleSyncEnv } from './sync';

vi.setConfig({ testTimeout: 60_000 });

const EMAIL = 'sync@example.com';
const worldOfFile = googleWorldForFile(EMAIL);
let world: GoogleWorld;
beforeEach(() => {
  world = worldOfFile();
  world.google.state.faults = [];
});

const LOCAL_CAL = 'cal-local-1';

/** A connected device with one local calendar linked to a fresh Google calendar. */
async function setup(device?: Device, googleId?: string, syncOver: Partial<GoogleSyncEnv> = {}) {
  const d = device ?? (await openDevice(world.backend, EMAIL));
  const cal = calendarDevice(world, d, {}, syncOver);
  await cal.connection.connectGoogleCalendar();
  const gid = googleId ?? world.google.state.addCalendar({ summary: 'Work' }).id;
  const at = '2025-01-01T00:00:00.000Z';
  await d.db
    .insert(calendars)
    .values({ id: LOCAL_CAL, name: 'Work', colorKey: 'blue', googleCalendarId: gid, createdAt: at, updatedAt: at, dirty: true })
    .run();
  return { d, cal, gid };
}

const storedEvents = (gid: string) => [...world.google.state.calendars.get(gid)!.events.values()].map((e) => e.resource);
const liveEvents = (gid: string) => storedEvents(gid).filter((e) => e.status !== 'cancelled');
const seedEvent = (gid: string, body: Record<string, unknown>) =>
  world.google.state.insert(world.google.state.calendars.get(gid)!, body);
const readBlocks = async (db: Db) => (await db.select().from(blocks).all()) as Block[];
const liveBlocks = async (db: Db) => (await readBlocks(db)).filter((b) => !b.deletedAt);

async function insertBlock(db: Db, b: Block) {
  await db.insert(blocks).values({ deletedAt: null, syncedAt: null, dirty: true, userId: null, ...b } as typeof blocks.$inferInsert).run();
  return b;
}

let accounts = 0;
/** Two devices of an account of their own, both connected, with the local calendar linked to one new Google calendar. */
async function twoDevices(over: { a?: Partial<GoogleSyncEnv>; b?: Partial<GoogleSyncEnv> } = {}) {
  const email = `pair-${++accounts}@example.com`;
  await seedAccount(world.backend, email);
  const a = await setup(await openDevice(world.backend, email), undefined, over.a);
  const b = await setup(await openDevice(world.backend, email), a.gid, over.b);
  return { a, b };
}

const eventsPath = (gid: string) => `/calendar/v3/calendars/${encodeURIComponent(gid)}/events`;

/** Google makes the next event of the calendar at once but holds its answer back until the release is called. */
function holdNextInsert(gid: string): () => void {
  let release!: () => void;
  const held = new Promise<void>((resolve) => (release = resolve));
  fault(world, { method: 'POST', path: eventsPath(gid), holdAnswer: held, times: 1 });
  return release;
}

async function until(check: () => boolean) {
  for (let i = 0; i < 500 && !check(); i++) await new Promise((r) => setTimeout(r, 10));
  expect(check()).toBe(true);
}

/** A second local calendar, linked to a Google calendar of its own. */
async function secondCalendar(db: Db, id: string) {
  const gid = world.google.state.addCalendar({ summary: 'Home' }).id;
  const at = '2025-01-01T00:00:00.000Z';
  await db.insert(calendars).values({ id, name: 'Home', colorKey: 'green', googleCalendarId: gid, createdAt: at, updatedAt: at, dirty: true }).run();
  return gid;
}

/** A stamp after the block's last step with Google, as an edit would give it. */
const editedLater = (b: Block) => new Date(Math.max(Date.parse(b.updatedAt), Date.parse(b.googleUpdatedAt ?? b.updatedAt)) + 1000).toISOString();

const soon = (days: number, hour = 9) => {
  const d = new Date(Date.now() + days * 86_400_000);
  d.setUTCHours(hour, 0, 0, 0);
  return d.toISOString();
};

describe('pushing', () => {
  it('creates an event for a new block, updates it after a local edit and skips a block in step', async () => {
    const { d, cal, gid } = await setup();
    const b = await insertBlock(d.db, block({ title: ' Deep work ', calendarId: LOCAL_CAL, start: soon(1), end: soon(1, 11) }));
    const linked = vi.fn();
    await cal.sync.pushBlockToGoogle(b, linked);
    const [event] = storedEvents(gid);
    expect(event).toMatchObject({ summary: 'Deep work', start: { dateTime: b.start, timeZone: deviceZone() } });
    const [row] = await readBlocks(d.db);
    // Linked and in step, its own stamp kept.
    expect(row).toMatchObject({ googleEventId: event!.id, googleUpdatedAt: b.updatedAt, updatedAt: b.updatedAt });
    expect(linked).toHaveBeenCalledWith({ googleEventId: event!.id, googleUpdatedAt: b.updatedAt });

    const patches = () => world.google.state.requests.filter((r) => r.method === 'PATCH').length;
    const before = patches();
    await cal.sync.pushBlockToGoogle(row!, vi.fn());
    expect(patches()).toBe(before);

    const edited = { ...row!, title: 'Shallow work', updatedAt: editedLater(row!) };
    await cal.sync.pushBlockToGoogle(edited, vi.fn());
    expect(patches()).toBe(before + 1);
    expect(storedEvents(gid)[0]).toMatchObject({ id: event!.id, summary: 'Shallow work' });
  });

  it('keeps the event a block was linked to before events took ids of its own, for edits and for its deletion', async () => {
    const { d, cal, gid } = await setup();
    const event = seedEvent(gid, { summary: 'Old event', start: { dateTime: soon(2) }, end: { dateTime: soon(2, 10) } });
    const linked = await insertBlock(d.db, block({ title: 'Old event', calendarId: LOCAL_CAL, start: soon(2), end: soon(2, 10), googleEventId: event.id as string, googleUpdatedAt: '2025-03-09T10:00:00.000Z' }));
    await cal.sync.pushBlockToGoogle({ ...linked, title: 'Old event, renamed', updatedAt: editedLater(linked) }, vi.fn());
    expect(liveEvents(gid).map((e) => [e.id, e.summary])).toEqual([[event.id, 'Old event, renamed']]);
    await cal.sync.pushBlockDeletedToGoogle(await (async () => (await readBlocks(d.db))[0]!)());
    expect(liveEvents(gid)).toEqual([]);
    expect(storedEvents(gid)).toHaveLength(1);
  });

  it('leaves a block edited while its push ran changed locally, so the edit is not taken as in step', async () => {
    const { d, cal, gid } = await setup();
    const b = await insertBlock(d.db, block({ title: 'Draft', calendarId: LOCAL_CAL, start: soon(2), end: soon(2, 10) }));
    fault(world, { method: 'POST', path: `/calendar/v3/calendars/${encodeURIComponent(gid)}/events`, delayMs: 300, times: 1 });
    const push = cal.sync.pushBlockToGoogle(b, vi.fn());
    await new Promise((r) => setTimeout(r, 100));
    const editedAt = editedLater(b);
    await d.db.update(blocks).set({ title: 'Final', updatedAt: editedAt }).where(eq(blocks.id, b.id)).run();
    await push;
    const [row] = await readBlocks(d.db);
    expect(row).toMatchObject({ title: 'Final', updatedAt: editedAt, googleEventId: storedEvents(gid)[0]!.id, googleUpdatedAt: b.updatedAt, dirty: true });
  });

  it('turns an all-day event into a timed one and back, clearing the other kind of time', async () => {
    const { d, cal, gid } = await setup();
    const errors = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    const b = await insertBlock(d.db, block({ title: 'Trip', calendarId: LOCAL_CAL, allDay: true, start: soon(2, 0), end: soon(3, 0) }));
    await cal.sync.pushBlockToGoogle(b, vi.fn());
    const [row] = await readBlocks(d.db);
    const timed = { ...row!, allDay: false, start: soon(2, 9), end: soon(2, 10), updatedAt: editedLater(row!) };
    await cal.sync.pushBlockToGoogle(timed, vi.fn());
    expect(storedEvents(gid)[0]!.start).toEqual({ dateTime: timed.start, timeZone: deviceZone() });
    const allDay = { ...timed, allDay: true, start: soon(4, 0), end: soon(5, 0), updatedAt: editedLater((await readBlocks(d.db))[0]!) };
    await cal.sync.pushBlockToGoogle(allDay, vi.fn());
    expect(storedEvents(gid)[0]!.start).toMatchObject({ date: soon(4, 0).slice(0, 10) });
    const logged = [...errors.mock.calls];
    errors.mockRestore();
    expect(logged).toEqual([]);
    expect(storedEvents(gid)[0]!.start).not.toHaveProperty('dateTime');
  });

  it('never sends Google an empty time range: a timed block without length stays here, an all-day one goes as the day it shows', async () => {
    const { d, cal, gid } = await setup();
    const errors = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    const made = [
      await insertBlock(d.db, block({ title: 'Point', calendarId: LOCAL_CAL, start: soon(2), end: soon(2) })),
      await insertBlock(d.db, block({ title: 'Inverted', calendarId: LOCAL_CAL, start: soon(3, 10), end: soon(3, 9) })),
      await insertBlock(d.db, block({ title: 'Day', calendarId: LOCAL_CAL, allDay: true, start: soon(4, 0), end: soon(4, 0) })),
      await insertBlock(d.db, block({ title: 'Hour', calendarId: LOCAL_CAL, start: soon(5, 9), end: soon(5, 10) })),
    ];
    for (const b of made) await cal.sync.pushBlockToGoogle(b, vi.fn());
    const dateOf = (days: number) => soon(days, 0).slice(0, 10);
    expect(liveEvents(gid).map((e) => [e.summary, e.start, e.end])).toEqual([
      ['Day', { date: dateOf(4) }, { date: dateOf(5) }],
      ['Hour', expect.objectContaining({ dateTime: soon(5, 9) }), expect.objectContaining({ dateTime: soon(5, 10) })],
    ]);
    const rows = new Map((await liveBlocks(d.db)).map((b) => [b.title, b]));
    expect([rows.get('Point')!.googleEventId, rows.get('Inverted')!.googleEventId]).toEqual([null, null]);

    // A linked block shortened to nothing leaves its event as it was.
    const hour = rows.get('Hour')!;
    const requests = world.google.state.requests.length;
    await cal.sync.pushBlockToGoogle({ ...hour, end: hour.start, updatedAt: editedLater(hour) }, vi.fn());
    expect(world.google.state.requests.length).toBe(requests);
    const logged = [...errors.mock.calls];
    errors.mockRestore();
    expect(logged).toEqual([]);
  });

  it('gives a new timed event the reminders chosen in the settings, and an all-day one none', async () => {
    const stored = new Map<string, string>();
    vi.stubGlobal('localStorage', { getItem: (k: string) => stored.get(k) ?? null, setItem: (k: string, v: string) => void stored.set(k, v), removeItem: (k: string) => void stored.delete(k) });
    try {
      // As the settings screen stores them: the whole record, each control replacing its member.
      const prefs = useNotificationPrefs.getState();
      prefs.setPrefs({ ...prefs.prefs, enabled: true });
      const on = useNotificationPrefs.getState().prefs;
      useNotificationPrefs.getState().setPrefs({ ...on, task: { ...on.task, beforeMinutes: 30, atStart: false } });

      const { d, cal, gid } = await setup();
      const timed = await insertBlock(d.db, block({ title: 'Call', calendarId: LOCAL_CAL, start: soon(2), end: soon(2, 10) }));
      await cal.sync.pushBlockToGoogle(timed, vi.fn());
      const allDay = await insertBlock(d.db, block({ title: 'Off', calendarId: LOCAL_CAL, allDay: true, start: soon(3, 0), end: soon(4, 0) }));
      await cal.sync.pushBlockToGoogle(allDay, vi.fn());
      const bySummary = new Map(storedEvents(gid).map((e) => [e.summary, e]));
      expect(bySummary.get('Call')!.reminders).toEqual({ useDefault: false, overrides: [{ method: 'popup', minutes: 30 }] });
      expect(bySummary.get('Off')!.reminders).toEqual({ useDefault: true });
    } finally {
      vi.unstubAllGlobals();
    }
  });

  it('names untitled blocks as the schedule shows them, never by their type, and keeps that name out of their titles', async () => {
    const { d, cal, gid } = await setup();
    const practice = habit({ id: `h-${gid.slice(0, 8)}`, title: 'Piano practice' });
    await d.db.insert(habits).values({ ...practice, deletedAt: null, syncedAt: null, dirty: true, userId: null } as typeof habits.$inferInsert).run();
    const made = [
      await insertBlock(d.db, block({ type: 'habit', habitId: practice.id, title: null, calendarId: LOCAL_CAL, start: soon(2, 7), end: soon(2, 8) })),
      await insertBlock(d.db, block({ type: 'free', title: '  ', calendarId: LOCAL_CAL, start: soon(2, 9), end: soon(2, 10) })),
      await insertBlock(d.db, block({ type: 'rest', title: null, calendarId: LOCAL_CAL, start: soon(2, 11), end: soon(2, 12) })),
    ];
    for (const b of made) await cal.sync.pushBlockToGoogle(b, vi.fn());
    expect(storedEvents(gid).map((e) => e.summary)).toEqual(['Piano practice', 'Busy', 'Rest']);

    // Google lists the events back; the blocks stay untitled, so they follow a renamed habit.
    expect(await cal.sync.pullGoogleCalendarEvents()).toBeGreaterThan(0);
    const titles = new Map((await liveBlocks(d.db)).map((b) => [b.id, b.title]));
    expect(made.map((b) => titles.get(b.id))).toEqual([null, '  ', null]);
    // A name given in Google is taken.
    const state = world.google.state;
    const event = storedEvents(gid)[0]!;
    state.touch(state.calendars.get(gid)!, event.id as string, { ...event, summary: 'Piano with Anna' });
    await cal.sync.pullGoogleCalendarEvents();
    expect((await liveBlocks(d.db)).find((b) => b.id === made[0]!.id)!.title).toBe('Piano with Anna');
  });

  it.each(LOCALES.filter((l) => l !== 'en'))('keeps the English name of an untitled block out of its title on a device reading %s', async (locale) => {
    const { a, b } = await twoDevices({ b: { blockLabels: () => blockLabelsFor(locale) } });
    const made = [
      await insertBlock(a.d.db, block({ type: 'rest', title: null, calendarId: LOCAL_CAL, start: soon(2, 7), end: soon(2, 8) })),
      await insertBlock(a.d.db, block({ type: 'free', title: null, calendarId: LOCAL_CAL, start: soon(2, 9), end: soon(2, 10) })),
    ];
    for (const m of made) await a.cal.sync.pushBlockToGoogle(m, vi.fn());
    expect(storedEvents(a.gid).map((e) => e.summary)).toEqual(['Rest', 'Busy']);
    await a.d.engine.syncNow();
    await b.d.engine.syncNow();

    // Moved in Google: the device reading another language follows the move and leaves the blocks untitled.
    const state = world.google.state;
    for (const e of storedEvents(a.gid)) state.touch(state.calendars.get(a.gid)!, e.id as string, { ...e, start: { dateTime: soon(3, 7) }, end: { dateTime: soon(3, 8) } });
    await b.cal.sync.pullGoogleCalendarEvents();
    const onB = new Map((await liveBlocks(b.d.db)).map((x) => [x.id, x]));
    expect(made.map((m) => [onB.get(m.id)!.title, onB.get(m.id)!.start])).toEqual([
      [null, soon(3, 7)],
      [null, soon(3, 7)],
    ]);
  });

  it('keeps the name it sent out of an untitled block after the language or its task or habit changed', async () => {
    let labels = blockLabelsFor('en');
    const { d, cal, gid } = await setup(undefined, undefined, { blockLabels: () => labels });
    const key = gid.slice(0, 8);
    const practice = habit({ id: `h-${key}`, title: 'Piano practice' });
    const report = task({ id: `t-${key}`, title: 'Write report' });
    await d.db.insert(habits).values({ ...practice, deletedAt: null, syncedAt: null, dirty: true, userId: null } as typeof habits.$inferInsert).run();
    await d.db.insert(tasks).values({ ...report, deletedAt: null, syncedAt: null, dirty: true, userId: null } as typeof tasks.$inferInsert).run();
    const made = [
      await insertBlock(d.db, block({ type: 'habit', habitId: practice.id, title: null, calendarId: LOCAL_CAL, start: soon(2, 7), end: soon(2, 8) })),
      await insertBlock(d.db, block({ type: 'task', taskId: report.id, title: null, calendarId: LOCAL_CAL, start: soon(2, 9), end: soon(2, 10) })),
      await insertBlock(d.db, block({ type: 'rest', title: null, calendarId: LOCAL_CAL, start: soon(2, 11), end: soon(2, 12) })),
    ];
    for (const m of made) await cal.sync.pushBlockToGoogle(m, vi.fn());
    expect(storedEvents(gid).map((e) => e.summary)).toEqual(['Piano practice', 'Write report', 'Rest']);

    await d.db.update(habits).set({ title: 'Piano' }).where(eq(habits.id, practice.id)).run();
    await d.db.update(tasks).set({ title: 'Write the final report' }).where(eq(tasks.id, report.id)).run();
    labels = blockLabelsFor('de');
    const state = world.google.state;
    for (const e of storedEvents(gid)) state.touch(state.calendars.get(gid)!, e.id as string, { ...e, end: { dateTime: soon(2, 13) } });
    await cal.sync.pullGoogleCalendarEvents();
    const pulled = new Map((await liveBlocks(d.db)).map((x) => [x.id, x]));
    expect(made.map((m) => [pulled.get(m.id)!.title, pulled.get(m.id)!.end])).toEqual(made.map(() => [null, soon(2, 13)]));

    // What was sent is remembered only while the block is linked.
    const remembered = async () => (await d.db.select().from(googleCalendarState).all()).filter((r) => r.value.includes('Piano practice') || r.value.includes('Rest'));
    expect(await remembered()).toHaveLength(2);
    await d.db.update(blocks).set(tombstonePatch(blocks, editedLater(pulled.get(made[0]!.id)!))).where(eq(blocks.id, made[0]!.id)).run();
    await d.db.update(blocks).set({ googleEventId: null, calendarId: null, updatedAt: editedLater(pulled.get(made[2]!.id)!) }).where(eq(blocks.id, made[2]!.id)).run();
    await cal.sync.pullGoogleCalendarEvents();
    expect(await remembered()).toEqual([]);
  });

  it('logs a rate-limited push and gives up, while the next pull still reconciles', async () => {
    const { d, cal, gid } = await setup();
    const errors = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    fault(world, { method: 'POST', path: `/calendar/v3/calendars/${encodeURIComponent(gid)}/events`, status: 403, reason: 'rateLimitExceeded' });
    const b = await insertBlock(d.db, block({ calendarId: LOCAL_CAL, start: soon(2), end: soon(2, 10) }));
    await cal.sync.pushBlockToGoogle(b, vi.fn());
    expect(errors).toHaveBeenCalledWith('[google-calendar] push failed', expect.objectContaining({ status: 403, isRateLimit: true }));
    errors.mockRestore();
    expect(storedEvents(gid)).toEqual([]);
    expect((await readBlocks(d.db))[0]!.googleEventId).toBeNull();

    const remote = seedEvent(gid, { summary: 'From Google', start: { dateTime: soon(3) }, end: { dateTime: soon(3, 10) } });
    expect(await cal.sync.pullGoogleCalendarEvents()).toBe(1);
    const imported = (await liveBlocks(d.db)).find((x) => x.googleEventId === remote.id);
    expect(imported).toMatchObject({ id: importedBlockId(LOCAL_CAL, remote.id as string), title: 'From Google', importedFromGoogle: true });
    // The block whose push failed stays local and changed, to be pushed at its next change.
    expect((await liveBlocks(d.db)).find((x) => x.id === b.id)).toMatchObject({ googleEventId: null });
  });
});

describe('pulling', () => {
  it('imports an event, follows its edit in Google and removes it when Google deletes it', async () => {
    const { d, cal, gid } = await setup();
    const event = seedEvent(gid, { summary: 'Dentist', start: { dateTime: soon(1, 8) }, end: { dateTime: soon(1, 9) } });
    await cal.sync.pullGoogleCalendarEvents();
    const id = importedBlockId(LOCAL_CAL, event.id as string);
    expect((await liveBlocks(d.db)).map((b) => b.id)).toEqual([id]);

    const state = world.google.state;
    state.touch(state.calendars.get(gid)!, event.id as string, { ...event, summary: 'Dentist (moved)', start: { dateTime: soon(2, 8) }, end: { dateTime: soon(2, 9) } });
    expect(await cal.sync.pullGoogleCalendarEvents()).toBe(1);
    expect((await liveBlocks(d.db))[0]).toMatchObject({ id, title: 'Dentist (moved)', start: soon(2, 8) });

    state.touch(state.calendars.get(gid)!, event.id as string, { ...event, status: 'cancelled' });
    await cal.sync.pullGoogleCalendarEvents();
    expect(await liveBlocks(d.db)).toEqual([]);
  });

  it('keeps a locally edited block, without its calendar, when Google deletes its event', async () => {
    const { d, cal, gid } = await setup();
    const event = seedEvent(gid, { summary: 'Review', start: { dateTime: soon(1) }, end: { dateTime: soon(1, 10) } });
    await cal.sync.pullGoogleCalendarEvents();
    const id = importedBlockId(LOCAL_CAL, event.id as string);
    await d.db.update(blocks).set({ title: 'My review', updatedAt: new Date(Date.now() + 60_000).toISOString() }).where(eq(blocks.id, id)).run();
    world.google.state.touch(world.google.state.calendars.get(gid)!, event.id as string, { ...event, status: 'cancelled' });
    await cal.sync.pullGoogleCalendarEvents();
    expect((await liveBlocks(d.db))[0]).toMatchObject({ id, title: 'My review', calendarId: null, googleEventId: null });
  });

  it('makes exactly one full pull when Google refuses the sync token', async () => {
    const { cal, gid } = await setup();
    seedEvent(gid, { summary: 'A', start: { dateTime: soon(1) }, end: { dateTime: soon(1, 10) } });
    await cal.sync.pullGoogleCalendarEvents();
    await fetch(`${world.google.url}/_control/google/sync-tokens/expire`, { method: 'POST' });
    world.google.state.requests = [];
    await cal.sync.pullGoogleCalendarEvents();
    const lists = world.google.state.requests.filter((r) => r.method === 'GET' && r.path.endsWith('/events'));
    expect(lists.map((r) => ('syncToken' in r.query ? 'incremental' : r.query.timeMin ? 'full' : 'other'))).toEqual(['incremental', 'full']);
  });

  it('round-trips a weekly series with one moved and one cancelled occurrence', async () => {
    const { d, cal, gid } = await setup();
    const state = world.google.state;
    const first = soon(7, 10);
    const master = seedEvent(gid, {
      summary: 'Standup',
      start: { dateTime: first, timeZone: 'Europe/Berlin' },
      end: { dateTime: new Date(Date.parse(first) + 1_800_000).toISOString(), timeZone: 'Europe/Berlin' },
      recurrence: ['RRULE:FREQ=WEEKLY;COUNT=4'],
    });
    const api = cal.api;
    const token = (await cal.connection.getValidGoogleAccessToken())!;
    const instances = await api.listInstances(token, gid, master.id as string, {});
    expect(instances).toHaveLength(4);
    const moved = instances[1]!;
    const movedStart = new Date(Date.parse(moved.start!.dateTime!) + 3_600_000).toISOString();
    await api.updateEvent(token, gid, moved.id!, { start: { dateTime: movedStart }, end: { dateTime: new Date(Date.parse(movedStart) + 1_800_000).toISOString() } });
    await api.deleteEvent(token, gid, instances[2]!.id!);

    await cal.sync.pullGoogleCalendarEvents();
    const live = await liveBlocks(d.db);
    const series = live.find((b) => b.googleEventId === master.id)!;
    expect(series).toMatchObject({ isRecurring: true, timeZone: 'Europe/Berlin' });
    const cancelledKey = new Date(instances[2]!.originalStartTime!.dateTime!).toISOString();
    expect(series.recurrenceRule).toContain('EXDATE:');
    expect(series.recurrenceRule).toContain(cancelledKey.replace(/[-:]/g, '').replace('.000', ''));
    const exception = live.find((b) => b.googleEventId === moved.id)!;
    expect(exception).toMatchObject({ seriesId: series.id, originalStart: new Date(moved.originalStartTime!.dateTime!).toISOString(), start: new Date(movedStart).toISOString() });

    // Back the other way: the exception moved again locally lands on the same instance.
    const later = new Date(Date.parse(movedStart) + 3_600_000).toISOString();
    const edited = { ...exception, start: later, end: new Date(Date.parse(later) + 1_800_000).toISOString(), updatedAt: new Date(Date.now() + 1000).toISOString() };
    await cal.sync.pushBlockToGoogle(edited, vi.fn());
    const stored = state.calendars.get(gid)!.events.get(moved.id!)!.resource;
    expect(stored.start).toMatchObject({ dateTime: later, timeZone: 'Europe/Berlin' });
    expect(stored.recurringEventId).toBe(master.id);
  });

  it('pushes a new local series and its exception as instance changes', async () => {
    const { d, cal, gid } = await setup();
    const start = soon(3, 7);
    const series = await insertBlock(
      d.db,
      block({ title: 'Gym', calendarId: LOCAL_CAL, start, end: soon(3, 8), isRecurring: true, recurrenceRule: 'RRULE:FREQ=DAILY;COUNT=3', timeZone: 'UTC' }),
    );
    const second = new Date(Date.parse(start) + 86_400_000).toISOString();
    await insertBlock(d.db, block({ title: 'Gym (late)', calendarId: LOCAL_CAL, seriesId: series.id, originalStart: second, start: new Date(Date.parse(second) + 7_200_000).toISOString(), end: new Date(Date.parse(second) + 10_800_000).toISOString() }));
    await cal.sync.pushBlockToGoogle(series, vi.fn());
    const events = storedEvents(gid);
    const master = events.find((e) => e.recurrence)!;
    expect(master.recurrence).toEqual(['RRULE:FREQ=DAILY;COUNT=3']);
    const exception = events.find((e) => e.recurringEventId === master.id)!;
    expect(exception).toMatchObject({ summary: 'Gym (late)', originalStartTime: { dateTime: second.replace('.000Z', 'Z') } });
    expect((await liveBlocks(d.db)).every((b) => !!b.googleEventId)).toBe(true);
  });

  it.each([
    ['daily', ['RRULE:FREQ=DAILY']],
    ['weekdays', ['RRULE:FREQ=WEEKLY;BYDAY=MO,TU,WE,TH,FR']],
    ['mon,fri', ['RRULE:FREQ=WEEKLY;BYDAY=MO,FR']],
    ['monthly:last', ['RRULE:FREQ=MONTHLY;BYMONTHDAY=-1']],
  ])('pushes the shorthand rule %j as the rule lines it stands for', async (rule, lines) => {
    const { d, cal, gid } = await setup();
    const errors = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    const series = await insertBlock(d.db, block({ title: 'Habit time', calendarId: LOCAL_CAL, start: soon(2, 6), end: soon(2, 7), isRecurring: true, recurrenceRule: rule, timeZone: 'UTC' }));
    await cal.sync.pushBlockToGoogle(series, vi.fn());
    const logged = [...errors.mock.calls];
    errors.mockRestore();
    expect(logged).toEqual([]);
    expect(storedEvents(gid).map((e) => e.recurrence)).toEqual([lines]);
  });

  it('stops at the next fiftieth event without saving the cursor when the calendar is removed mid-pull', async () => {
    const device = await openDevice(world.backend, EMAIL);
    const { gid } = await setup(device);
    for (let i = 0; i < 120; i++) seedEvent(gid, { summary: `E${i}`, start: { dateTime: soon(1 + (i % 20)) }, end: { dateTime: soon(1 + (i % 20), 10) } });
    let inserts = 0;
    const send: SendCommand = async (cmd, args) => {
      const answer = await device.bridge.invoke(cmd, args);
      if (/^insert into "blocks"/i.test(args.sql) && ++inserts === 10) {
        device.bridge.db!.prepare('UPDATE calendars SET deleted_at = ? WHERE id = ?').run(new Date().toISOString(), LOCAL_CAL);
      }
      return answer;
    };
    const watched = drizzle(statementDriver(send), { schema }) as Db;
    const cal = calendarDevice(world, { ...device, db: watched });
    // The 49 events handled before the check count; the rest are left for a later pull.
    expect(await cal.sync.pullGoogleCalendarEvents()).toBe(49);
    expect((await liveBlocks(device.db)).length).toBe(49);
    expect(await getPullCursor(device.db, LOCAL_CAL)).toBeNull();
  });
});

describe('a calendar the account can only read', () => {
  it('is recorded as read-only, and a refused edit or deletion takes Google\'s copy back', async () => {
    const holidays = world.google.state.addCalendar({ summary: 'Holidays', accessRole: 'reader', ownerEmail: 'holidays@group.v.calendar.google.com' });
    const { d, cal } = await setup(undefined, holidays.id);
    const errors = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    const event = seedEvent(holidays.id, { summary: 'Founders Day', start: { date: soon(5, 0).slice(0, 10) }, end: { date: soon(6, 0).slice(0, 10) } });
    await cal.sync.pullGoogleCalendarEvents();
    expect(await getReadOnlyCalendarIds(d.db)).toEqual([LOCAL_CAL]);
    const [imported] = await liveBlocks(d.db);

    // An edit made anyway (on another device, or by the agent) is refused, and the block is Google's again.
    const edited = { ...imported!, title: 'Day off', start: soon(7, 0), end: soon(8, 0), updatedAt: editedLater(imported!) };
    await d.db.update(blocks).set({ title: edited.title, start: edited.start, end: edited.end, updatedAt: edited.updatedAt }).where(eq(blocks.id, edited.id)).run();
    const linked = vi.fn();
    await cal.sync.pushBlockToGoogle(edited, linked);
    const [reset] = await liveBlocks(d.db);
    expect(reset).toMatchObject({ title: 'Founders Day', start: imported!.start, end: imported!.end, googleUpdatedAt: reset!.updatedAt, dirty: true });
    expect(linked).toHaveBeenCalledWith(expect.objectContaining({ title: 'Founders Day', start: imported!.start, updatedAt: reset!.updatedAt }));

    // In step again, it follows Google's next change.
    const state = world.google.state;
    state.touch(holidays, event.id as string, { ...event, summary: 'Founders Day (observed)' });
    await cal.sync.pullGoogleCalendarEvents();
    const followed = (await liveBlocks(d.db))[0]!;
    expect(followed.title).toBe('Founders Day (observed)');

    // A deletion is refused too: the block comes back at once rather than at some later full pull.
    await d.db.update(blocks).set(tombstonePatch(blocks, editedLater(followed))).where(eq(blocks.id, followed.id)).run();
    const revived = vi.fn();
    await cal.sync.pushBlockDeletedToGoogle(followed, revived);
    const [back] = await liveBlocks(d.db);
    expect(back).toMatchObject({ id: followed.id, title: 'Founders Day (observed)', calendarId: LOCAL_CAL, googleEventId: event.id, importedFromGoogle: true, googleUpdatedAt: back!.updatedAt });
    expect(revived).toHaveBeenCalledWith(expect.objectContaining({ id: followed.id, title: 'Founders Day (observed)', deletedAt: null, updatedAt: back!.updatedAt }));
    expect(errors).not.toHaveBeenCalledWith('[google-calendar] delete push failed', expect.anything());
    errors.mockRestore();
  });

  it('keeps a new block Google will not take there without a calendar, says so once and pushes it no more', async () => {
    const shared = world.google.state.addCalendar({ summary: 'Team', accessRole: 'reader', ownerEmail: 'lead@example.com' });
    const insertRefused = vi.fn();
    // Not pulled yet, so nothing here knows the calendar is read-only (as on another device, or for the agent).
    const { d, cal } = await setup(undefined, shared.id, { insertRefused });
    const errors = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    const made = await insertBlock(d.db, block({ title: 'Offsite', calendarId: LOCAL_CAL, start: soon(3), end: soon(3, 10) }));
    const linked = vi.fn();
    await cal.sync.pushBlockToGoogle(made, linked);
    const [row] = await liveBlocks(d.db);
    expect(liveEvents(shared.id)).toEqual([]);
    expect(row).toMatchObject({ title: 'Offsite', start: made.start, calendarId: null, googleEventId: null, dirty: true });
    expect(row!.updatedAt > made.updatedAt).toBe(true);
    expect(linked).toHaveBeenCalledWith({ calendarId: null, updatedAt: row!.updatedAt });
    expect(insertRefused).toHaveBeenCalledTimes(1);
    expect(insertRefused).toHaveBeenCalledWith(expect.objectContaining({ id: LOCAL_CAL, name: 'Work' }));
    expect(await getReadOnlyCalendarIds(d.db)).toEqual([LOCAL_CAL]);

    // Its next change stays here: nothing goes to Google, nothing is logged, nobody is told again.
    const requests = world.google.state.requests.length;
    await cal.sync.pushBlockToGoogle({ ...row!, title: 'Offsite (day 2)', updatedAt: editedLater(row!) }, vi.fn());
    expect(world.google.state.requests.length).toBe(requests);
    expect(insertRefused).toHaveBeenCalledTimes(1);
    expect(errors).not.toHaveBeenCalled();
    errors.mockRestore();
  });

  it('leaves a block in its calendar when Google refuses its event for another reason than the calendar being read-only', async () => {
    const insertRefused = vi.fn();
    const { d, cal, gid } = await setup(undefined, undefined, { insertRefused });
    const errors = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    fault(world, { method: 'POST', path: eventsPath(gid), status: 403, reason: 'forbiddenForNonOrganizer', times: 1 });
    const made = await insertBlock(d.db, block({ title: 'Sprint review', calendarId: LOCAL_CAL, start: soon(3), end: soon(3, 10) }));
    await cal.sync.pushBlockToGoogle(made, vi.fn());
    expect(errors).toHaveBeenCalledWith('[google-calendar] push failed', expect.objectContaining({ status: 403 }));
    errors.mockRestore();
    expect((await liveBlocks(d.db))[0]).toMatchObject({ calendarId: LOCAL_CAL, updatedAt: made.updatedAt });
    expect(insertRefused).not.toHaveBeenCalled();
    expect(await getReadOnlyCalendarIds(d.db)).toEqual([]);
  });

  it('reads only the access rows themselves, not keys that merely look alike', async () => {
    const { d } = await setup();
    const rows = [
      ['access_role:cal-ro', 'reader'],
      ['access-role:cal-dash', 'reader'],
      ['ACCESS_ROLE:cal-upper', 'reader'],
      ['accessXrole:cal-x', 'freeBusyReader'],
    ];
    for (const [key, role] of rows) await d.db.insert(googleCalendarState).values({ key: key!, value: JSON.stringify(role) }).run();
    expect(await getReadOnlyCalendarIds(d.db)).toEqual(['cal-ro']);
  });

  it('forgets the cursor and access kept for a calendar once it is removed, and only for that one', async () => {
    const holidays = world.google.state.addCalendar({ summary: 'Holidays', accessRole: 'reader', ownerEmail: 'holidays@group.v.calendar.google.com' });
    const { d, cal } = await setup(undefined, holidays.id);
    const home = 'cal-local-home';
    await secondCalendar(d.db, home);
    await cal.sync.pullGoogleCalendarEvents();
    const kept = async () => (await d.db.select().from(googleCalendarState).all()).map((r) => r.key).filter((k) => k.includes(':')).sort();
    expect(await kept()).toEqual([`access_role:${home}`, `access_role:${LOCAL_CAL}`, `pull_cursor:${home}`, `pull_cursor:${LOCAL_CAL}`].sort());

    // Removed on this device or on another one: either way the row is a tombstone by the next pull.
    await d.db.update(calendars).set(tombstonePatch(calendars)).where(eq(calendars.id, LOCAL_CAL)).run();
    await cal.sync.pullGoogleCalendarEvents();
    expect(await kept()).toEqual([`access_role:${home}`, `pull_cursor:${home}`]);
    expect(await getReadOnlyCalendarIds(d.db)).toEqual([]);
  });

  it('takes a refused deletion of a series back whole, with its moved occurrence', async () => {
    const holidays = world.google.state.addCalendar({ summary: 'Rota', accessRole: 'reader', ownerEmail: 'rota@group.v.calendar.google.com' });
    const { d, cal } = await setup(undefined, holidays.id);
    const first = soon(7, 10);
    const master = seedEvent(holidays.id, {
      summary: 'Office hours',
      start: { dateTime: first, timeZone: 'UTC' },
      end: { dateTime: new Date(Date.parse(first) + 3_600_000).toISOString(), timeZone: 'UTC' },
      recurrence: ['RRULE:FREQ=WEEKLY;COUNT=4'],
    });
    // The calendar's owner moved the second week an hour later.
    const token = (await cal.connection.getValidGoogleAccessToken())!;
    const second = (await cal.api.listInstances(token, holidays.id, master.id as string, {}))[1]!;
    const movedStart = new Date(Date.parse(second.start!.dateTime!) + 3_600_000).toISOString();
    world.google.state.touch(holidays, second.id!, { ...second, start: { dateTime: movedStart, timeZone: 'UTC' }, end: { dateTime: new Date(Date.parse(movedStart) + 3_600_000).toISOString(), timeZone: 'UTC' } });
    await cal.sync.pullGoogleCalendarEvents();
    const pulled = await liveBlocks(d.db);
    const series = pulled.find((b) => b.googleEventId === master.id)!;
    const exception = pulled.find((b) => b.googleEventId === second.id)!;
    expect(exception).toMatchObject({ seriesId: series.id, start: movedStart });

    // Deleted as the store deletes a whole series: every block of it at once, one push for the series.
    const at = editedLater(exception);
    await d.db.update(blocks).set(tombstonePatch(blocks, at)).where(inArray(blocks.id, [series.id, exception.id])).run();
    const revived = vi.fn();
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => undefined);
    await cal.sync.pushBlockDeletedToGoogle(series, revived, [exception]);
    warn.mockRestore();
    const back = new Map((await liveBlocks(d.db)).map((b) => [b.id, b]));
    expect(back.get(series.id)).toMatchObject({ googleEventId: master.id, isRecurring: true, calendarId: LOCAL_CAL });
    expect(back.get(exception.id)).toMatchObject({ googleEventId: second.id, seriesId: series.id, originalStart: exception.originalStart, start: movedStart, calendarId: LOCAL_CAL });
    expect(back.get(exception.id)!.googleUpdatedAt).toBe(back.get(exception.id)!.updatedAt);
    expect(revived.mock.calls.map(([b]) => (b as Block).id).sort()).toEqual([series.id, exception.id].sort());
  });
});

describe('a refusal that is not for want of access', () => {
  // Limits Google sets on use, and a refusal on a calendar the account may write.
  it.each(['dailyLimitExceeded', 'userRateLimitExceeded', 'forbidden'])(
    'a change and a deletion refused with 403 %s stay as made here, to be pushed again',
    async (reason) => {
      const { d, cal, gid } = await setup();
      const errors = vi.spyOn(console, 'error').mockImplementation(() => undefined);
      const warnings = vi.spyOn(console, 'warn').mockImplementation(() => undefined);
      const [kept, gone] = [
        await insertBlock(d.db, block({ title: 'Draft', calendarId: LOCAL_CAL, start: soon(2), end: soon(2, 10) })),
        await insertBlock(d.db, block({ title: 'Spare', calendarId: LOCAL_CAL, start: soon(3), end: soon(3, 10) })),
      ];
      for (const b of [kept, gone]) await cal.sync.pushBlockToGoogle(b, vi.fn());
      const pushed = new Map((await liveBlocks(d.db)).map((b) => [b.id, b]));
      const eventOf = (id: string) => `${eventsPath(gid)}/${pushed.get(id)!.googleEventId}`;

      const edited = { ...pushed.get(kept.id)!, title: 'Final', updatedAt: editedLater(pushed.get(kept.id)!) };
      await d.db.update(blocks).set({ title: edited.title, updatedAt: edited.updatedAt }).where(eq(blocks.id, kept.id)).run();
      fault(world, { method: 'PATCH', path: eventOf(kept.id), status: 403, reason, times: 1 });
      const linked = vi.fn();
      await cal.sync.pushBlockToGoogle(edited, linked);
      await d.db.update(blocks).set(tombstonePatch(blocks, editedLater(pushed.get(gone.id)!))).where(eq(blocks.id, gone.id)).run();
      fault(world, { method: 'DELETE', path: eventOf(gone.id), status: 403, reason, times: 1 });
      const revived = vi.fn();
      await cal.sync.pushBlockDeletedToGoogle(pushed.get(gone.id)!, revived);
      const logged = errors.mock.calls.map(([text]) => text);
      errors.mockRestore();
      warnings.mockRestore();

      expect(logged).toEqual(['[google-calendar] push failed', '[google-calendar] delete push failed']);
      expect([linked.mock.calls, revived.mock.calls]).toEqual([[], []]);
      const after = new Map((await readBlocks(d.db)).map((b) => [b.id, b]));
      expect(after.get(kept.id)).toMatchObject({ title: 'Final', updatedAt: edited.updatedAt });
      expect(after.get(kept.id)!.googleUpdatedAt! < edited.updatedAt).toBe(true);
      expect(after.get(gone.id)!.deletedAt).not.toBeNull();

      // The next push of the change goes through.
      await cal.sync.pushBlockToGoogle(after.get(kept.id)!, vi.fn());
      expect(liveEvents(gid).map((e) => e.summary).sort()).toEqual(['Final', 'Spare']);
    },
  );
});

describe('a change Google refuses for good', () => {
  it('takes Google\'s copy back when the event is another organiser\'s, though the calendar is writable', async () => {
    const { d, cal, gid } = await setup();
    const invite = seedEvent(gid, { summary: 'Board meeting', start: { dateTime: soon(4) }, end: { dateTime: soon(4, 10) } });
    await cal.sync.pullGoogleCalendarEvents();
    const [imported] = await liveBlocks(d.db);
    const edited = { ...imported!, title: 'Skip it', updatedAt: editedLater(imported!) };
    await d.db.update(blocks).set({ title: edited.title, updatedAt: edited.updatedAt }).where(eq(blocks.id, edited.id)).run();
    fault(world, { method: 'PATCH', path: `${eventsPath(gid)}/${invite.id}`, status: 403, reason: 'forbiddenForNonOrganizer', times: 1 });
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => undefined);
    await cal.sync.pushBlockToGoogle(edited, vi.fn());
    warn.mockRestore();
    const [back] = await liveBlocks(d.db);
    expect(back).toMatchObject({ title: 'Board meeting', googleEventId: invite.id, googleUpdatedAt: back!.updatedAt });
    expect(await getReadOnlyCalendarIds(d.db)).toEqual([]);
  });
});

describe('two devices', () => {
  it('link a block the other device pushed after the sync that brought it, in the next pull and in step, so no duplicate is made', async () => {
    const { a, b } = await twoDevices();
    const made = await insertBlock(a.d.db, block({ title: 'Planning', calendarId: LOCAL_CAL, start: soon(6), end: soon(6, 10) }));
    await a.d.engine.syncNow();
    await b.d.engine.syncNow();
    const linked = vi.fn();
    await a.cal.sync.pushBlockToGoogle(made, linked);
    const [event] = storedEvents(a.gid);
    const [onA] = await readBlocks(a.d.db);
    // In step with Google, and still the version B holds: the link is this device's own.
    expect(onA).toMatchObject({ googleEventId: event!.id, googleUpdatedAt: made.updatedAt, updatedAt: made.updatedAt, dirty: false });
    expect(linked).toHaveBeenCalledWith({ googleEventId: event!.id, googleUpdatedAt: made.updatedAt });
    await a.d.engine.syncNow();
    await b.d.engine.syncNow();
    expect((await readBlocks(b.d.db))[0]!.googleEventId).toBeNull();
    await b.cal.sync.pullGoogleCalendarEvents();

    const onB = (await liveBlocks(b.d.db)).filter((x) => x.calendarId === LOCAL_CAL);
    expect(onB.map((x) => [x.id, x.googleEventId, x.updatedAt])).toEqual([[made.id, event!.id, made.updatedAt]]);
    expect(onB[0]!.googleUpdatedAt).toBe(onB[0]!.updatedAt);

    const moved = { ...onB[0]!, title: 'Planning (moved)', updatedAt: editedLater(onB[0]!) };
    await b.cal.sync.pushBlockToGoogle(moved, vi.fn());
    expect(storedEvents(a.gid).map((e) => e.summary)).toEqual(['Planning (moved)']);
  });

  it('drop on both devices an event deleted in Google while the sync token was refused, keeping what the listing cannot judge', async () => {
    const { a, b } = await twoDevices();
    const state = world.google.state;
    const cal = () => state.calendars.get(a.gid)!;
    const gone = seedEvent(a.gid, { summary: 'Gone', start: { dateTime: soon(2) }, end: { dateTime: soon(2, 10) } });
    const goneSeries = seedEvent(a.gid, { summary: 'Gone weekly', start: { dateTime: soon(1, 7) }, end: { dateTime: soon(1, 8) }, recurrence: ['RRULE:FREQ=WEEKLY'] });
    const edited = seedEvent(a.gid, { summary: 'Edited here', start: { dateTime: soon(3) }, end: { dateTime: soon(3, 10) } });
    const kept = seedEvent(a.gid, { summary: 'Still there', start: { dateTime: soon(4) }, end: { dateTime: soon(4, 10) } });
    await a.cal.sync.pullGoogleCalendarEvents();
    const idOf = (e: Record<string, unknown>) => importedBlockId(LOCAL_CAL, e.id as string);
    // An exception of the series, moved here; and an import from before the listed window.
    const seriesBlock = (await liveBlocks(a.d.db)).find((x) => x.id === idOf(goneSeries))!;
    const second = new Date(Date.parse(seriesBlock.start) + 7 * 86_400_000).toISOString();
    const at = new Date().toISOString();
    await insertBlock(a.d.db, block({ id: 'moved-here', calendarId: LOCAL_CAL, type: 'free', seriesId: seriesBlock.id, originalStart: second, start: second, end: new Date(Date.parse(second) + 3_600_000).toISOString(), googleUpdatedAt: at, updatedAt: at }));
    await insertBlock(a.d.db, block({ id: 'long-ago', calendarId: LOCAL_CAL, type: 'free', googleEventId: 'before-the-window', importedFromGoogle: true, start: soon(-40), end: soon(-40, 10), googleUpdatedAt: at, updatedAt: at }));
    await a.d.db.update(blocks).set({ title: 'Edited here, mine', updatedAt: new Date(Date.now() + 60_000).toISOString() }).where(eq(blocks.id, idOf(edited))).run();
    await a.d.engine.syncNow();
    await b.d.engine.syncNow();
    await b.cal.sync.pullGoogleCalendarEvents();

    await fetch(`${world.google.url}/_control/google/sync-tokens/expire`, { method: 'POST' });
    for (const e of [gone, goneSeries, edited]) state.touch(cal(), e.id as string, { ...e, status: 'cancelled' });
    await b.cal.sync.pullGoogleCalendarEvents();
    await b.d.engine.syncNow();
    await a.d.engine.syncNow();

    const expected = [idOf(edited), idOf(kept), 'long-ago'].sort();
    for (const d of [a.d, b.d]) {
      expect((await liveBlocks(d.db)).filter((x) => x.calendarId === LOCAL_CAL).map((x) => x.id).sort()).toEqual(expected);
    }
  });

  it('keep a block the other device linked while a full listing ran, whatever that device\'s clock says', async () => {
    // B's clock runs ten minutes behind A's, so the link B records looks older than A's listing.
    const { a, b } = await twoDevices({ b: { now: () => Date.now() - 600_000 } });
    const state = world.google.state;
    let release!: () => void;
    fault(world, { method: 'GET', path: eventsPath(a.gid), holdAnswer: new Promise<void>((r) => (release = r)), times: 1 });
    const listing = state.requests.length;
    const pulling = a.cal.sync.pullGoogleCalendarEvents();
    await until(() => state.requests.slice(listing).some((r) => r.method === 'GET' && r.path === eventsPath(a.gid)));

    // Meanwhile B makes the event for its task block, and A receives the link by sync.
    const made = await insertBlock(b.d.db, block({ type: 'task', taskId: 'task-report', title: 'Report', calendarId: LOCAL_CAL, start: soon(2), end: soon(2, 10) }));
    await b.cal.sync.pushBlockToGoogle(made, vi.fn());
    await b.d.engine.syncNow();
    await a.d.engine.syncNow();
    const [event] = liveEvents(a.gid);
    expect((await liveBlocks(a.d.db)).map((x) => x.googleEventId)).toEqual([event!.id]);
    release();
    await pulling;

    // The listing began before the event existed: it proves nothing about the block, now or at the next pull.
    await a.cal.sync.pullGoogleCalendarEvents();
    await a.d.engine.syncNow();
    await b.d.engine.syncNow();
    for (const d of [a.d, b.d]) {
      expect((await liveBlocks(d.db)).map((x) => [x.id, x.taskId, x.googleEventId])).toEqual([[made.id, 'task-report', event!.id]]);
    }
  });

  it('import the same event under the same id, which sync merges into one record', async () => {
    const a = await setup();
    const b = await setup(await openDevice(world.backend, EMAIL), a.gid);
    const event = seedEvent(a.gid, { summary: 'Shared', start: { dateTime: soon(4) }, end: { dateTime: soon(4, 10) } });
    await a.cal.sync.pullGoogleCalendarEvents();
    await b.cal.sync.pullGoogleCalendarEvents();
    const id = importedBlockId(LOCAL_CAL, event.id as string);
    await a.d.engine.syncNow();
    await b.d.engine.syncNow();
    await a.d.engine.syncNow();
    for (const d of [a.d, b.d]) {
      expect((await liveBlocks(d.db)).filter((x) => x.googleEventId === event.id).map((x) => x.id)).toEqual([id]);
    }
  });

  it('keeps the program block and drops the other device import of the same event', async () => {
    const a = await setup();
    const made = await insertBlock(a.d.db, block({ id: 'zz-made-here', calendarId: LOCAL_CAL, start: soon(5), end: soon(5, 10) }));
    await a.cal.sync.pushBlockToGoogle(made, vi.fn());
    const [event] = storedEvents(a.gid);
    // Another device imported the event before the program's block reached it.
    const importId = importedBlockId(LOCAL_CAL, event!.id as string);
    const at = new Date().toISOString();
    await insertBlock(a.d.db, block({ id: importId, calendarId: LOCAL_CAL, type: 'free', googleEventId: event!.id as string, googleUpdatedAt: at, updatedAt: at, importedFromGoogle: true, start: made.start, end: made.end }));
    await a.cal.sync.pullGoogleCalendarEvents();
    const all = await readBlocks(a.d.db);
    expect(all.find((x) => x.id === importId)!.deletedAt).not.toBeNull();
    expect(all.find((x) => x.id === made.id)!.deletedAt).toBeNull();
  });
});

describe('a block changed while Google is still making its event', () => {
  const HOME = 'cal-local-home';

  it.each<[string, Partial<Block>[], 'same' | 'other']>([
    ['an edit', [{ title: 'Planning (moved)', start: soon(3), end: soon(3, 10) }], 'same'],
    ['two quick edits', [{ title: 'Planning (moved)' }, { title: 'Planning (moved again)', start: soon(4), end: soon(4, 10) }], 'same'],
    ['a move to another calendar', [{ calendarId: HOME, title: 'Planning at home' }], 'other'],
  ])('%s lands on the event being made, never on a second one', async (_what, edits, lands) => {
    const { d, cal, gid } = await setup();
    const home = await secondCalendar(d.db, HOME);
    const made = await insertBlock(d.db, block({ title: 'Planning', calendarId: LOCAL_CAL, start: soon(2), end: soon(2, 10) }));
    const release = holdNextInsert(gid);
    const pushes = [cal.sync.pushBlockToGoogle(made, vi.fn())];
    await until(() => storedEvents(gid).length === 1);
    // As the store makes each edit: the row takes it and a push starts from memory, which has no event id yet.
    let memory = made;
    for (const edit of edits) {
      memory = { ...memory, ...edit, updatedAt: editedLater(memory) };
      await d.db.update(blocks).set({ ...edit, updatedAt: memory.updatedAt }).where(eq(blocks.id, made.id)).run();
      pushes.push(cal.sync.pushBlockToGoogle(memory, vi.fn()));
    }
    release();
    await Promise.all(pushes);

    const [target, away] = lands === 'same' ? [gid, home] : [home, gid];
    expect(liveEvents(away)).toEqual([]);
    expect(liveEvents(target).map((e) => [e.summary, (e.start as { dateTime: string }).dateTime])).toEqual([[memory.title, memory.start]]);
    const [row] = await liveBlocks(d.db);
    expect(row).toMatchObject({ googleEventId: liveEvents(target)[0]!.id, googleUpdatedAt: row!.updatedAt, calendarId: memory.calendarId });
  });

  // Each way of deleting hands back the pushes it started, which the store would not wait for.
  it.each<[string, (pair: Awaited<ReturnType<typeof twoDevices>>, made: Block) => Promise<Promise<void>[]>]>([
    [
      'on this device',
      async ({ a }, made) => {
        await a.d.db.update(blocks).set(tombstonePatch(blocks, editedLater(made))).where(eq(blocks.id, made.id)).run();
        return [a.cal.sync.pushBlockDeletedToGoogle(made)];
      },
    ],
    [
      'on another device, reaching this one by sync',
      async ({ a, b }, made) => {
        await a.d.engine.syncNow();
        await b.d.engine.syncNow();
        await b.d.db.update(blocks).set(tombstonePatch(blocks, editedLater(made))).where(eq(blocks.id, made.id)).run();
        await b.d.engine.syncNow();
        await a.d.engine.syncNow();
        return [];
      },
    ],
  ])('a deletion %s leaves no event in Google, and a full pull does not bring the block back', async (_where, remove) => {
    const pair = await twoDevices();
    const { a } = pair;
    const made = await insertBlock(a.d.db, block({ title: 'Short-lived', calendarId: LOCAL_CAL, start: soon(2), end: soon(2, 10) }));
    const release = holdNextInsert(a.gid);
    const push = a.cal.sync.pushBlockToGoogle(made, vi.fn());
    await until(() => storedEvents(a.gid).length === 1);
    const started = await remove(pair, made);
    expect((await readBlocks(a.d.db)).find((x) => x.id === made.id)!.deletedAt).not.toBeNull();
    release();
    await Promise.all([push, ...started]);
    expect(liveEvents(a.gid)).toEqual([]);

    await fetch(`${world.google.url}/_control/google/sync-tokens/expire`, { method: 'POST' });
    await a.cal.sync.pullGoogleCalendarEvents();
    expect(await liveBlocks(a.d.db)).toEqual([]);
  });

  it('a deletion asked for while the event was being made, whose row took the event id first, deletes that event', async () => {
    const { d, cal, gid } = await setup();
    const made = await insertBlock(d.db, block({ title: 'Gone soon', calendarId: LOCAL_CAL, start: soon(2), end: soon(2, 10) }));
    const release = holdNextInsert(gid);
    const push = cal.sync.pushBlockToGoogle(made, vi.fn());
    await until(() => storedEvents(gid).length === 1);
    // Memory has no event id yet; the tombstone reaches the row only once the id was written.
    const deletion = cal.sync.pushBlockDeletedToGoogle(made);
    release();
    await push;
    expect((await readBlocks(d.db))[0]!.googleEventId).toBe(storedEvents(gid)[0]!.id);
    await d.db.update(blocks).set(tombstonePatch(blocks, editedLater((await readBlocks(d.db))[0]!))).where(eq(blocks.id, made.id)).run();
    await deletion;
    expect(liveEvents(gid)).toEqual([]);
  });

  it('a create that fails hands over to the edit waiting behind it, which makes the one event', async () => {
    const { d, cal, gid } = await setup();
    const errors = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    const made = await insertBlock(d.db, block({ title: 'Retro', calendarId: LOCAL_CAL, start: soon(2), end: soon(2, 10) }));
    fault(world, { method: 'POST', path: eventsPath(gid), status: 503, delayMs: 200, times: 1 });
    const first = cal.sync.pushBlockToGoogle(made, vi.fn());
    const edited = { ...made, title: 'Retro (moved)', updatedAt: editedLater(made) };
    await d.db.update(blocks).set({ title: edited.title, updatedAt: edited.updatedAt }).where(eq(blocks.id, made.id)).run();
    await Promise.all([first, cal.sync.pushBlockToGoogle(edited, vi.fn())]);
    expect(errors).toHaveBeenCalledWith('[google-calendar] push failed', expect.objectContaining({ status: 503 }));
    errors.mockRestore();
    expect(liveEvents(gid).map((e) => e.summary)).toEqual(['Retro (moved)']);
    const [row] = await liveBlocks(d.db);
    expect(row).toMatchObject({ googleEventId: liveEvents(gid)[0]!.id, googleUpdatedAt: row!.updatedAt });
  });
});

describe('two devices racing the making of an event', () => {
  type Pair = Awaited<ReturnType<typeof twoDevices>>;
  type Side = Pair['a'];

  /** A stamp as an edit made now would take, after the block's last one. */
  const stampNow = (b: Block) => new Date(Math.max(Date.now(), Date.parse(editedLater(b)))).toISOString();

  /** An edit as the store makes it: the row takes it, then a push starts from memory. */
  async function edit(x: Side, b: Block, patch: Partial<Block>) {
    const next = { ...b, ...patch, updatedAt: stampNow(b) };
    await x.d.db.update(blocks).set({ ...patch, updatedAt: next.updatedAt, dirty: true }).where(eq(blocks.id, b.id)).run();
    await x.cal.sync.pushBlockToGoogle(next, vi.fn());
    return next;
  }

  async function remove(x: Side, b: Block) {
    await x.d.db.update(blocks).set(tombstonePatch(blocks, stampNow(b))).where(eq(blocks.id, b.id)).run();
    await x.cal.sync.pushBlockDeletedToGoogle(b);
  }

  const rowOn = async (x: Side, id: string) => (await readBlocks(x.d.db)).find((r) => r.id === id)!;

  /** Syncs and pulls on both devices until nothing moves, a full pull among them. */
  async function quietRounds({ a, b }: Pair) {
    for (let round = 0; round < 3; round++) {
      if (round === 1) await fetch(`${world.google.url}/_control/google/sync-tokens/expire`, { method: 'POST' });
      for (const x of [a, b]) await x.d.engine.syncNow();
      for (const x of [a, b]) await x.cal.sync.pullGoogleCalendarEvents();
    }
    for (const x of [a, b]) await x.d.engine.syncNow();
  }

  /** Both devices hold these blocks, as [id, title], and Google one event for each. */
  async function settled(pair: Pair, expected: [string, string][]) {
    for (const x of [pair.a, pair.b]) {
      const live = (await liveBlocks(x.d.db)).map((r) => [r.id, r.title]);
      expect(live, x === pair.a ? 'A' : 'B').toEqual(expected);
    }
    expect(liveEvents(pair.a.gid)).toHaveLength(expected.length);
  }

  /** A made a block and pushed it; Google made the event but holds its answer back while B takes the block by sync. */
  async function madeOnA(pair: Pair, hold: 'answer' | 'request') {
    const { a, b } = pair;
    const made = await insertBlock(a.d.db, block({ title: 'Planning', calendarId: LOCAL_CAL, start: soon(6), end: soon(6, 10) }));
    let release!: () => void;
    const held = new Promise<void>((resolve) => (release = resolve));
    fault(world, { method: 'POST', path: eventsPath(a.gid), times: 1, ...(hold === 'answer' ? { holdAnswer: held } : { holdRequest: held }) });
    const requests = world.google.state.requests.length;
    const pushing = a.cal.sync.pushBlockToGoogle(made, vi.fn());
    await until(() => world.google.state.requests.slice(requests).some((r) => r.method === 'POST'));
    if (hold === 'answer') await until(() => storedEvents(a.gid).length === 1);
    await a.d.engine.syncNow();
    await b.d.engine.syncNow();
    const onB = await rowOn(b, made.id);
    expect(onB).toMatchObject({ title: 'Planning', googleEventId: null });
    return {
      made,
      onB,
      async answer() {
        release();
        await pushing;
      },
    };
  }

  it.each<[string, 'answer' | 'request']>([
    ['after Google made it, while A waits for the answer', 'answer'],
    ['before A\'s create reached Google, which then finds B\'s later version there', 'request'],
  ])('an edit on B to the block whose event is being made %s lands on that one event and is kept everywhere', async (_when, hold) => {
    const pair = await twoDevices();
    const { made, onB, answer } = await madeOnA(pair, hold);
    await edit(pair.b, onB, { title: 'Planning (B)' });
    await answer();
    expect(liveEvents(pair.a.gid).map((e) => e.summary)).toEqual(['Planning (B)']);
    await quietRounds(pair);
    await settled(pair, [[made.id, 'Planning (B)']]);
    expect(liveEvents(pair.a.gid)[0]!.summary).toBe('Planning (B)');
  });

  it('an edit on B whose own push Google refuses is kept on both devices, to be pushed at its next change', async () => {
    const pair = await twoDevices();
    const { made, onB, answer } = await madeOnA(pair, 'answer');
    const errors = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    fault(world, { path: `${eventsPath(pair.a.gid)}*`, status: 503, times: 1 });
    const renamed = await edit(pair.b, onB, { title: 'Planning (B)' });
    expect(errors).toHaveBeenCalledWith('[google-calendar] push failed', expect.objectContaining({ status: 503 }));
    errors.mockRestore();
    await answer();
    await quietRounds(pair);
    await settled(pair, [[made.id, 'Planning (B)']]);

    await edit(pair.b, { ...renamed, ...(await rowOn(pair.b, made.id)) }, { title: 'Planning (B, again)' });
    await quietRounds(pair);
    await settled(pair, [[made.id, 'Planning (B, again)']]);
    expect(liveEvents(pair.a.gid)[0]!.summary).toBe('Planning (B, again)');
  });

  it.each<[string, 'answer' | 'request']>([
    ['after Google made the event and before A has its answer', 'answer'],
    ['before Google made the event', 'request'],
  ])('a deletion on B %s leaves no event and does not come back', async (_when, hold) => {
    const pair = await twoDevices();
    const { onB, answer } = await madeOnA(pair, hold);
    await remove(pair.b, onB);
    await answer();
    // A has its answer before B's tombstone reaches it.
    expect((await rowOn(pair.a, onB.id)).deletedAt).toBeNull();
    await quietRounds(pair);
    await settled(pair, []);
  });

  it('a block moved to another calendar and back takes a new event where its old one was deleted, which a device without the link still deletes', async () => {
    const pair = await twoDevices();
    const { a, b } = pair;
    const home = await secondCalendar(a.d.db, 'cal-local-home');
    const made = await insertBlock(a.d.db, block({ title: 'Errands', calendarId: LOCAL_CAL, start: soon(3), end: soon(3, 10) }));
    await a.cal.sync.pushBlockToGoogle(made, vi.fn());
    /** A move as the store makes it: the event goes from the old calendar, the row takes the move, then the push. */
    async function move(current: Block, calendarId: string, beforePush: () => Promise<void> = async () => undefined) {
      await a.cal.sync.pushBlockDeletedToGoogle(current);
      const next = { ...current, calendarId, googleEventId: null, googleUpdatedAt: null, updatedAt: stampNow(current) };
      await a.d.db.update(blocks).set({ calendarId, googleEventId: null, googleUpdatedAt: null, updatedAt: next.updatedAt, dirty: true }).where(eq(blocks.id, made.id)).run();
      await beforePush();
      await a.cal.sync.pushBlockToGoogle(next, vi.fn());
      return rowOn(a, made.id);
    }
    const away = await move(await rowOn(a, made.id), 'cal-local-home');
    // Back again; a sync takes the move before its push links it, so B never learns the link.
    const back = await move(away, LOCAL_CAL, () => a.d.engine.syncNow());
    expect([liveEvents(home), liveEvents(a.gid).map((e) => e.id)]).toEqual([[], [back.googleEventId]]);
    expect(back.googleEventId).not.toBe(storedEvents(a.gid)[0]!.id);
    await b.d.engine.syncNow();
    await quietRounds(pair);
    await settled(pair, [[made.id, 'Errands']]);
    expect(liveEvents(home)).toEqual([]);

    const onB = await rowOn(b, made.id);
    await remove(b, { ...onB, googleEventId: null });
    await quietRounds(pair);
    await settled(pair, []);
    expect([...liveEvents(home), ...liveEvents(a.gid)]).toEqual([]);
  });

  it('an insert whose answer is lost is not made twice: the next edit finds the event, and no pull imports it', async () => {
    const timeouts = new AbortController();
    let cutting = false;
    const api = createCalendarApi(world.google.url, (input, init) =>
      fetch(input, cutting && init?.method === 'POST' ? { ...init, signal: timeouts.signal } : init),
    );
    const pair = await twoDevices({ a: { api } });
    const { a } = pair;
    const made = await insertBlock(a.d.db, block({ title: 'Retro', calendarId: LOCAL_CAL, start: soon(2), end: soon(2, 10) }));
    let release!: () => void;
    fault(world, { method: 'POST', path: eventsPath(a.gid), times: 1, holdAnswer: new Promise<void>((r) => (release = r)) });
    cutting = true;
    const errors = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    const pushing = a.cal.sync.pushBlockToGoogle(made, vi.fn());
    await until(() => storedEvents(a.gid).length === 1);
    // The client gives up on the answer, as its time-out would.
    timeouts.abort(new DOMException('The operation was aborted due to timeout', 'TimeoutError'));
    await pushing;
    cutting = false;
    release();
    expect(errors).toHaveBeenCalledWith('[google-calendar] push failed', expect.anything());
    errors.mockRestore();
    expect((await rowOn(a, made.id)).googleEventId).toBeNull();

    await a.cal.sync.pullGoogleCalendarEvents();
    await edit(a, await rowOn(a, made.id), { title: 'Retro (moved)' });
    await quietRounds(pair);
    await settled(pair, [[made.id, 'Retro (moved)']]);
    expect(liveEvents(a.gid)[0]!.summary).toBe('Retro (moved)');
  });
});
