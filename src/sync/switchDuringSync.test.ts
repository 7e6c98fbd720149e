/**
 * A device whose signed-in account changes while a sync runs: every row must
 * end in the account it belongs to, and none may be marked sent unless it
 * reached that account.
 */
import { createClient } from '@supabase/supabase-js';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import {
  accountSession,
  addHabit,
  addTask,
  cloudRows,
  DEVICE_PASSWORD,
  openDevice,
  openLocalDb,
  readHabit,
  readTask,
  seedAccount,
  standIn,
  syncTo,
} from '../../tests/support/syncDevices';
import { getSupabase, provideCaptcha, useAuthStore } from '../auth';
import { resetSupabaseForTests } from '../auth/client';
import { resetAccountHooksForTests, setAccountHooks } from '../auth/hooks';
import { configureBackend } from '../auth/settings';
import { habits } from '../db';
import { createSyncEngine } from './engine';
import type { SyncEnv } from './env';
import * as state from './syncState';

vi.setConfig({ testTimeout: 60_000 });

const X = 'x@example.com';
const Y = 'y@example.com';
const cloud = standIn(X);
beforeEach(async () => {
  await seedAccount(cloud.backend, X);
  await seedAccount(cloud.backend, Y);
});

/** A client of its own signed in to the account, to look at its cloud copy. */
async function lookAt(email: string) {
  const client = createClient(cloud.backend.url, cloud.backend.publishableKey, {
    auth: { persistSession: false, autoRefreshToken: false, detectSessionInUrl: false },
  });
  const { error } = await client.auth.signInWithPassword({
    email,
    password: DEVICE_PASSWORD,
    options: { captchaToken: await cloud.backend.captchaToken() },
  });
  if (error) throw error;
  return client;
}

const idsIn = async (email: string) => (await cloudRows(await lookAt(email))).map((r) => `${r.table_name}/${r.id}`).sort();

describe('an account switch while a sync pushes', () => {
  it('stops the sync before the next batch, so no row reaches the other account and the rest wait for their own', async () => {
    const device = await openDevice(cloud.backend, X, 'device');
    const onY = await accountSession(cloud.backend, device, Y);
    await syncTo(device);
    await addTask(device, { id: 'task', title: 'X task' });
    await addHabit(device, { id: 'habit', title: 'X habit' });
    const xSession = { client: device.client, userId: device.userId };

    // While the task batch is on its way the device becomes signed in to Y.
    device.beforeRequest = (path) => {
      if (path !== 'rpc/push_sync_rows') return;
      device.beforeRequest = null;
      Object.assign(device, onY);
    };
    await device.engine.syncNow();

    expect(await idsIn(Y)).toEqual([]);
    expect(await readHabit(device, 'habit')).toMatchObject({ dirty: true, syncedAt: null });

    // Back on X, what was left goes where it belongs.
    Object.assign(device, xSession);
    await syncTo(device);
    expect(await idsIn(X)).toEqual(['habits/habit', 'tasks/task']);
    const second = await openDevice(cloud.backend, X, 'second');
    await syncTo(second);
    expect(await readHabit(second, 'habit')).toMatchObject({ title: 'X habit' });
    expect(await readTask(second, 'task')).toMatchObject({ title: 'X task' });
  });
});

describe('signing out and in while a sync pushes, through the app\'s account and its one backend client', () => {
  beforeEach(() => {
    configureBackend({ backendOrigin: cloud.backend.url, backendPublishableKey: cloud.backend.publishableKey, dohResolver: `${cloud.backend.url}/dns-query` });
    resetSupabaseForTests();
    resetAccountHooksForTests();
    provideCaptcha(() => cloud.backend.captchaToken());
    useAuthStore.setState({ user: null, status: 'unknown' });
  });

  it('waits for the running sync to stop before the session changes, so the other account gets nothing', async () => {
    await useAuthStore.getState().signIn(X, DEVICE_PASSWORD);
    const xId = useAuthStore.getState().user!.id;
    const { db } = await openLocalDb();
    const env: SyncEnv = {
      db: () => db,
      backend: getSupabase,
      userId: () => useAuthStore.getState().user?.id ?? null,
      reloadStore: async () => undefined,
      googlePullIdle: async () => undefined,
      wipeGoogleCalendar: async () => undefined,
      proveIdentity: () => Promise.reject(new Error('not used here')),
    };
    const engine = createSyncEngine(env);
    setAccountHooks({
      withSyncPaused: engine.withSyncPaused,
      stopSync: engine.stopSync,
      async forgetCachedKey() {
        await state.setCachedDek(db, null);
        await state.setCachedGeneration(db, null);
      },
    });
    await state.setSyncUserId(db, xId);
    await engine.syncNow();
    expect(engine.store.getState().status).toBe('idle');
    const device = { db } as Parameters<typeof addTask>[0];
    await addTask(device, { id: 'task', title: 'X task' });
    await addHabit(device, { id: 'habit', title: 'X habit' });

    // The user signs out and, as soon as the form shows, into Y, while the task batch is on its way.
    const original = globalThis.fetch;
    let switching: Promise<void> | null = null;
    globalThis.fetch = async (input, init) => {
      const url = typeof input === 'string' ? input : input instanceof URL ? input.href : input.url;
      if (!switching && url.endsWith('/rpc/push_sync_rows')) {
        switching = (async () => {
          const out = useAuthStore.getState().signOut();
          await vi.waitFor(() => expect(useAuthStore.getState().status).toBe('signed-out'));
          await useAuthStore.getState().signIn(Y, DEVICE_PASSWORD);
          await out;
        })();
        await Promise.race([switching, new Promise((resolve) => setTimeout(resolve, 1_000))]);
      }
      return original(input, init);
    };
    try {
      await engine.syncNow();
      await switching;
    } finally {
      globalThis.fetch = original;
    }

    expect(useAuthStore.getState().user?.email).toBe(Y);
    expect(await idsIn(Y)).toEqual([]);
    expect(await idsIn(X)).toEqual(['tasks/task']);
    expect(await db.select().from(habits).all()).toMatchObject([{ id: 'habit', dirty: true }]);
  });
});
