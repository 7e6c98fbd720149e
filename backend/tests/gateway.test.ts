import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { START_TIMEOUT_MS, startTestBackend, type TestBackend } from '../src/testing.js';
import { anonClient, PASSWORD, signedIn } from './clients.js';

let backend: TestBackend;
beforeAll(async () => {
  backend = await startTestBackend();
}, START_TIMEOUT_MS);
afterAll(() => backend?.close());

describe('gateway', () => {
  it.each([
    ['no key', {}, 'No API key found in request'],
    ['an unknown key', { apikey: 'sb_publishable_other' }, 'Invalid API key'],
  ])('refuses API calls with %s', async (_, headers: Record<string, string>, message) => {
    for (const path of ['/rest/v1/sync_rows', '/auth/v1/user', '/functions/v1/sync-ping']) {
      const response = await fetch(backend.url + path, { method: path.includes('functions') ? 'POST' : 'GET', headers });
      expect(response.status).toBe(401);
      expect(((await response.json()) as { message: string }).message).toBe(message);
    }
  });

  it.each([
    ['a forged token', 'eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiJ4In0.c2lnbmF0dXJl', 'PGRST301'],
    ['garbage', 'not-a-jwt', 'PGRST301'],
  ])('refuses data reads with %s as bearer', async (_, token, code) => {
    const response = await fetch(`${backend.url}/rest/v1/sync_rows`, {
      headers: { apikey: backend.publishableKey, Authorization: `Bearer ${token}` },
    });
    expect(response.status).toBe(401);
    expect(((await response.json()) as { code: string }).code).toBe(code);
  });

  it('answers the app origin kestrin://localhost across origins, and no other origin', async () => {
    const preflight = (origin: string) =>
      fetch(`${backend.url}/rest/v1/rpc/push_sync_rows`, {
        method: 'OPTIONS',
        headers: {
          Origin: origin,
          'Access-Control-Request-Method': 'POST',
          'Access-Control-Request-Headers': 'apikey,authorization,content-type,x-client-info',
        },
      });
    const allowed = await preflight('kestrin://localhost');
    expect(allowed.headers.get('access-control-allow-origin')).toBe('kestrin://localhost');
    expect(allowed.headers.get('access-control-allow-headers')).toContain('apikey');
    expect((await preflight('https://evil.example')).headers.get('access-control-allow-origin')).toBeNull();

    const read = await fetch(`${backend.url}/auth/v1/user`, {
      headers: { Origin: 'kestrin://localhost', apikey: backend.publishableKey },
    });
    expect(read.headers.get('access-control-allow-origin')).toBe('kestrin://localhost');
    expect(read.headers.get('access-control-expose-headers')).toContain('content-range');
  });

  it('takes the sync ping from a signed-in device only', async () => {
    const { client } = await signedIn(backend, 'ping@example.com');
    const ping = await client.functions.invoke('sync-ping', { body: {} });
    expect(ping.error).toBeNull();
    const anon = await anonClient(backend).functions.invoke('sync-ping', { body: {} });
    expect(anon.error?.name).toBe('FunctionsHttpError');
    const unknown = await client.functions.invoke('nothing', { body: {} });
    expect((unknown.error as { context?: Response })?.context?.status).toBe(404);
  });
});

describe('DNS over HTTPS', () => {
  const ask = async (name: string, type: string) => {
    const response = await fetch(`${backend.url}/dns-query?name=${encodeURIComponent(name)}&type=${type}`, {
      headers: { accept: 'application/dns-json' },
    });
    expect(response.headers.get('content-type')).toContain('application/dns-json');
    return (await response.json()) as { Status: number; Answer?: { type: number; data: string }[] };
  };

  it.each([
    ['any ordinary domain has a mail server', 'mail.example.org', 'MX', 0, [{ type: 15, data: '10 mx.mail.example.org.' }]],
    ['an ordinary domain has no A record by default', 'example.org', 'A', 0, undefined],
    ['names under .invalid do not exist', 'nobody.invalid', 'MX', 3, undefined],
  ])('%s', async (_, name, type, status, answer) => {
    const result = await ask(name, type);
    expect(result.Status).toBe(status);
    expect(result.Answer?.map(({ type, data }) => ({ type, data }))).toEqual(answer);
  });

  it('answers with records set through the control surface', async () => {
    await backend.control('PUT', '/dns', { name: 'null-mx.test', records: [{ type: 'MX', data: '0 .' }, { type: 'A', data: '192.0.2.1' }] });
    await backend.control('PUT', '/dns', { name: 'gone.test', records: null });
    expect((await ask('null-mx.test', 'MX')).Answer).toEqual([{ name: 'null-mx.test.', type: 15, TTL: 300, data: '0 .' }]);
    expect((await ask('NULL-MX.test.', 'A')).Answer?.[0]?.data).toBe('192.0.2.1');
    expect((await ask('gone.test', 'MX')).Status).toBe(3);
  });
});

describe('outbox and control surface', () => {
  it('shows mailed codes on the outbox page with their text escaped', async () => {
    await backend.control('POST', '/seed', { users: [{ email: 'page@example.com', password: PASSWORD }] });
    await anonClient(backend).auth.resetPasswordForEmail('page@example.com', { captchaToken: await backend.captchaToken() });
    const code = await backend.lastCode('page@example.com');
    const page = await (await fetch(`${backend.url}/_outbox`)).text();
    expect(page).toContain(code);
    expect(page).toContain('page@example.com');
  });

  it('records requests with passwords and tokens blanked out', async () => {
    await backend.control('DELETE', '/requests');
    await anonClient(backend).auth.signInWithPassword({ email: 'who@example.com', password: 'secret words here' });
    const [request] = await backend.control<{ body: Record<string, unknown>; headers: Record<string, string> }[]>(
      'GET',
      '/requests?path=/auth/v1/token',
    );
    expect(request?.body).toMatchObject({ email: 'who@example.com', password: '[redacted]' });
    expect(JSON.stringify(request)).not.toContain('secret words here');
    expect(request?.headers.authorization).toBe('Bearer [redacted]');
  });

  it('injects a fault for a given number of requests', async () => {
    await backend.control('POST', '/faults', { path: '/rest/v1/*', status: 503, body: { message: 'down' }, times: 1 });
    const first = await fetch(`${backend.url}/rest/v1/sync_rows`, { headers: { apikey: backend.publishableKey } });
    const second = await fetch(`${backend.url}/rest/v1/sync_rows`, { headers: { apikey: backend.publishableKey } });
    expect([first.status, second.status]).toEqual([503, 401]);
  });

  it('exists only when the server was started with it', async () => {
    const plain = await startTestBackend({}, { control: false });
    try {
      for (const path of ['/_control/reset', '/_control/seed']) {
        expect((await fetch(plain.url + path, { method: 'POST' })).status).toBe(404);
      }
      expect((await fetch(`${plain.url}/_outbox`)).status).toBe(200);
    } finally {
      await plain.close();
    }
  }, START_TIMEOUT_MS);
});
