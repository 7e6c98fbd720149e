/**
 * Simulated devices for sync tests and benchmarks: each has its own local
 * database behind the test bridge and its own signed-in backend client, all
 * talking to one backend stand-in.
 */
import { createClient, type SupabaseClient } from '@supabase/supabase-js';
import type { TestBackend } from '../../backend/src/testing';
import type { IdentityProof } from '../../src/auth';
import { databaseOver, type Db } from '../../src/db';
import type { SendCommand } from '../../src/db/driver';
import { createSyncEngine, type SyncEngine } from '../../src/sync/engine';
import type { SyncEnv } from '../../src/sync/env';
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
  const watched: typeof fetch = async (input, init) => {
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
  device.client = createClient(backend.url, backend.publishableKey, { auth: noAuthStorage, global: { fetch: watched } });
  device.userId = await signIn(backend, device.client, email);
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
 * Signs the device in to another (seeded) account, keeping its database and
 * engine, as a user switching accounts does.
 */
export async function switchAccount(backend: TestBackend, device: Device, email: string): Promise<void> {
  device.userId = await signIn(backend, device.client, email);
}

/** Requests whose path is the given one. */
export const requestsTo = (device: Device, path: string) => device.requests.filter((p) => p === path).length;
