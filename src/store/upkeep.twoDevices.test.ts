/**
 * The daily upkeep on two devices of one account, each with its own store and
 * database, syncing through the backend stand-in.
 */
import { AsyncLocalStorage } from 'node:async_hooks';
import { randomUUID } from 'node:crypto';
import { isNull } from 'drizzle-orm';
import { afterAll, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { START_TIMEOUT_MS, startTestBackend, type TestBackend } from '../../backend/src/testing';
import { openDevice, reinstallDevice, seedAccount, type Device } from '../../tests/support/syncDevices';
import { quests } from '../db';
import type { Quest } from '../domain/types';
import { todayKey, weekStartKey } from '../lib/dayKeys';
import { cryptoReady } from '../sync/crypto';
import type { AppStore } from './createStore';
import { selectQuestsWithProgress } from './selectors';
import { questTemplates } from './upkeep';

vi.setConfig({ testTimeout: 60_000 });

const EMAIL = 'quests@example.com';
let backend: TestBackend;

/**
 * The stores reach their database through the host's bridge on the page. Here
 * one bridge stands for every device's: each call goes to the database of the
 * device whose work it is part of.
 */
const working = new AsyncLocalStorage<Device>();
const host = globalThis as { window?: unknown; __KESTRIN_INTERNALS__?: unknown };
const addedWindow = host.window === undefined;

beforeAll(async () => {
  backend = await startTestBackend();
  await cryptoReady();
  // Only now: the backend's own database must not take the process for a page.
  if (addedWindow) host.window = globalThis;
  host.__KESTRIN_INTERNALS__ = {
    invoke(cmd: string, args?: Record<string, unknown>) {
      const device = working.getStore();
      if (!device) return Promise.reject(new Error(`${cmd} sent outside any device's work`));
      // The device's database is open already; the host opens the same file again, the test bridge would start afresh.
      if (cmd === 'db_init') return Promise.resolve(null);
      return device.bridge.invoke(cmd, args);
    },
  };
}, START_TIMEOUT_MS);
afterAll(() => {
  delete host.__KESTRIN_INTERNALS__;
  if (addedWindow) delete host.window;
  return backend?.close();
});
beforeEach(() => backend.control('POST', '/reset'));

interface AppDevice {
  store: AppStore;
  /** Runs store actions as the device's own work and waits for their writes. */
  act(work: (s: ReturnType<AppStore['getState']>) => void): Promise<void>;
}

/**
 * Gives the device the app's store, from a module graph of its own, loaded
 * from the device's database; every sync that applies rows reloads it, as the
 * app's sync does.
 */
async function attachStore(d: Device): Promise<AppDevice> {
  vi.resetModules();
  const [{ createAppStore }, { useAuthStore }, { flushDb }] = await Promise.all([import('./createStore'), import('../auth'), import('../db')]);
  useAuthStore.setState({ user: { id: d.userId, email: EMAIL } });
  const store = createAppStore();
  const act = (work: (s: ReturnType<AppStore['getState']>) => void | Promise<void>) =>
    working.run(d, async () => {
      await work(store.getState());
      await flushDb();
    });
  d.env.reloadStore = async () => {
    d.reloads++;
    await act((s) => s.hydrate());
  };
  await act((s) => s.hydrate());
  return { store, act };
}

/** Two devices that have each completed their first sync with the account. */
async function devices(): Promise<[Device, Device]> {
  await seedAccount(backend, EMAIL);
  const pair: [Device, Device] = [await openDevice(backend, EMAIL, 'A'), await openDevice(backend, EMAIL, 'B')];
  for (const d of pair) await sync(d);
  return pair;
}

async function sync(d: Device) {
  await d.engine.syncNow();
  expect(d.engine.store.getState(), d.name).toMatchObject({ status: 'idle' });
}

/** Today's quests as a device of an older version writes them: random ids, stamped when made, not yet pushed. */
async function oldVersionQuests(d: Device, claimed?: 'earnXp') {
  const made = questTemplates(new Date(), 4, 15, 'en');
  const at = new Date(Date.now() - 60_000).toISOString();
  const rows = [...made.daily, ...made.weekly].map((t) => ({
    id: randomUUID(),
    ...t,
    status: 'active' as const,
    rewardClaimed: claimed === t.kind && t.scope === 'daily',
    createdAt: at,
    updatedAt: claimed === t.kind && t.scope === 'daily' ? new Date().toISOString() : at,
    deletedAt: null,
    syncedAt: null,
    dirty: true,
    userId: null,
  }));
  await d.db.insert(quests).values(rows).run();
}

/** The live quests of the current day and week in the device's database, by scope. */
async function currentQuests(d: Device) {
  const day = todayKey(4);
  const rows = (await d.db.select().from(quests).where(isNull(quests.deletedAt)).all()) as Quest[];
  const of = (scope: string, key: string) =>
    rows
      .filter((q) => q.scope === scope && q.periodStart.startsWith(key))
      .map((q) => ({ kind: q.kind, rewardClaimed: q.rewardClaimed }))
      .sort((x, y) => x.kind.localeCompare(y.kind));
  return { daily: of('daily', day), weekly: of('weekly', weekStartKey(day)) };
}

const inMemory = ({ store }: AppDevice) => {
  const day = todayKey(4);
  const current = store.getState().quests.filter((q) => q.periodStart.startsWith(q.scope === 'daily' ? day : weekStartKey(day)));
  return { daily: current.filter((q) => q.scope === 'daily').length, weekly: current.filter((q) => q.scope === 'weekly').length };
};

const ONE_SET = (claimedEarnXp: boolean) => ({
  daily: [
    { kind: 'checkAllHabits', rewardClaimed: false },
    { kind: 'closeTasks', rewardClaimed: false },
    { kind: 'earnXp', rewardClaimed: claimedEarnXp },
  ],
  weekly: [
    { kind: 'earnXp', rewardClaimed: false },
    { kind: 'noOverdueWeek', rewardClaimed: false },
  ],
});

type Setup = (a: Device, b: Device) => Promise<{ stores: AppDevice[]; claimed: boolean }>;

const SETUPS: [string, Setup][] = [
  [
    'both run the upkeep before either syncs',
    async (a, b) => ({ stores: [await attachStore(a), await attachStore(b)], claimed: false }),
  ],
  [
    'the other device still runs an older version, which makes quests with random ids, and claimed one',
    async (a, b) => {
      await oldVersionQuests(b, 'earnXp');
      return { stores: [await attachStore(a)], claimed: true };
    },
  ],
  [
    'the account already holds a set from each device, made before the update, one of them claimed',
    async (a, b) => {
      await oldVersionQuests(a);
      await oldVersionQuests(b, 'earnXp');
      for (const d of [a, b, a]) await sync(d);
      expect((await currentQuests(a)).daily).toHaveLength(6);
      return { stores: [await attachStore(a), await attachStore(b)], claimed: true };
    },
  ],
  [
    'the other device signs in for the first time after this one claimed a quest of the day',
    async (a, b) => {
      const first = await attachStore(a);
      await first.act((s) => {
        s.completeTask(s.addTask({ title: 'Long run', difficulty: 'epic', xp: 60 }).id);
        const earn = selectQuestsWithProgress(s).find((q) => q.scope === 'daily' && q.kind === 'earnXp')!;
        expect(s.claimQuest(earn.id)).not.toBeNull();
      });
      await sync(a);
      // B starts afresh: its store makes the day's quests before its first sync has brought the account's.
      await reinstallDevice(b);
      return { stores: [first, await attachStore(b)], claimed: true };
    },
  ],
];

describe("the day's quests on two devices", () => {
  it.each(SETUPS)('are one set on every device when %s', async (_what, setup) => {
    const [a, b] = await devices();
    const { stores, claimed } = await setup(a, b);
    // A repair made on one device reaches the other at their next syncs.
    for (const d of [a, b, a, b, a, b]) await sync(d);

    for (const d of [a, b]) expect(await currentQuests(d), d.name).toEqual(ONE_SET(claimed));
    for (const store of stores) expect(inMemory(store)).toEqual({ daily: 3, weekly: 2 });
  });
});
