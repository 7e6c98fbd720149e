import type { SupabaseClient } from '@supabase/supabase-js';
import { describe, expect, it } from 'vitest';
import type { TestBackend } from '../src/testing.js';
import { hex, pushRow, signedIn, withTestBackend } from './clients.js';

let backend: TestBackend;
withTestBackend((b) => (backend = b));

const T = (n: number) => new Date(Date.UTC(2025, 0, 1, 0, 0, n)).toISOString();
const WRAP = '\\x' + hex(72, 'cd');
const PARAMS = { m: 19456, t: 2, p: 1 };

type Echo = { out_table_name: string; out_id: string; out_updated_at: string };

async function push(client: SupabaseClient, rows: unknown[], generation = 1) {
  const result = await client.rpc('push_sync_rows', { p_rows: rows, p_generation: generation });
  return { ...result, data: result.data as Echo[] | null };
}

async function serverWrap(client: SupabaseClient) {
  const key = await client.rpc('random_server_key').single<{ server_key: string; key_id: string }>();
  expect(key.data?.server_key).toMatch(/^\\x[0-9a-f]{64}$/);
  return client.rpc('provision_server_wrap', { p_wrapped_dek: WRAP, p_key_id: key.data!.key_id });
}

async function rows(client: SupabaseClient) {
  const { data } = await client.from('sync_rows').select('*').order('seq');
  return data as { seq: number; id: string; updated_at: string; ciphertext: string; deleted_at: string | null }[];
}

/** Stages every stored row re-encrypted (here: a new fill) and commits the rotation. */
async function rotate(client: SupabaseClient, generation: number, stage = true) {
  expect((await client.rpc('begin_dek_rotation')).error).toBeNull();
  if (stage) {
    const staged = (await rows(client)).map((r) => ({
      table_name: 'tasks',
      id: r.id,
      updated_at: r.updated_at,
      ciphertext_hex: hex(16, 'ee'),
    }));
    expect((await client.rpc('stage_rotated_rows', { p_rows: staged })).error).toBeNull();
  }
  return commitRotation(client, generation);
}

function commitRotation(client: SupabaseClient, generation: number) {
  return client.rpc('rotate_dek_to_passphrase', {
    p_wrapped_dek: WRAP,
    p_salt: '\\x' + hex(16, '01'),
    p_argon2_params: PARAMS,
    p_norm: 'NFKC',
    p_generation: generation,
  });
}

describe('push_sync_rows', () => {
  it('echoes accepted rows and gives every stored write a higher seq', async () => {
    const { client } = await signedIn(backend, 'p@example.com');
    const first = await push(client, [pushRow('a', T(1)), pushRow('b', T(1))]);
    expect(first.data!.map((r) => r.out_id).sort()).toEqual(['a', 'b']);
    expect(new Date(first.data![0]!.out_updated_at).toISOString()).toBe(T(1));
    const before = await rows(client);
    await push(client, [pushRow('a', T(2))]);
    const after = await rows(client);
    expect(after.at(-1)).toMatchObject({ id: 'a' });
    expect(after.at(-1)!.seq).toBeGreaterThan(Math.max(...before.map((r) => r.seq)));
  });

  it.each([
    ['an older copy is refused and not echoed', T(1), false],
    ['an equal update time replaces the copy', T(5), true],
    ['a newer copy replaces it', T(9), true],
  ])('%s', async (_, time, accepted) => {
    const { client } = await signedIn(backend, 'p@example.com');
    await push(client, [pushRow('a', T(5), 'tasks', hex(16, '11'))]);
    const result = await push(client, [pushRow('a', time, 'tasks', hex(16, '22'))]);
    expect(result.data!.length).toBe(accepted ? 1 : 0);
    expect((await rows(client))[0]!.ciphertext).toBe('\\x' + hex(16, accepted ? '22' : '11'));
  });

  it.each([
    ['a generation behind', 1, 2],
    ['a generation ahead', 3, 2],
  ])('refuses a push %s with "stale dek generation"', async (_, sent, current) => {
    const { client } = await signedIn(backend, 'p@example.com');
    await client.rpc('reset_cloud_data');
    expect((await client.from('dek_generation').select('generation').single()).data).toEqual({ generation: current });
    const { error, status } = await push(client, [pushRow('a', T(1))], sent);
    expect(status).toBe(400);
    expect(error?.message).toContain('stale dek generation');
  });

  it.each([
    ['rows', { maxRows: 2, maxBytes: 1_000_000 }, [pushRow('a', T(1)), pushRow('b', T(1)), pushRow('c', T(1))]],
    ['bytes', { maxRows: 100, maxBytes: 40 }, [pushRow('a', T(1), 'tasks', hex(30)), pushRow('b', T(1), 'tasks', hex(30))]],
  ])('refuses a push over the %s limit with "sync_limit:" and stores none of it', async (code, limit, batch) => {
    const { client } = await signedIn(backend, 'q@example.com');
    await backend.control('POST', '/seed', { limits: [{ email: 'q@example.com', ...limit }] });
    const { error } = await push(client, batch);
    expect(error?.message).toBe(`sync_limit: ${code}`);
    expect(await rows(client)).toEqual([]);
  });

  it('counts the byte limit in bytes of ciphertext, not in hex characters', async () => {
    const { client } = await signedIn(backend, 'q@example.com');
    await backend.control('POST', '/seed', { limits: [{ email: 'q@example.com', maxRows: 100, maxBytes: 40 }] });
    // 30 bytes, written as 60 hex characters.
    expect((await push(client, [pushRow('a', T(1), 'tasks', hex(30))])).error).toBeNull();
    expect((await push(client, [pushRow('b', T(1), 'tasks', hex(30))])).error?.message).toBe('sync_limit: bytes');
  });

  // A row's ciphertext may take 1 MiB; its hex form is twice as long.
  it.each([
    ['exactly 1 MiB', 1_048_576, null],
    ['one byte over 1 MiB', 1_048_577, 'sync_limit: row_size'],
  ])('a ciphertext of %s (%i bytes) gets the refusal %j', async (_, bytes, refusal) => {
    const { client } = await signedIn(backend, 'big@example.com');
    const { error } = await push(client, [pushRow('big', T(1), 'tasks', hex(bytes, '5a'))]);
    expect(error?.message ?? null).toBe(refusal);
    expect((await rows(client)).length).toBe(refusal ? 0 : 1);
  }, 60_000);

  it('lets an account at its row limit keep replacing its rows', async () => {
    const { client } = await signedIn(backend, 'q@example.com');
    await backend.control('POST', '/seed', { limits: [{ email: 'q@example.com', maxRows: 1, maxBytes: 1_000_000 }] });
    expect((await push(client, [pushRow('a', T(1))])).error).toBeNull();
    expect((await push(client, [pushRow('a', T(2))])).error).toBeNull();
    expect((await push(client, [pushRow('b', T(2))])).error?.message).toBe('sync_limit: rows');
  });

  it.each([
    ['more than 200 rows', Array.from({ length: 201 }, (_, i) => pushRow(`r${i}`, T(1)))],
    ['a ciphertext that is not hex', [pushRow('a', T(1), 'tasks', 'zz')]],
    ['a table name with capitals', [pushRow('a', T(1), 'Tasks')]],
    ['a row without an update time', [{ ...pushRow('a', T(1)), updated_at: null }]],
  ])('refuses %s with a 400', async (_, batch) => {
    const { client } = await signedIn(backend, 'p@example.com');
    const { status } = await push(client, batch);
    expect(status).toBe(400);
  });
});

describe('data key wraps', () => {
  it('refuses a second wrap for an account, so racing devices share one key', async () => {
    const { client } = await signedIn(backend, 'w@example.com');
    expect((await serverWrap(client)).error).toBeNull();
    const second = await serverWrap(client);
    expect(second.error?.message).toContain('already has a data key');
    expect(await backend.control('GET', '/account?email=w@example.com')).toMatchObject({ wraps: 1, generation: 1 });
  });

  it("refuses another account's server key and a key used once already", async () => {
    const a = await signedIn(backend, 'a@example.com');
    const b = await signedIn(backend, 'b@example.com');
    const key = await a.client.rpc('random_server_key').single<{ key_id: string }>();
    const stolen = await b.client.rpc('provision_server_wrap', { p_wrapped_dek: WRAP, p_key_id: key.data!.key_id });
    expect(stolen.error?.message).toBe('dek_wrap: unknown server key');
    await a.client.rpc('provision_server_wrap', { p_wrapped_dek: WRAP, p_key_id: key.data!.key_id });
    await a.client.rpc('reset_cloud_data');
    const reused = await a.client.rpc('provision_server_wrap', { p_wrapped_dek: WRAP, p_key_id: key.data!.key_id });
    expect(reused.error?.message).toBe('dek_wrap: unknown server key');
  });

  it('a second server key leaves the first usable until it expires', async () => {
    const { client } = await signedIn(backend, 'k@example.com');
    const first = await client.rpc('random_server_key').single<{ key_id: string }>();
    const second = await client.rpc('random_server_key').single<{ key_id: string }>();
    expect(second.data!.key_id).not.toBe(first.data!.key_id);
    expect((await client.rpc('provision_server_wrap', { p_wrapped_dek: WRAP, p_key_id: first.data!.key_id })).error).toBeNull();
  });

  it("two accounts rotating at once each keep their own staged rows", async () => {
    const accounts = [await signedIn(backend, 'r1@example.com'), await signedIn(backend, 'r2@example.com')];
    const fills = ['e1', 'e2'];
    const ids = Array.from({ length: 20 }, (_, i) => `row-${i}`);
    for (const [i, { client }] of accounts.entries()) {
      await serverWrap(client);
      await push(client, ids.map((id) => pushRow(id, T(1))));
      expect((await client.rpc('begin_dek_rotation')).error).toBeNull();
      const staged = (await rows(client)).map((r) => ({ table_name: 'tasks', id: r.id, updated_at: r.updated_at, ciphertext_hex: hex(16, fills[i]) }));
      expect((await client.rpc('stage_rotated_rows', { p_rows: staged })).error).toBeNull();
    }
    // The later stager commits first, while the other's rows with the same ids are still staged.
    for (const { client } of [...accounts].reverse()) expect((await commitRotation(client, 1)).error).toBeNull();
    for (const [i, { client }] of accounts.entries()) {
      expect(new Set((await rows(client)).map((r) => r.ciphertext))).toEqual(new Set(['\\x' + hex(16, fills[i])]));
    }
  }, 30_000);

  it('rotates to a passphrase wrap: staged rows replace the stored ones and the generation moves on', async () => {
    const { client } = await signedIn(backend, 'r@example.com');
    await serverWrap(client);
    await push(client, [pushRow('a', T(1)), pushRow('b', T(2))]);
    const result = await rotate(client, 1);
    expect(result.error).toBeNull();
    expect(result.data).toBe(2);
    expect((await rows(client)).map((r) => r.ciphertext)).toEqual(['\\x' + hex(16, 'ee'), '\\x' + hex(16, 'ee')]);
    const wrap = await client.from('dek_wraps').select('*').single();
    expect(wrap.data).toMatchObject({ method: 'passphrase', server_key: null, argon2_params: PARAMS, norm: 'NFKC', kdf: 'argon2id' });
    expect((await push(client, [pushRow('c', T(3))], 1)).error?.message).toContain('stale dek generation');
    expect((await push(client, [pushRow('c', T(3))], 2)).error).toBeNull();
    // A second rotation from the new generation finds the passphrase already on.
    expect((await rotate(client, 2)).error?.message).toBe('dek_rotation: extra privacy is already on');
  });

  it.each([
    ['a row pushed during the rotation', 'push'],
    ['a stored row that was not staged', 'unstaged'],
  ])('refuses the rotation with "dek_rotation: stale rows" after %s', async (_, kind) => {
    const { client } = await signedIn(backend, 'r@example.com');
    const other = await signedIn(backend, 'r2@example.com');
    await serverWrap(client);
    await push(client, [pushRow('a', T(1))]);
    expect((await client.rpc('begin_dek_rotation')).error).toBeNull();
    const staged = [{ table_name: 'tasks', id: 'a', updated_at: (await rows(client))[0]!.updated_at, ciphertext_hex: hex(16, 'ee') }];
    await client.rpc('stage_rotated_rows', { p_rows: kind === 'unstaged' ? [] : staged });
    // Another account's activity is no reason to refuse.
    await push(other.client, [pushRow('x', T(9))]);
    if (kind === 'push') await push(client, [pushRow('a', T(2))]);
    const result = await client.rpc('rotate_dek_to_passphrase', {
      p_wrapped_dek: WRAP,
      p_salt: '\\x' + hex(16, '01'),
      p_argon2_params: PARAMS,
      p_norm: 'NFKC',
      p_generation: 1,
    });
    expect(result.error?.message).toBe('dek_rotation: stale rows');
    expect(await backend.control('GET', '/account?email=r@example.com')).toMatchObject({ wrapMethod: 'server', generation: 1 });
    // A fresh attempt that stages what is stored now succeeds.
    expect((await rotate(client, 1)).data).toBe(2);
  });

  it.each([
    ['memory below the floor', { m: 16384, t: 2, p: 1 }, 'NFKC'],
    ['a fractional pass count', { m: 19456, t: 2.5, p: 1 }, 'NFKC'],
    ['a lower-case form', PARAMS, 'nfkc'],
  ])('refuses a passphrase wrap with %s', async (_, params, norm) => {
    const { client } = await signedIn(backend, 'r@example.com');
    await serverWrap(client);
    await client.rpc('begin_dek_rotation');
    const result = await client.rpc('rotate_dek_to_passphrase', {
      p_wrapped_dek: WRAP,
      p_salt: '\\x' + hex(16, '01'),
      p_argon2_params: params,
      p_norm: norm,
      p_generation: 1,
    });
    expect(result.status).toBe(400);
    expect(await backend.control('GET', '/account?email=r@example.com')).toMatchObject({ wrapMethod: 'server' });
  });

  it('switches a passphrase wrap back to a server wrap without changing the generation', async () => {
    const { client } = await signedIn(backend, 's@example.com');
    await serverWrap(client);
    const early = await client.rpc('switch_to_server', { p_wrapped_dek: WRAP, p_key_id: crypto.randomUUID() });
    expect(early.error?.message).toBe('dek_wrap: extra privacy is not on');
    await rotate(client, 1);
    const key = await client.rpc('random_server_key').single<{ server_key: string; key_id: string }>();
    expect((await client.rpc('switch_to_server', { p_wrapped_dek: WRAP, p_key_id: key.data!.key_id })).error).toBeNull();
    const wrap = await client.from('dek_wraps').select('method,server_key,salt').single();
    expect(wrap.data).toEqual({ method: 'server', server_key: key.data!.server_key, salt: null });
    expect((await client.from('dek_generation').select('generation').single()).data).toEqual({ generation: 2 });
  });
});

describe('reset and deletion', () => {
  it('reset empties the cloud copy, drops the wrap and moves the generation on, so an old-key device is refused', async () => {
    const { client } = await signedIn(backend, 'x@example.com');
    const device2 = await signedIn(backend, 'x@example.com');
    await serverWrap(client);
    await push(client, [pushRow('a', T(1))]);
    expect((await client.rpc('reset_cloud_data')).error).toBeNull();
    expect(await backend.control('GET', '/account?email=x@example.com')).toMatchObject({ syncRows: 0, wraps: 0, generation: 2 });
    const stale = await push(device2.client, [pushRow('b', T(2))], 1);
    expect(stale.error?.message).toContain('stale dek generation');
    // The next device provisions a new wrap and pushes under the new generation.
    expect((await serverWrap(device2.client)).error).toBeNull();
    expect((await push(device2.client, [pushRow('b', T(2))], 2)).error).toBeNull();
    await client.rpc('reset_cloud_data');
    expect(await backend.control('GET', '/account?email=x@example.com')).toMatchObject({ generation: 3 });
  });

  it('reset gives the account its whole row and byte allowance again', async () => {
    const { client } = await signedIn(backend, 'full@example.com');
    await backend.control('POST', '/seed', { limits: [{ email: 'full@example.com', maxRows: 1, maxBytes: 40 }] });
    expect((await push(client, [pushRow('a', T(1), 'tasks', hex(30))])).error).toBeNull();
    expect((await client.rpc('reset_cloud_data')).error).toBeNull();
    expect((await push(client, [pushRow('b', T(2), 'tasks', hex(30))], 2)).error).toBeNull();
  });

  it("deletion removes the account with its rows, wrap and sessions, and nobody else's", async () => {
    const gone = await signedIn(backend, 'gone@example.com');
    const stays = await signedIn(backend, 'stays@example.com');
    for (const who of [gone, stays]) {
      await serverWrap(who.client);
      await push(who.client, [pushRow('a', T(1))]);
    }
    expect((await gone.client.rpc('delete_my_account')).error).toBeNull();
    expect(await backend.control('GET', '/account?email=gone@example.com')).toEqual({ exists: false });
    expect(await backend.control('GET', '/account?email=stays@example.com')).toMatchObject({ syncRows: 1, wraps: 1 });
    const again = await gone.client.auth.getUser();
    expect(again.error).not.toBeNull();
  });
});
