/**
 * The Google stand-in beside a backend stand-in whose "google-calendar"
 * function talks to it, and calendar connections for simulated devices.
 */
import { randomBytes } from 'node:crypto';
import { afterAll, beforeAll } from 'vitest';
import { startGoogleStandIn, type GoogleFault, type RunningGoogleStandIn } from '../../backend/src/google/standIn';
import { START_TIMEOUT_MS, startTestBackend, type TestBackend } from '../../backend/src/testing';
import type { LoopbackHost } from '../../src/auth/loopback';
import { createCalendarApi } from '../../src/calendar/api';
import { createGoogleConnection, type GoogleEnv } from '../../src/calendar/connection';
import { scheduleBlockLabels } from '../../src/calendar/blockLabels';
import { createGoogleSync, type GoogleSyncEnv } from '../../src/calendar/sync';
import { getNotificationPrefs } from '../../src/platform/devicePrefs';
import { cryptoReady } from '../../src/sync/crypto';
import { seedAccount, type Device } from './syncDevices';

export const GOOGLE_CLIENT_ID = 'test-desktop-client.apps.googleusercontent.test';

export interface GoogleWorld {
  google: RunningGoogleStandIn;
  backend: TestBackend;
  close(): Promise<void>;
}

export async function startGoogleWorld(): Promise<GoogleWorld> {
  const secret = randomBytes(16).toString('hex');
  const google = await startGoogleStandIn({ clients: [{ id: GOOGLE_CLIENT_ID, secret }], control: true });
  const backend = await startTestBackend({}, { google: { tokenOrigin: google.url, clients: { desktop: { id: GOOGLE_CLIENT_ID, secret } } } });
  return {
    google,
    backend,
    async close() {
      await backend.close();
      await google.close();
    },
  };
}

/**
 * One Google world for the test file, with the account seeded, closed after
 * its last test; the getter hands it to the tests once it runs.
 */
export function googleWorldForFile(email: string): () => GoogleWorld {
  let world: GoogleWorld | undefined;
  beforeAll(async () => {
    world = await startGoogleWorld();
    await seedAccount(world.backend, email);
    await cryptoReady();
  }, START_TIMEOUT_MS * 2);
  afterAll(() => world?.close());
  return () => world!;
}

/**
 * A loopback host whose "browser" follows the consent page's redirect
 * itself and hands the address to the listener, as the host would.
 */
export function browserlessLoopback(): LoopbackHost & { opened: string[] } {
  let handler: ((address: string) => void) | null = null;
  const opened: string[] = [];
  return {
    opened,
    start: async () => 40_000 + Math.floor(Math.random() * 1000),
    cancel: async () => undefined,
    onAddress: async (h) => {
      handler = h;
      return () => {
        handler = null;
      };
    },
    async openUrl(url) {
      opened.push(url);
      const response = await fetch(url, { redirect: 'manual' });
      const location = response.headers.get('location');
      if (location) handler?.(location);
    },
  };
}

export function googleEnvFor(world: GoogleWorld, device: Device, over: Partial<GoogleEnv> = {}): GoogleEnv & { syncs: number } {
  const env = {
    syncs: 0,
    db: () => device.db,
    clientId: GOOGLE_CLIENT_ID,
    accountsOrigin: world.google.url,
    tokenOrigin: world.google.url,
    apiOrigin: world.google.url,
    backendOrigin: world.backend.url,
    publishableKey: world.backend.publishableKey,
    sessionToken: async () => (await device.client.auth.getSession()).data.session?.access_token ?? null,
    firstSyncDone: async () => true,
    async syncNow() {
      env.syncs += 1;
    },
    loopback: browserlessLoopback(),
    fetch: (...args: Parameters<typeof fetch>) => fetch(...args),
    ...over,
  };
  return env;
}

export function calendarDevice(world: GoogleWorld, device: Device, over: Partial<GoogleEnv> = {}, syncOver: Partial<GoogleSyncEnv> = {}) {
  const env = googleEnvFor(world, device, over);
  const connection = createGoogleConnection(env);
  const api = createCalendarApi(world.google.url);
  const sync = createGoogleSync({
    db: () => device.db,
    connection,
    api,
    blockLabels: scheduleBlockLabels,
    notificationPrefs: getNotificationPrefs,
    flush: async () => undefined,
    ...syncOver,
  });
  return { env, connection, api, sync };
}

export const fault = (world: GoogleWorld, f: GoogleFault) => world.google.state.faults.push(f);
