/**
 * Devices joining an account, or moving from one account to another, against
 * the backend stand-in: what becomes of their name, settings and unsent changes.
 */
import { eq } from 'drizzle-orm';
import { afterAll, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { START_TIMEOUT_MS, startTestBackend, type TestBackend } from '../../backend/src/testing';
import { openDevice, seedAccount, switchAccount, type Device } from '../../tests/support/syncDevices';
import { profile, settings, tasks } from '../db';
import { singletonProfileRow, singletonSettingsRow } from '../store/seed';
import { task } from '../testing/records';
import { applyAdoptChoice, unsentFromAnotherAccount } from './adoption';
import { cryptoReady } from './crypto';
import { AdoptChoiceRequiredError } from './errors';
import { ensureDek } from './keys';

vi.setConfig({ testTimeout: 60_000 });

let backend: TestBackend;
const X = 'x@example.com';
const Y = 'y@example.com';

beforeAll(async () => {
  backend = await startTestBackend();
  await cryptoReady();
}, START_TIMEOUT_MS);
afterAll(() => backend?.close());
beforeEach(async () => {
  await backend.control('POST', '/reset');
  await seedAccount(backend, X);
  await seedAccount(backend, Y);
});

const status = (d: Device) => d.engine.store.getState();
async function sync(d: Device, expected = 'idle') {
  await d.engine.syncNow();
  expect(status(d), d.name).toMatchObject({ status: expected });
}

const addTask = (d: Device, id: string) =>
  d.db.insert(tasks).values({ ...task({ id, title: id }), deletedAt: null, syncedAt: null, dirty: true, userId: null }).run();

/** A name and day start as written on the device: an edit (dirty) or a default never edited (clean). */
async function setSingletons(d: Device, name: string, dayStartHour: number, updatedAt: string, dirty = true) {
  await d.db.insert(profile).values({ ...singletonProfileRow(), name, updatedAt, dirty }).run();
  await d.db.insert(settings).values({ ...singletonSettingsRow(), dayStartHour, updatedAt, dirty }).run();
}
const singletons = async (d: Device) => ({
  name: (await d.db.select().from(profile).get())?.name,
  dayStartHour: (await d.db.select().from(settings).get())?.dayStartHour,
});
const dirtyCount = async (d: Device) =>
  (await d.db.select().from(profile).where(eq(profile.dirty, true)).all()).length +
  (await d.db.select().from(settings).where(eq(settings.dirty, true)).all()).length;

/** The dirty rows of the name, the settings and the tasks, as stored. */
const unsentRows = (d: Device) =>
  ['profile', 'settings', 'tasks'].flatMap((t) => d.bridge.db!.prepare(`SELECT * FROM ${t} WHERE dirty = 1`).all());

const ACCOUNT_AT = '2030-01-01T00:00:00.000Z';
const accountOwn = { name: 'Account', dayStartHour: 6 };
const deviceOwn = { name: 'Device', dayStartHour: 7 };

describe('"keep both" and the device\'s name and settings', () => {
  it.each([
    ['never synced', 'has none', false, false, deviceOwn],
    ['never synced', 'has its own', false, true, accountOwn],
    ['last synced with another account', 'has none', true, false, deviceOwn],
    // The device's stamps from the other account are later than the account's own.
    ['last synced with another account', 'has its own', true, true, accountOwn],
  ] as const)('on a device %s, when the account %s, ends with the right ones on every device', async (_, __, before, accountHas, expected) => {
    const a = await openDevice(backend, Y, 'A');
    await addTask(a, 'from-a');
    if (accountHas) await setSingletons(a, accountOwn.name, accountOwn.dayStartHour, ACCOUNT_AT);
    await sync(a);

    const c = await openDevice(backend, before ? X : Y, 'C', before);
    await setSingletons(c, deviceOwn.name, deviceOwn.dayStartHour, '2030-06-01T00:00:00.000Z');
    await addTask(c, 'from-c');
    if (before) {
      await sync(c);
      await switchAccount(backend, c, Y);
    }
    await sync(c, 'needs-adopt-choice');
    await applyAdoptChoice(c.env, 'merge', c.userId);
    await sync(c);
    await sync(a);
    await sync(c);
    for (const d of [a, c]) expect(await singletons(d), d.name).toEqual(expected);
    expect(await dirtyCount(c)).toBe(0);

    // A later change on the other device is the newest for both.
    await a.db.update(profile).set({ name: 'Renamed on A', updatedAt: '2031-01-01T00:00:00.000Z', dirty: true }).run();
    await sync(a);
    await sync(c);
    expect((await singletons(c)).name).toBe('Renamed on A');
  });
});

describe('a name and settings written before the device ever synced', () => {
  it.each([
    ['edited after the account\'s copy', '2030-06-01T00:00:00.000Z', true, deviceOwn],
    ['edited before the account\'s copy', '2029-06-01T00:00:00.000Z', true, accountOwn],
    // Defaults the device made itself never win over the account's.
    ['a default never edited, stamped later', '2030-06-01T00:00:00.000Z', false, accountOwn],
  ] as const)('keeps the later one: %s', async (_, at, edited, expected) => {
    const a = await openDevice(backend, Y, 'A');
    await setSingletons(a, accountOwn.name, accountOwn.dayStartHour, ACCOUNT_AT);
    await sync(a);
    // B joins the account with no data of its own: nothing to ask about.
    const b = await openDevice(backend, Y, 'B');
    await setSingletons(b, deviceOwn.name, deviceOwn.dayStartHour, at, edited);
    await sync(b);
    await sync(a);
    for (const d of [a, b]) expect(await singletons(d), d.name).toEqual(expected);
  });
});

describe('changes never sent to the account a device used before', () => {
  /** C synced its name, settings and a task with X, then changed something without sending it. */
  async function unsentOnC(change: (c: Device) => Promise<unknown>) {
    const c = await openDevice(backend, X, 'C');
    await setSingletons(c, 'Synced', 5, '2030-01-01T00:00:00.000Z');
    await addTask(c, 'done-with');
    await sync(c);
    await change(c);
    await switchAccount(backend, c, Y);
    return c;
  }
  const later = '2030-02-01T00:00:00.000Z';

  it.each([
    ['a new name', (c: Device) => c.db.update(profile).set({ name: 'Unsent', updatedAt: later, dirty: true }).run()],
    ['new settings', (c: Device) => c.db.update(settings).set({ dayStartHour: 9, updatedAt: later, dirty: true }).run()],
    ['a deleted task', (c: Device) => c.db.update(tasks).set({ deletedAt: later, updatedAt: later, dirty: true }).run()],
  ] as const)('asks before dropping %s, on a device without records of its own', async (_, change) => {
    const c = await unsentOnC(change);
    const before = unsentRows(c);
    expect(before).toHaveLength(1);
    await expect(ensureDek(c.env)).rejects.toBeInstanceOf(AdoptChoiceRequiredError);
    await sync(c, 'needs-adopt-choice');
    expect(await unsentFromAnotherAccount(c.db, c.userId)).toBe(true);
    expect(unsentRows(c)).toEqual(before);
  });

  it('brings an unsent name into the new account with "keep both" when it has none', async () => {
    const c = await unsentOnC((d) => d.db.update(profile).set({ name: 'Unsent', updatedAt: later, dirty: true }).run());
    const a = await openDevice(backend, Y, 'A');
    await applyAdoptChoice(c.env, 'merge', c.userId);
    expect(await unsentFromAnotherAccount(c.db, c.userId)).toBe(false);
    await sync(c);
    await sync(a);
    expect((await singletons(a)).name).toBe('Unsent');
  });

  it('empties a device whose changes all reached the other account, without asking', async () => {
    const c = await unsentOnC(async () => undefined);
    await c.db.update(tasks).set({ deletedAt: later, updatedAt: later, dirty: true }).run();
    await sync(c, 'needs-adopt-choice');
    // Sent after all: back to X, sync, then Y again.
    await switchAccount(backend, c, X);
    await sync(c);
    await switchAccount(backend, c, Y);
    expect(await unsentFromAnotherAccount(c.db, c.userId)).toBe(false);
    await sync(c);
    expect(await c.db.select().from(tasks).all()).toEqual([]);
    expect(await singletons(c)).toEqual({ name: undefined, dayStartHour: undefined });
  });
});
