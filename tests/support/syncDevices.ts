/**
 * Simulated devices for sync tests and benchmarks: each has its own local
 * database behind the test bridge and its own signed-in backend client, all
 * talking to one backend stand-in.
 */
import { createClient, type SupabaseClient } from '@supabase/supabase-js';
import { eq } from 'drizzle-orm';
import { afterAll, beforeAll, beforeEach, expect } from 'vitest';
import { START_TIMEOUT_MS, startTestBackend, type TestBackend } from '../../backend/src/testing';
import type { IdentityProof } from '../../src/auth';
import { databaseOver, habits, tasks, type Db } from '../../src/db';
import type { SyncStatus } from '../../src/sync/engine';
import type { RemoteRow } from '../../src/sync/remote';
import { habit, task } from '../../src/testing/records';
import type { SendCommand } from '../../src/db/driver';
import { createSyncEngine, type SyncEngine } from '../../src/sync/engine';
import type { SyncEnv } from '../../src/sync/env';
import { cryptoReady } from '../../src/sync/crypto';
import { setSyncUserId } from '../../src/sync/syncState';
import { createTestBridge, type TestBridge } from './testBridge';

// supabase-js makes a realtime client eagerly; Node 20 has no WebSocket and none is opened.
if (!('WebSocket' in globalThis)) (globalThis as Record<string, unknown>).WebSocket = class {};

export const DEVICE_PASSWORD = 'correct horse battery';

export interface Device {
  name: string;
  bridge: TestBridge;
  db: Db;
  client: SupabaseClient;
  userId: string;
  env: SyncEnv;
  engine: SyncEngine;
  /** Paths of the backend requests made, in order (e.g. "rpc/push_sync_rows"). */
  requests: string[];
  /** Store reloads asked for. */
  reloads: number;
  /** Runs before each backend request; may throw to fail it. */
  beforeRequest: ((path: string, body: unknown) => void | Promise<void>) | null;
  /**
   * Runs before each statement the engine sends to the local database, so a
   * test can land the user's own writes between the engine's.
   */
  beforeStatement: ((sql: string, params: readonly unknown[]) => void | Promise<void>) | null;
  /** The same database without the hook, for the user's own writes. */
  userDb: Db;
  /** The fetch of the device's clients: records and hooks backend requests. */
  fetch: typeof fetch;
}

const noAuthStorage = { persistSession: false, autoRefreshToken: false, detectSessionInUrl: false };

export async function seedAccount(backend: TestBackend, email: string): Promise<void> {
  await backend.control('POST', '/seed', { users: [{ email, password: DEVICE_PASSWORD }] });
}

async function signIn(backend: TestBackend, client: SupabaseClient, email: string): Promise<string> {
  const { data, error } = await client.auth.signInWithPassword({
    email,
    password: DEVICE_PASSWORD,
    options: { captchaToken: await backend.captchaToken() },
  });
  if (error) throw error;
  return data.user!.id;
}

/** An empty local database behind its own test bridge. */
export async function openLocalDb(): Promise<{ bridge: TestBridge; db: Db }> {
  const bridge = createTestBridge();
  await bridge.invoke('db_init', {});
  return { bridge, db: databaseOver(bridge.invoke as SendCommand) };
}

/** Gives the device an empty database and a new engine, as if the app were installed again; it stays signed in. */
export async function reinstallDevice(device: Device, adopted = true): Promise<void> {
  const { bridge, db } = await openLocalDb();
  const watched: SendCommand = async (cmd, args) => {
    await device.beforeStatement?.(args.sql, args.params);
    return (bridge.invoke as SendCommand)(cmd, args);
  };
  Object.assign(device, {
    bridge,
    db: databaseOver(watched),
    userDb: db,
    requests: [],
    reloads: 0,
    beforeRequest: null,
    beforeStatement: null,
  });
  device.engine = createSyncEngine(device.env);
  if (adopted) await setSyncUserId(device.db, device.userId);
}

/**
 * A fresh device with an empty database, signed in to the (seeded) account.
 * Unless `adopted` is false its database already belongs to the account, so
 * rows added to it sync without the adoption question.
 */
export async function openDevice(backend: TestBackend, email: string, name = email, adopted = true): Promise<Device> {
  const device = { name } as Device;
  device.fetch = async (input, init) => {
    const url = new URL(typeof input === 'string' ? input : input instanceof URL ? input.href : input.url);
    const path = url.pathname.replace(/^\/(rest|functions)\/v1\//, '');
    if (!url.pathname.startsWith('/auth/')) {
      device.requests.push(path);
      // Parsed only for a hook: the benchmarks send megabytes through here.
      if (device.beforeRequest) {
        const body = typeof init?.body === 'string' ? (JSON.parse(init.body) as unknown) : undefined;
        await device.beforeRequest(path, body);
      }
    }
    return fetch(input, init);
  };
  Object.assign(device, await accountSession(backend, device, email));
  device.env = {
    db: () => device.db,
    backend: () => device.client,
    userId: () => device.userId,
    async reloadStore() {
      device.reloads++;
    },
    googlePullIdle: async () => undefined,
    wipeGoogleCalendar: async () => undefined,
    async proveIdentity<T>(proof: IdentityProof, work: (client: SupabaseClient) => Promise<T>) {
      if (!('password' in proof)) throw new Error('these devices prove by password');
      const proven = createClient(backend.url, backend.publishableKey, { auth: noAuthStorage });
      const { error } = await proven.auth.signInWithPassword({
        email,
        password: proof.password,
        options: { captchaToken: await backend.captchaToken() },
      });
      if (error) throw new Error(error.message);
      return work(proven);
    },
  };
  await reinstallDevice(device, adopted);
  return device;
}

/**
 * The device signed in to an account on a client of its own, whose requests
 * the device records and hooks like its first one's. Assigning it to the
 * device (client and user id) signs the device in to that account.
 */
export async function accountSession(backend: TestBackend, device: Device, email: string): Promise<Pick<Device, 'client' | 'userId'>> {
  const client = createClient(backend.url, backend.publishableKey, { auth: noAuthStorage, global: { fetch: device.fetch } });
  return { client, userId: await signIn(backend, client, email) };
}

/**
 * Signs the device in to another (seeded) account, keeping its database and
 * engine, as a user switching accounts does.
 */
export async function switchAccount(backend: TestBackend, device: Device, email: string): Promise<void> {
  device.userId = await signIn(backend, device.client, email);
}

/** Requests whose path is the given one. */
export const requestsTo = (device: Device, path: string) => device.requests.filter((p) => p === path).length;

/** A task as the user's own new record: dirty, never synced. */
export const addTask = (d: Device, over: Parameters<typeof task>[0] = {}) =>
  d.db.insert(tasks).values({ ...task(over), deletedAt: null, syncedAt: null, dirty: true, userId: null }).run();
export const addHabit = (d: Device, over: Parameters<typeof habit>[0] = {}) =>
  d.db.insert(habits).values({ ...habit(over), deletedAt: null, syncedAt: null, dirty: true, userId: null }).run();
export const editTask = (d: Device, id: string, title: string, updatedAt: string) =>
  d.db.update(tasks).set({ title, updatedAt, dirty: true }).where(eq(tasks.id, id)).run();
export const readTask = (d: Device, id: string) => d.db.select().from(tasks).where(eq(tasks.id, id)).get();
export const readHabit = (d: Device, id: string) => d.db.select().from(habits).where(eq(habits.id, id)).get();
/** Every task the device holds, tombstones included: id to title. */
export const taskTitles = async (d: Device) =>
  Object.fromEntries((await d.db.select().from(tasks).all()).map((t) => [t.id, t.title]));
export const syncStatus = (d: Device) => d.engine.store.getState();

/** One sync, which must end in the given status. */
export async function syncTo(d: Device, expected: SyncStatus = 'idle') {
  await d.engine.syncNow();
  expect(syncStatus(d), d.name).toMatchObject({ status: expected });
}

/** Every row of the account in the cloud, read through a device's client or a client of its own. */
export async function cloudRows(through: Device | SupabaseClient): Promise<RemoteRow[]> {
  const client = 'engine' in through ? through.client : through;
  const { data, error } = await client.from('sync_rows').select('*').order('seq');
  if (error) throw new Error(error.message);
  return data as RemoteRow[];
}

/** A row's stored columns, without those that say when and whether this device synced it. */
export function storedRow(d: Device, table: string, id: string): Record<string, unknown> | undefined {
  const row = d.bridge.db!.prepare(`SELECT * FROM ${table} WHERE id = ?`).get(id) as Record<string, unknown> | undefined;
  if (!row) return undefined;
  const { synced_at: _at, dirty: _dirty, ...content } = row;
  return content;
}

/**
 * The stand-in for one test file: started once, emptied before each test.
 * `pair` seeds the account and opens its devices A and B.
 */
export function standIn(email: string) {
  let backend: TestBackend | null = null;
  beforeAll(async () => {
    backend = await startTestBackend();
    await cryptoReady();
  }, START_TIMEOUT_MS);
  afterAll(() => backend?.close());
  beforeEach(() => backend!.control('POST', '/reset'));
  const running = () => backend!;
  return {
    get backend() {
      return running();
    },
    async pair(): Promise<[Device, Device]> {
      await seedAccount(running(), email);
      return [await openDevice(running(), email, 'A'), await openDevice(running(), email, 'B')];
    },
  };
}
