/**
 * Update times that do not follow real time: clocks that run ahead, and two
 * versions of a row stamped the same instant. The latest edit a device makes
 * must win, and devices must never settle on different copies.
 */
import { eq } from 'drizzle-orm';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import {
  addTask,
  editTask,
  openDevice,
  readTask,
  seedAccount,
  standIn,
  syncTo,
  type Device,
} from '../../tests/support/syncDevices';
import { installTestBridge } from '../../tests/support/testBridge';
import { profile } from '../db';
import { singletonProfileRow } from '../store/seed';
import { applyAdoptChoice } from './adoption';
import { EPOCH_TIME } from './encoding';
import { enablePassphrase, ensureDek } from './keys';

vi.setConfig({ testTimeout: 60_000 });

const EMAIL = 'stamps@example.com';
const cloud = standIn(EMAIL);
beforeEach(() => seedAccount(cloud.backend, EMAIL));

const device = (name: string, adopted = true) => openDevice(cloud.backend, EMAIL, name, adopted);
/** An hour ahead of this machine's clock, as a device whose clock runs fast stamps. */
const fastClock = () => new Date(Date.now() + 3_600_000).toISOString();
const titleOn = async (d: Device, id: string) => (await readTask(d, id))?.title;

/**
 * The user renames a task through the app's own write path, the one every
 * store action takes, on the device's database.
 */
async function renameInApp(d: Device, id: string, title: string) {
  const bridge = installTestBridge({
    ...d.bridge,
    // The device's database is open already; opening again would replace it.
    invoke: (cmd, args) => (cmd === 'db_init' ? Promise.resolve(null) : d.bridge.invoke(cmd, args)),
  });
  try {
    vi.resetModules();
    const app = await import('../db');
    await app.initDb();
    app.persistPatch(app.tasks, id, { title });
    await app.flushDb();
  } finally {
    bridge.uninstall();
  }
}

describe('an edit on a device whose clock is behind the row\'s stamp', () => {
  it('wins over a copy stamped by a device whose clock runs ahead', async () => {
    const [fast, slow] = [await device('fast'), await device('slow')];
    await addTask(fast, { id: 'x', title: 'first' });
    await syncTo(fast);
    await syncTo(slow);
    await editTask(fast, 'x', 'edit on the fast clock', fastClock());
    await syncTo(fast);
    await syncTo(slow);

    await renameInApp(slow, 'x', 'later edit on the slow clock');
    await syncTo(slow);
    await syncTo(fast);
    for (const d of [fast, slow]) expect(await readTask(d, 'x'), d.name).toMatchObject({ title: 'later edit on the slow clock', dirty: false });
  });

  it('wins over this device\'s own "use this device\'s data" upload, stamped past a fast clock\'s copy', async () => {
    const fast = await device('fast');
    await addTask(fast, { id: 'x', title: 'account copy', updatedAt: fastClock() });
    await syncTo(fast);
    const newcomer = await device('newcomer', false);
    await addTask(newcomer, { id: 'x', title: 'device copy' });
    await applyAdoptChoice(newcomer.env, 'upload', newcomer.userId);
    await syncTo(newcomer);

    await renameInApp(newcomer, 'x', 'edited after the upload');
    await syncTo(newcomer);
    await syncTo(fast);
    for (const d of [fast, newcomer]) expect(await readTask(d, 'x'), d.name).toMatchObject({ title: 'edited after the upload', dirty: false });
  });
});

describe('two versions of a row with the same stamp', () => {
  it('ends with one copy everywhere when two devices edit in the same millisecond', async () => {
    const [a, b] = [await device('A'), await device('B')];
    await addTask(a, { id: 'x', title: 'first' });
    await syncTo(a);
    await syncTo(b);
    const at = '2030-01-01T10:00:00.000Z';
    await editTask(a, 'x', 'edit on A', at);
    await editTask(b, 'x', 'edit on B', at);
    for (const d of [a, b, a, b]) await syncTo(d);
    expect(await titleOn(a, 'x')).toBe(await titleOn(b, 'x'));
    const c = await device('C');
    await syncTo(c);
    expect(await titleOn(c, 'x')).toBe(await titleOn(a, 'x'));
  });

  it('ends with one copy everywhere when two devices choose "use this device\'s data" at once', async () => {
    const fast = await device('fast');
    await addTask(fast, { id: 'x', title: 'account copy', updatedAt: fastClock() });
    await syncTo(fast);
    const [c, d] = [await device('C', false), await device('D', false)];
    await addTask(c, { id: 'x', title: 'copy of C' });
    await addTask(d, { id: 'x', title: 'copy of D' });
    for (const n of [c, d]) await applyAdoptChoice(n.env, 'upload', n.userId);
    // Both have pulled before either pushes.
    let arrived = 0;
    let release!: () => void;
    const bothThere = new Promise<void>((resolve) => (release = resolve));
    for (const n of [c, d]) {
      n.beforeRequest = async (path) => {
        if (path !== 'rpc/push_sync_rows') return;
        n.beforeRequest = null;
        if (++arrived === 2) release();
        await bothThere;
      };
    }
    await Promise.all([c.engine.syncNow(), d.engine.syncNow()]);
    for (const n of [c, d, fast]) await syncTo(n);
    const title = await titleOn(fast, 'x');
    expect(['copy of C', 'copy of D']).toContain(title);
    for (const n of [c, d]) expect(await titleOn(n, 'x'), n.name).toBe(title);
  });

  it('ends with one profile everywhere when both devices hold theirs at the epoch and extra privacy is turned on', async () => {
    const [a, b] = [await device('A'), await device('B')];
    // As "keep both" leaves a device's own name: at the epoch, clean.
    await a.db.insert(profile).values({ ...singletonProfileRow(), name: 'Ana', updatedAt: EPOCH_TIME }).run();
    await b.db.insert(profile).values({ ...singletonProfileRow(), name: 'Bo', updatedAt: EPOCH_TIME }).run();
    await addTask(a, { id: 'x' });
    await syncTo(a);
    await syncTo(b);
    await enablePassphrase(a.env, 'open sesame');
    // B learns of the new key when its next push is refused, and sends every row again under it.
    await addTask(b, { id: 'y' });
    await syncTo(b, 'needs-passphrase');
    await ensureDek(b.env, 'open sesame');
    for (const n of [b, a]) await syncTo(n);
    const name = async (n: Device) => (await n.db.select().from(profile).where(eq(profile.id, singletonProfileRow().id)).get())?.name;
    expect(await name(a)).toBe(await name(b));
  });
});
