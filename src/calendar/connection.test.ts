import { beforeEach, describe, expect, it, vi } from 'vitest';
import { browserlessLoopback, calendarDevice, fault, GOOGLE_CLIENT_ID, googleWorldForFile, type GoogleWorld } from '../../tests/support/googleCalendar';
import { openDevice, type Device } from '../../tests/support/syncDevices';
import { googleCalendarState, googleLinks } from '../db';
import { deleteCalendarInGoogle } from './calendarDelete';
import { block } from '../testing/records';
import { API_TIMEOUT_MS } from './api';
import { isAccessTokenExpired } from './connection';
import { GoogleAuthExpiredError } from './errors';
import { getGoogleLink, writeGoogleLink } from './linkState';

const EMAIL = 'cal@example.com';
const worldOfFile = googleWorldForFile(EMAIL);
let world: GoogleWorld;
beforeEach(() => {
  world = worldOfFile();
  world.google.state.faults = [];
  world.google.state.consent = 'allow';
});

async function connected() {
  const device: Device = await openDevice(world.backend, EMAIL);
  const cal = calendarDevice(world, device);
  const email = await cal.connection.connectGoogleCalendar();
  return { device, cal, email };
}

const tokenRequests = () => world.google.state.requests.filter((r) => r.path === '/token');

describe('connecting', () => {
  it('runs consent with PKCE, exchanges through the function and stores the link for sync', async () => {
    const { device, cal, email } = await connected();
    expect(email).toBe(world.google.state.email);
    const consent = new URL((cal.env.loopback as unknown as { opened: string[] }).opened[0]!);
    expect(Object.fromEntries(consent.searchParams)).toMatchObject({
      client_id: GOOGLE_CLIENT_ID,
      response_type: 'code',
      code_challenge_method: 'S256',
      access_type: 'offline',
      prompt: 'consent',
    });
    expect(consent.searchParams.get('scope')!.split(' ')).toContain('https://www.googleapis.com/auth/calendar.events');
    const [row] = await device.db.select().from(googleLinks).all();
    expect(row).toMatchObject({ id: 'google', googleEmail: email, client: 'desktop', dirty: true, deletedAt: null });
    expect(cal.env.syncs).toBe(1);
    expect(await cal.connection.getGoogleCalendarStatus()).toEqual({ kind: 'connected', email, expired: false });
    // The token from the exchange is used as it is: no refresh call.
    const before = tokenRequests().length;
    expect(await cal.connection.getValidGoogleAccessToken()).toMatch(/^ya29\./);
    expect(tokenRequests().length).toBe(before);
  });

  it('reports consent refused as the error Google sent', async () => {
    world.google.state.consent = 'deny';
    const device = await openDevice(world.backend, EMAIL);
    const cal = calendarDevice(world, device);
    await expect(cal.connection.connectGoogleCalendar()).rejects.toThrow('access_denied');
    expect(await getGoogleLink(device.db)).toBeNull();
  });

  it('fails with the function\'s answer when Google refuses the code, storing nothing', async () => {
    const device = await openDevice(world.backend, EMAIL);
    const loopback = browserlessLoopback();
    // The browser comes back with a code Google never issued.
    const handlerOf = loopback.onAddress;
    loopback.onAddress = (h) => handlerOf((address) => h(address.replace(/code=[^&]+/, 'code=4%2F0Aforged')));
    const cal = calendarDevice(world, device, { loopback });
    await expect(cal.connection.connectGoogleCalendar()).rejects.toThrow('google-calendar exchange answered 400 invalid_grant');
    expect(await getGoogleLink(device.db)).toBeNull();
  });

  it('keeps codes, verifiers and tokens out of both request logs', async () => {
    world.google.state.requests = [];
    await connected();
    const googleLog = JSON.stringify(world.google.state.requests);
    const backendLog = JSON.stringify(await world.backend.control('GET', '/requests'));
    for (const log of [googleLog, backendLog]) {
      expect(log).not.toMatch(/ya29\.|1\/\/0g|4\/0A/);
    }
    expect(googleLog).toContain('"code_verifier":"[redacted]"');
    expect(backendLog).toContain('"codeVerifier":"[redacted]"');
  });
});

describe('access token', () => {
  it('shares one refresh among concurrent callers', async () => {
    const { device } = await connected();
    // A second device of the account knows the link but holds no token.
    const other = calendarDevice(world, device);
    const before = tokenRequests().length;
    const tokens = await Promise.all([1, 2, 3].map(() => other.connection.getValidGoogleAccessToken()));
    expect(new Set(tokens).size).toBe(1);
    expect(tokenRequests().length).toBe(before + 1);
  });

  it.each([
    [59_000, true],
    [61_000, false],
  ])('a token expiring in %i ms counts as expired: %s', (inMs, expired) => {
    const now = Date.now();
    expect(isAccessTokenExpired({ expiresAt: new Date(now + inMs).toISOString() }, now)).toBe(expired);
  });

  it('gives up a refresh the backend never answers after the API time-out, failing every caller and push waiting on it', async () => {
    const { device } = await connected();
    let hanging = true;
    const refreshes: string[] = [];
    const fetcher: typeof fetch = (input, init) => {
      if (!String(input).endsWith('/functions/v1/google-calendar')) return fetch(input, init);
      refreshes.push(hanging ? 'hung' : 'answered');
      return hanging ? new Promise<Response>(() => undefined) : fetch(input, init);
    };
    // A device of the account that holds no token yet.
    const other = calendarDevice(world, device, { fetch: fetcher });
    const errors = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] });
    try {
      const moved = block({ calendarId: 'cal-any', start: '2025-03-10T12:00:00.000Z', end: '2025-03-10T13:00:00.000Z' });
      const waiting = Promise.allSettled([
        other.connection.getValidGoogleAccessToken(),
        other.sync.pullGoogleCalendarEvents(),
        other.sync.pushBlockToGoogle(moved, vi.fn()),
        other.sync.pushBlockToGoogle({ ...moved, title: 'Moved again' }, vi.fn()),
      ]);
      while (refreshes.length === 0) await new Promise((r) => setImmediate(r));
      await vi.advanceTimersByTimeAsync(API_TIMEOUT_MS - 1);
      let settled = false;
      void waiting.then(() => (settled = true));
      await new Promise((r) => setImmediate(r));
      expect(settled).toBe(false);
      await vi.advanceTimersByTimeAsync(1);
      const [token, pull, ...pushes] = await waiting;
      expect([token!.status, pull!.status, ...pushes.map((p) => p.status)]).toEqual(['rejected', 'rejected', 'fulfilled', 'fulfilled']);
      expect((token as PromiseRejectedResult).reason).toEqual(new Error('google-calendar refresh got no answer'));
      expect(refreshes).toEqual(['hung']);
    } finally {
      vi.useRealTimers();
      errors.mockRestore();
    }
    // The next caller asks again.
    hanging = false;
    expect(await other.connection.getValidGoogleAccessToken()).toMatch(/^ya29\./);
    expect(refreshes).toEqual(['hung', 'answered']);
  });

  it('marks the link expired when Google refuses the grant, until a new connection', async () => {
    const { device } = await connected();
    const fresh = calendarDevice(world, device);
    world.google.state.grants.forEach((g) => (g.revoked = true));
    await expect(fresh.connection.getValidGoogleAccessToken()).rejects.toBeInstanceOf(GoogleAuthExpiredError);
    await expect(fresh.connection.getValidGoogleAccessToken()).rejects.toBeInstanceOf(GoogleAuthExpiredError);
    expect(await fresh.connection.getGoogleCalendarStatus()).toMatchObject({ kind: 'connected', expired: true });
    // Connecting again (on any device) gives the link a new version, which ends the expiry.
    await new Promise((r) => setTimeout(r, 5));
    await calendarDevice(world, device).connection.connectGoogleCalendar();
    expect(await fresh.connection.getGoogleCalendarStatus()).toMatchObject({ kind: 'connected', expired: false });
    expect(await fresh.connection.getValidGoogleAccessToken()).toMatch(/^ya29\./);
  });
});

describe('disconnecting', () => {
  it('returns within the cap when the revoke endpoint hangs, with local state already cleared', async () => {
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] });
    try {
      const { device, cal } = await connected();
      fault(world, { path: '/revoke', delayMs: 60_000 });
      let done = false;
      const disconnecting = cal.connection.disconnectGoogleCalendar().then(() => (done = true));
      await vi.advanceTimersByTimeAsync(2_900);
      expect(done).toBe(false);
      const [row] = await device.db.select().from(googleLinks).all();
      expect(row!.deletedAt).not.toBeNull();
      expect(row!.refreshToken).toBe('');
      expect(await device.db.select().from(googleCalendarState).all()).toEqual([]);
      await vi.advanceTimersByTimeAsync(200);
      await disconnecting;
      expect(done).toBe(true);
      expect(await cal.connection.getGoogleCalendarStatus()).toEqual({ kind: 'notConnected' });
    } finally {
      vi.useRealTimers();
    }
  });

  it('revokes the refresh token at Google', async () => {
    const { cal } = await connected();
    const grantsBefore = [...world.google.state.grants.values()].filter((g) => !g.revoked).length;
    await cal.connection.disconnectGoogleCalendar();
    expect([...world.google.state.grants.values()].filter((g) => !g.revoked).length).toBe(grantsBefore - 1);
  });
});

describe('deleting a calendar in Google', () => {
  it.each([
    ['the primary calendar', { primary: true }, [], 'primary'],
    ['a calendar owned by someone else', { ownerEmail: 'boss@example.com' }, [], 'notOwner'],
    ['a calendar whose owner differs only in letter case', { ownerCase: true }, [], null],
    // Google's four reasons for a limit on use; any other 403 on the delete is a want of rights.
    ...(['rateLimitExceeded', 'userRateLimitExceeded', 'dailyLimitExceeded', 'quotaExceeded'] as const).map(
      (reason) => [`a delete refused with 403 ${reason}`, {}, [{ method: 'DELETE', status: 403, reason, times: 1 }], 'rateLimited'] as const,
    ),
    ['a delete refused with 403 forbidden', {}, [{ method: 'DELETE', status: 403, reason: 'forbidden', times: 1 }], 'notOwner'],
    ['a rate-limited lookup', {}, [{ method: 'GET', status: 429, times: 1 }], 'rateLimited'],
    ['a 503 then a lookup that finds it', {}, [{ method: 'DELETE', status: 503, times: 1 }], 'unknown'],
    ['a 503 then a lookup that finds nothing', {}, [{ method: 'DELETE', status: 503, times: 1 }, { method: 'GET', status: 404, after: true }], null],
  ] as const)('%s', async (_name, setup, faults, expected) => {
    const { cal } = await connected();
    const state = world.google.state;
    const owner = 'ownerCase' in setup ? state.email.toUpperCase() : 'ownerEmail' in setup ? setup.ownerEmail : undefined;
    const id = 'primary' in setup ? state.email : state.addCalendar({ summary: 'Work', ...(owner ? { ownerEmail: owner } : {}) }).id;
    const path = `/calendar/v3/users/me/calendarList/${encodeURIComponent(id)}`;
    const calPath = `/calendar/v3/calendars/${encodeURIComponent(id)}`;
    for (const f of faults) {
      if ('after' in f) continue;
      fault(world, { ...f, path: f.method === 'GET' ? path : calPath });
    }
    const after = faults.find((f) => 'after' in f);
    if (after) {
      // The lookup after the failed delete: the first GET passes, the second answers 404.
      const api = cal.api;
      const realDelete = api.deleteGoogleCalendar;
      api.deleteGoogleCalendar = async (token, calendarId) => {
        try {
          await realDelete(token, calendarId);
        } finally {
          fault(world, { method: 'GET', path, status: 404, reason: 'notFound', times: 1 });
        }
      };
    }
    const deletes = () => state.requests.filter((r) => r.method === 'DELETE' && r.path === calPath).length;
    expect(await deleteCalendarInGoogle(cal.connection, cal.api, id)).toBe(expected);
    // Refused before any delete is sent, unless Google itself refused it.
    if (faults.length === 0 && (expected === 'primary' || expected === 'notOwner')) expect(deletes()).toBe(0);
  });
});

describe('legacy tokens and clean-ups', () => {
  const legacy = (over: Record<string, unknown> = {}) =>
    JSON.stringify({ email: 'old@example.com', refreshToken: 'legacy-refresh', native: false, grantExpired: false, ...over });

  it.each([
    ['before the first sync they wait', false, {}, { kind: 'reconnectAfterUpdate', email: 'old@example.com' }],
    ['after it they become the link', true, {}, { kind: 'connected', email: 'old@example.com', expired: false }],
    ['a mobile sign-in never moves', true, { native: true }, { kind: 'reconnectAfterUpdate', email: 'old@example.com' }],
    ['an expired grant never moves', true, { grantExpired: true }, { kind: 'reconnectAfterUpdate', email: 'old@example.com' }],
  ])('legacy tokens: %s', async (_name, synced, over, status) => {
    const device = await openDevice(world.backend, EMAIL);
    await device.db.insert(googleCalendarState).values({ key: 'tokens', value: legacy(over) }).run();
    const cal = calendarDevice(world, device, { firstSyncDone: async () => synced });
    expect(await cal.connection.getGoogleCalendarStatus()).toEqual(status);
  });

  it('drops legacy tokens once a link from another device is known', async () => {
    const device = await openDevice(world.backend, EMAIL);
    await writeGoogleLink(device.db, 'new@example.com', 'desktop', 'shared-refresh');
    await device.db.insert(googleCalendarState).values({ key: 'tokens', value: legacy() }).run();
    const cal = calendarDevice(world, device);
    expect(await cal.connection.getGoogleCalendarStatus()).toEqual({ kind: 'connected', email: 'new@example.com', expired: false });
    expect(await device.db.select().from(googleCalendarState).all()).toEqual([]);
  });

  it.each([
    ['wiping deletes link rows outright', 'wipe', 0],
    ['disconnecting leaves a tombstone to sync', 'disconnect', 1],
  ] as const)('%s', async (_name, how, rows) => {
    const { device, cal } = await connected();
    if (how === 'wipe') await cal.connection.wipeGoogleCalendarState();
    else await cal.connection.disconnectGoogleCalendar();
    const left = await device.db.select().from(googleLinks).all();
    expect(left).toHaveLength(rows);
    expect(left.every((r) => r.deletedAt !== null && r.refreshToken === '')).toBe(true);
  });

  it('keeps legacy tokens on sign-out and forgets everything else', async () => {
    const { device, cal } = await connected();
    await device.db.insert(googleCalendarState).values([{ key: 'tokens', value: legacy() }, { key: 'pull_cursor:x', value: '{}' }]).run();
    await cal.connection.forgetGoogleCalendarOnSignOut();
    expect((await device.db.select().from(googleCalendarState).all()).map((r) => r.key)).toEqual(['tokens']);
  });
});
