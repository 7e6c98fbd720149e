import { createClient, type SupabaseClient } from '@supabase/supabase-js';
import { afterAll, beforeAll, beforeEach } from 'vitest';
import { START_TIMEOUT_MS, startTestBackend, type TestBackend } from '../src/testing.js';

// supabase-js builds a realtime client eagerly; Node 20 has no WebSocket and
// these tests never open one.
if (!('WebSocket' in globalThis)) {
  (globalThis as Record<string, unknown>).WebSocket = class {};
}

export const PASSWORD = 'correct horse battery';

export function anonClient(backend: TestBackend): SupabaseClient {
  return createClient(backend.url, backend.publishableKey, {
    auth: { persistSession: false, autoRefreshToken: false, detectSessionInUrl: false },
  });
}

/** A seeded account, signed in on a client of its own. */
export async function signedIn(backend: TestBackend, email: string) {
  await backend.control('POST', '/seed', { users: [{ email, password: PASSWORD }] });
  const client = anonClient(backend);
  const { data, error } = await client.auth.signInWithPassword({
    email,
    password: PASSWORD,
    options: { captchaToken: await backend.captchaToken() },
  });
  if (error) throw error;
  return { client, userId: data.user!.id, session: data.session! };
}

export const hex = (bytes: number, fill = 'ab') => fill.repeat(bytes);

export function pushRow(id: string, updatedAt: string, table = 'tasks', ciphertextHex = hex(16)) {
  return { table_name: table, id, updated_at: updatedAt, deleted_at: null, ciphertext_hex: ciphertextHex };
}

/** One stand-in for the test file, emptied before each test. */
export function withTestBackend(use: (backend: TestBackend) => void): void {
  let backend: TestBackend | undefined;
  beforeAll(async () => {
    backend = await startTestBackend();
    use(backend);
  }, START_TIMEOUT_MS);
  afterAll(() => backend?.close());
  beforeEach(() => backend!.control('POST', '/reset'));
}
