// Starting throw-away stand-ins for tests and benchmarks.
import { randomBytes } from 'node:crypto';
import pg from 'pg';
import { DEFAULT_POLICY, type Config, type Policy } from './config.js';
import { startBackend, type RunningBackend } from './server.js';
import type { StorageConfig } from './storage.js';

export const TEST_PUBLISHABLE_KEY = 'sb_publishable_test_key';

/** Starting an embedded database takes seconds, more while other tests run beside it. */
export const START_TIMEOUT_MS = 60_000;

export interface TestBackend extends RunningBackend {
  publishableKey: string;
  /** A single-use captcha token. */
  captchaToken(): Promise<string>;
  /** Calls the control surface; the answer's JSON. */
  control<T = unknown>(method: string, path: string, body?: unknown): Promise<T>;
  /** The newest code mailed to an address. */
  lastCode(email: string): Promise<string>;
}

/**
 * The database tests run on: an in-memory embedded one, or with
 * VELMARIND_TEST_STORAGE=postgres a fresh database on the server at
 * VELMARIND_TEST_DATABASE_URL, dropped again on close.
 */
async function testStorage(): Promise<{ storage: StorageConfig; drop: () => Promise<void> }> {
  if (process.env.VELMARIND_TEST_STORAGE !== 'postgres') {
    return { storage: { kind: 'pglite', dataDir: null }, drop: async () => undefined };
  }
  const adminUrl = process.env.VELMARIND_TEST_DATABASE_URL;
  if (!adminUrl) throw new Error('VELMARIND_TEST_DATABASE_URL is not set');
  const name = `velmarind_test_${randomBytes(6).toString('hex')}`;
  const admin = new pg.Client({ connectionString: adminUrl });
  await admin.connect();
  await admin.query(`create database ${name}`);
  await admin.end();
  const url = new URL(adminUrl);
  url.pathname = `/${name}`;
  return {
    storage: { kind: 'postgres', url: url.toString() },
    drop: async () => {
      const client = new pg.Client({ connectionString: adminUrl });
      await client.connect();
      await client.query(`drop database if exists ${name} with (force)`);
      await client.end();
    },
  };
}

export async function startTestBackend(
  policy: Partial<Policy> = {},
  options: { control?: boolean; google?: Config['google'] } = {},
): Promise<TestBackend> {
  const { storage, drop } = await testStorage();
  const config: Config = {
    host: '127.0.0.1',
    port: 0,
    storage,
    jwtSecret: randomBytes(32).toString('hex'),
    publishableKeys: [TEST_PUBLISHABLE_KEY],
    allowedOrigins: ['kestrin://localhost'],
    control: options.control ?? true,
    policy: { ...DEFAULT_POLICY, ...policy },
    ...(options.google ? { google: options.google } : {}),
  };
  const backend = await startBackend(config);
  const control = async <T>(method: string, path: string, body?: unknown): Promise<T> => {
    const response = await fetch(`${backend.url}/_control${path}`, {
      method,
      headers: { 'Content-Type': 'application/json' },
      ...(body === undefined ? {} : { body: JSON.stringify(body) }),
    });
    if (!response.ok) throw new Error(`control ${method} ${path} answered ${response.status}`);
    return (await response.json()) as T;
  };
  return {
    ...backend,
    publishableKey: TEST_PUBLISHABLE_KEY,
    control,
    async captchaToken() {
      const response = await fetch(`${backend.url}/captcha/token`, { method: 'POST' });
      return ((await response.json()) as { token: string }).token;
    },
    async lastCode(email) {
      const mails = await control<{ code: string | null }[]>('GET', `/outbox?to=${encodeURIComponent(email)}`);
      const code = mails[0]?.code;
      if (!code) throw new Error(`no code was mailed to ${email}`);
      return code;
    },
    async close() {
      await backend.close();
      await drop();
    },
  };
}
