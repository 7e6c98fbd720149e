import { beforeEach, describe, expect, it } from 'vitest';
import type { TestBackend } from '../src/testing.js';
import { anonClient, hex, pushRow, signedIn, withTestBackend } from './clients.js';

let backend: TestBackend;
withTestBackend((b) => (backend = b));

const T = (n: number) => new Date(Date.UTC(2025, 0, 1, 0, 0, n)).toISOString();

describe('access rules', () => {
  it('shows each account only its own rows, key wrap and generation', async () => {
    const a = await signedIn(backend, 'a@example.com');
    const b = await signedIn(backend, 'b@example.com');
    for (const who of [a, b]) {
      const key = await who.client.rpc('random_server_key').single<{ key_id: string }>();
      expect(key.error).toBeNull();
      expect((await who.client.rpc('provision_server_wrap', { p_wrapped_dek: '\\x' + hex(72), p_key_id: key.data!.key_id })).error).toBeNull();
      expect((await who.client.rpc('push_sync_rows', { p_rows: [pushRow(`${who.userId}-t`, T(1))], p_generation: 1 })).error).toBeNull();
    }
    for (const table of ['sync_rows', 'dek_wraps', 'dek_generation']) {
      const all = await a.client.from(table).select('user_id');
      expect(all.error).toBeNull();
      expect(all.data!.map((r) => r.user_id)).toEqual([a.userId]);
      const theirs = await a.client.from(table).select('*').eq('user_id', b.userId);
      expect(theirs.data).toEqual([]);
    }
  });

  it('refuses anonymous reads and procedure calls', async () => {
    const anon = anonClient(backend);
    for (const table of ['sync_rows', 'dek_wraps', 'dek_generation', 'ai_reports']) {
      const { error, status } = await anon.from(table).select('*');
      expect(error?.code).toBe('42501');
      expect(status).toBe(401);
    }
    const push = await anon.rpc('push_sync_rows', { p_rows: [], p_generation: 1 });
    expect(push.status).toBe(401);
  });

  it('refuses direct writes to the synced rows: every write goes through push_sync_rows', async () => {
    const a = await signedIn(backend, 'a@example.com');
    const { error, status } = await a.client
      .from('sync_rows')
      .insert({ user_id: a.userId, table_name: 'tasks', id: 'x', updated_at: T(1), ciphertext: '\\x00' });
    expect(error?.code).toBe('42501');
    expect(status).toBe(403);
  });

  it('stores a pushed row under the caller even when the push names another account', async () => {
    const a = await signedIn(backend, 'a@example.com');
    const b = await signedIn(backend, 'b@example.com');
    const row = { ...pushRow('x', T(1)), user_id: b.userId };
    expect((await a.client.rpc('push_sync_rows', { p_rows: [row], p_generation: 1 })).error).toBeNull();
    expect((await b.client.from('sync_rows').select('id')).data).toEqual([]);
    expect((await a.client.from('sync_rows').select('id,user_id')).data).toEqual([{ id: 'x', user_id: a.userId }]);
  });

  it('takes agent answer reports from anyone but shows them to no one', async () => {
    const report = { reason: 'wrong', comment: null, prompt: 'p', answer: 'a', model: 'm', app_version: '0.1.6' };
    expect((await anonClient(backend).from('ai_reports').insert(report)).status).toBe(201);
    const a = await signedIn(backend, 'a@example.com');
    expect((await a.client.from('ai_reports').insert(report)).status).toBe(201);
    expect((await a.client.from('ai_reports').select('*')).status).toBe(403);
    const forged = await a.client.from('ai_reports').insert({ ...report, user_id: crypto.randomUUID() });
    expect(forged.error?.code).toBe('42501');
    const bad = await a.client.from('ai_reports').insert({ ...report, reason: 'boring' });
    expect(bad.error?.code).toBe('23514');
  });
});

describe('reading rows', () => {
  let client: Awaited<ReturnType<typeof signedIn>>['client'];
  beforeEach(async () => {
    ({ client } = await signedIn(backend, 'reader@example.com'));
    const rows = [
      pushRow('t1', T(1), 'tasks'),
      { ...pushRow('t2', T(2), 'tasks'), deleted_at: T(2) },
      pushRow('g1', T(3), 'goals'),
      pushRow('p1', T(4), 'profile'),
    ];
    for (const row of rows) await client.rpc('push_sync_rows', { p_rows: [row], p_generation: 1 });
  });

  it('pages by seq with gt, order, limit and offset', async () => {
    const page = await client.from('sync_rows').select('*').gt('seq', 1).order('seq', { ascending: true }).limit(2);
    expect(page.data!.map((r) => r.id)).toEqual(['t2', 'g1']);
    expect(page.data![0].ciphertext).toBe('\\x' + hex(16));
    const offset = await client.from('sync_rows').select('id').order('seq', { ascending: false }).range(1, 2);
    expect(offset.data!.map((r) => r.id)).toEqual(['g1', 't2']);
  });

  it('filters with in, eq and is, and counts without rows', async () => {
    const bySeq = await client.from('sync_rows').select('id').in('seq', [1, 3, 99]).order('seq');
    expect(bySeq.data!.map((r) => r.id)).toEqual(['t1', 'g1']);
    const count = await client
      .from('sync_rows')
      .select('*', { count: 'exact', head: true })
      .is('deleted_at', null)
      .in('table_name', ['tasks', 'goals']);
    expect(count.error).toBeNull();
    expect(count.count).toBe(2);
    expect(count.data).toBeNull();
    const one = await client.from('sync_rows').select('table_name').eq('id', 'p1');
    expect(one.data).toEqual([{ table_name: 'profile' }]);
  });

  it('takes filter values as plain values, quotes and SQL included', async () => {
    const odd = `x'); delete from public.sync_rows; --`;
    expect((await client.rpc('push_sync_rows', { p_rows: [pushRow(odd, T(5), 'tasks')], p_generation: 1 })).error).toBeNull();
    expect((await client.from('sync_rows').select('id').eq('id', odd)).data).toEqual([{ id: odd }]);
    expect((await client.from('sync_rows').select('id').in('id', [odd, 'say "hi", then']).order('seq')).data).toEqual([{ id: odd }]);
    expect((await client.from('sync_rows').select('id').eq('table_name', `tasks' or '1'='1`)).data).toEqual([]);
    const all = await client.from('sync_rows').select('*', { count: 'exact', head: true });
    expect(all.count).toBe(5);
  });

  it('answers a single-object read with the row, or 406 for none or several', async () => {
    expect((await client.from('sync_rows').select('id').eq('id', 'g1').single()).data).toEqual({ id: 'g1' });
    const none = await client.from('sync_rows').select('id').eq('id', 'nope').single();
    expect(none).toMatchObject({ status: 406, error: { code: 'PGRST116' } });
    const many = await client.from('sync_rows').select('id').single();
    expect(many.status).toBe(406);
    expect((await client.from('dek_generation').select('generation').maybeSingle()).data).toBeNull();
  });

  it('answers at most a thousand rows a read, as the service does, and counts them all', async () => {
    const rows = Array.from({ length: 1_000 }, (_, i) => pushRow(`many-${i}`, T(10), 'ledger'));
    for (let i = 0; i < rows.length; i += 200) {
      expect((await client.rpc('push_sync_rows', { p_rows: rows.slice(i, i + 200), p_generation: 1 })).error).toBeNull();
    }
    const read = await client.from('sync_rows').select('id', { count: 'exact' }).order('seq').limit(5_000);
    expect(read.data).toHaveLength(1_000);
    expect(read.count).toBe(1_004);
    const rest = await client.from('sync_rows').select('id').order('seq').range(1_000, 1_100);
    expect(rest.data!.map((r) => r.id)).toEqual(['many-996', 'many-997', 'many-998', 'many-999']);
  });

  it('refuses an address longer than the gateway takes, as the service does', async () => {
    const ids = (n: number) => Array.from({ length: n }, (_, i) => `00000000-0000-4000-8000-${String(i).padStart(12, '0')}`);
    const fits = await client.from('sync_rows').select('id').in('id', ids(150));
    expect(fits.error).toBeNull();
    const tooLong = await client.from('sync_rows').select('id').in('id', ids(300));
    expect(tooLong.status).toBe(414);
    expect(tooLong.error?.message).toContain('URI too long');
  });

  it.each([
    ['an unknown table', (c: typeof client) => c.from('nothing').select('*'), 404, 'PGRST205'],
    ['an unknown column', (c: typeof client) => c.from('sync_rows').select('nope'), 400, '42703'],
    ['a malformed value', (c: typeof client) => c.from('sync_rows').select('*').gt('seq', 'abc'), 400, '22P02'],
    ['an unknown procedure', (c: typeof client) => c.rpc('drop_everything'), 404, 'PGRST202'],
    ['wrong procedure arguments', (c: typeof client) => c.rpc('push_sync_rows', { rows: [] }), 404, 'PGRST202'],
  ])('refuses %s', async (_, query, status, code) => {
    const result = await query(client);
    expect(result.status).toBe(status);
    expect(result.error?.code).toBe(code);
  });
});
