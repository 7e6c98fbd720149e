// The Google stand-in driven by Google's own Node client library: if the
// library reads its answers and errors, the stand-in speaks the real API.
import { auth, calendar } from '@googleapis/calendar';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { startGoogleStandIn, type RunningGoogleStandIn } from '../src/google/standIn';

const CLIENT = { id: 'library-client.apps.googleusercontent.test', secret: 'library-secret' };
const REDIRECT = 'http://127.0.0.1:45678';

let google: RunningGoogleStandIn;
beforeAll(async () => {
  google = await startGoogleStandIn({ clients: [CLIENT], control: true, timeZone: 'Europe/Berlin' });
});
afterAll(() => google?.close());

function oauthClient() {
  return new auth.OAuth2({
    clientId: CLIENT.id,
    clientSecret: CLIENT.secret,
    redirectUri: REDIRECT,
    endpoints: {
      oauth2AuthBaseUrl: `${google.url}/o/oauth2/v2/auth`,
      oauth2TokenUrl: `${google.url}/token`,
      oauth2RevokeUrl: `${google.url}/revoke`,
    },
  });
}

/** Consent given: the code Google redirects with, and the verifier that redeems it. */
async function consented(client: ReturnType<typeof oauthClient>) {
  const { codeVerifier, codeChallenge } = await client.generateCodeVerifierAsync();
  const url = client.generateAuthUrl({
    access_type: 'offline',
    prompt: 'consent',
    scope: ['openid', 'email', 'https://www.googleapis.com/auth/calendar.events', 'https://www.googleapis.com/auth/calendar.calendars'],
    state: 'st-1',
    code_challenge_method: 'S256' as never,
    code_challenge: codeChallenge,
  });
  const consent = await fetch(url, { redirect: 'manual' });
  const back = new URL(consent.headers.get('location')!);
  expect(back.searchParams.get('state')).toBe('st-1');
  return { code: back.searchParams.get('code')!, codeVerifier };
}

async function signedIn() {
  const client = oauthClient();
  const { code, codeVerifier } = await consented(client);
  const { tokens } = await client.getToken({ code, codeVerifier, redirect_uri: REDIRECT });
  client.setCredentials(tokens);
  return { client, tokens, api: calendar({ version: 'v3', auth: client, rootUrl: `${google.url}/`, retry: false }) };
}

const statusOf = async (work: Promise<unknown>) => {
  try {
    await work;
    return null;
  } catch (error) {
    const e = error as { status?: number; response?: { data?: { error?: { errors?: { reason?: string }[] } } } };
    return { status: e.status, reason: e.response?.data?.error?.errors?.[0]?.reason };
  }
};

describe('the Google stand-in through the official client library', () => {
  it('grants offline access with PKCE and refreshes, until the grant is revoked', async () => {
    const { client, tokens } = await signedIn();
    expect(tokens.refresh_token).toBeTruthy();
    const fresh = oauthClient();
    fresh.setCredentials({ refresh_token: tokens.refresh_token });
    expect((await fresh.getAccessToken()).token).toMatch(/^ya29\./);
    await client.revokeToken(tokens.refresh_token!);
    const again = oauthClient();
    again.setCredentials({ refresh_token: tokens.refresh_token });
    await expect(again.getAccessToken()).rejects.toThrow(/invalid_grant/);
    const log = JSON.stringify(google.state.requests);
    expect(log).not.toContain(tokens.refresh_token!);
    expect(log).not.toContain(tokens.access_token!);
  });

  it('redeems an authorisation code once: a second exchange is refused as invalid_grant', async () => {
    const client = oauthClient();
    const { code, codeVerifier } = await consented(client);
    expect((await client.getToken({ code, codeVerifier, redirect_uri: REDIRECT })).tokens.refresh_token).toBeTruthy();
    const again = await fetch(`${google.url}/token`, {
      method: 'POST',
      headers: { 'Content-Type': 'application/x-www-form-urlencoded' },
      body: new URLSearchParams({ grant_type: 'authorization_code', code, code_verifier: codeVerifier, redirect_uri: REDIRECT, client_id: CLIENT.id, client_secret: CLIENT.secret }),
    });
    expect(again.status).toBe(400);
    expect(await again.json()).toMatchObject({ error: 'invalid_grant' });
  });

  it('lists, syncs incrementally and reports deletions as cancelled events', async () => {
    const { api } = await signedIn();
    const created = await api.calendars.insert({ requestBody: { summary: 'Library' } });
    const calendarId = created.data.id!;
    const entry = await api.calendarList.get({ calendarId });
    expect(entry.data).toMatchObject({ accessRole: 'owner', summary: 'Library' });

    const a = await api.events.insert({
      calendarId,
      requestBody: { summary: 'A', start: { dateTime: '2030-05-01T10:00:00Z' }, end: { dateTime: '2030-05-01T11:00:00Z' } },
    });
    const first = await api.events.list({ calendarId, singleEvents: false, maxResults: 250 });
    expect(first.data.items!.map((e) => e.summary)).toEqual(['A']);
    const syncToken = first.data.nextSyncToken!;

    await api.events.patch({ calendarId, eventId: a.data.id!, requestBody: { summary: 'A2' } });
    const b = await api.events.insert({
      calendarId,
      requestBody: { summary: 'B', start: { date: '2030-05-02' }, end: { date: '2030-05-03' } },
    });
    await api.events.delete({ calendarId, eventId: b.data.id! });
    const changes = await api.events.list({ calendarId, syncToken });
    expect(changes.data.items!.map((e) => [e.id, e.status, e.summary])).toEqual([
      [a.data.id, 'confirmed', 'A2'],
      [b.data.id, 'cancelled', undefined],
    ]);

    expect(await statusOf(api.events.insert({ calendarId, requestBody: { summary: 'no end', start: { date: '2030-01-01' } } }))).toEqual({
      status: 400,
      reason: 'required',
    });
    expect(await statusOf(api.events.get({ calendarId, eventId: 'nosuchevent' }))).toEqual({ status: 404, reason: 'notFound' });
  });

  it('expands RRULE, RDATE and EXDATE into instances and keeps cancelled instances in a plain listing', async () => {
    const { api } = await signedIn();
    const calendarId = (await api.calendars.insert({ requestBody: { summary: 'Series' } })).data.id!;
    const master = await api.events.insert({
      calendarId,
      requestBody: {
        summary: 'Weekly',
        start: { dateTime: '2030-03-25T09:00:00+01:00', timeZone: 'Europe/Berlin' },
        end: { dateTime: '2030-03-25T10:00:00+01:00', timeZone: 'Europe/Berlin' },
        recurrence: ['RRULE:FREQ=WEEKLY;COUNT=4', 'EXDATE;TZID=Europe/Berlin:20300401T090000', 'RDATE;TZID=Europe/Berlin:20300403T090000'],
      },
    });
    const instances = (await api.events.instances({ calendarId, eventId: master.data.id! })).data.items!;
    // Nine o'clock Berlin time on both sides of the change to summer time.
    expect(instances.map((i) => i.start!.dateTime)).toEqual([
      '2030-03-25T08:00:00Z',
      '2030-04-03T07:00:00Z',
      '2030-04-08T07:00:00Z',
      '2030-04-15T07:00:00Z',
    ]);
    expect(instances[0]!.recurringEventId).toBe(master.data.id);

    await api.events.delete({ calendarId, eventId: instances[1]!.id! });
    const plain = (await api.events.list({ calendarId, singleEvents: false })).data.items!;
    expect(plain.map((e) => [e.id, e.status])).toEqual([
      [master.data.id, 'confirmed'],
      [instances[1]!.id, 'cancelled'],
    ]);
    expect(plain[1]!.originalStartTime).toMatchObject({ dateTime: '2030-04-03T07:00:00Z' });
    const single = (await api.events.list({ calendarId, singleEvents: true, timeMin: '2030-03-01T00:00:00Z', timeMax: '2030-05-01T00:00:00Z' })).data.items!;
    expect(single).toHaveLength(3);
  });

  it.each([
    ['a refused sync token', { path: '/calendar/v3/calendars/*', status: 410, reason: 'fullSyncRequired' }, 410, 'fullSyncRequired'],
    ['a user rate limit', { path: '/calendar/v3/calendars/*', status: 403, reason: 'userRateLimitExceeded' }, 403, 'userRateLimitExceeded'],
    ['too many requests', { path: '/calendar/v3/calendars/*', status: 429 }, 429, 'rateLimitExceeded'],
    ['an unavailable backend', { path: '/calendar/v3/calendars/*', status: 503 }, 503, 'backendError'],
  ] as const)('injects %s as Google words it', async (_name, injected, status, reason) => {
    const { api } = await signedIn();
    google.state.faults.push({ ...injected, times: 1 });
    expect(await statusOf(api.events.list({ calendarId: 'primary' }))).toEqual({ status, reason });
    expect(await statusOf(api.events.list({ calendarId: 'primary' }))).toBeNull();
  });

  it('answers a sync token made stale with 410 until a full listing', async () => {
    const { api } = await signedIn();
    const token = (await api.events.list({ calendarId: 'primary' })).data.nextSyncToken!;
    await fetch(`${google.url}/_control/google/sync-tokens/expire`, { method: 'POST' });
    expect(await statusOf(api.events.list({ calendarId: 'primary', syncToken: token }))).toEqual({ status: 410, reason: 'fullSyncRequired' });
    const fresh = (await api.events.list({ calendarId: 'primary' })).data.nextSyncToken!;
    expect(await statusOf(api.events.list({ calendarId: 'primary', syncToken: fresh }))).toBeNull();
  });

  describe('refuses what Google refuses', () => {
    const timed = { start: { dateTime: '2030-06-01T10:00:00Z' }, end: { dateTime: '2030-06-01T11:00:00Z' } };

    it.each(['reader', 'freeBusyReader'])('a %s may read events but not change or delete them', async (accessRole) => {
      const { api } = await signedIn();
      const state = google.state;
      const cal = state.addCalendar({ summary: `Shared ${accessRole}`, accessRole, ownerEmail: 'someone.else@example.com' });
      const event = state.insert(cal, { summary: 'Holiday', ...timed });
      const eventId = event.id as string;
      expect((await api.events.list({ calendarId: cal.id })).data.items!.map((e) => e.id)).toEqual([eventId]);
      const refused = { status: 403, reason: 'requiredAccessLevel' };
      expect(await statusOf(api.events.insert({ calendarId: cal.id, requestBody: { summary: 'Mine', ...timed } }))).toEqual(refused);
      expect(await statusOf(api.events.patch({ calendarId: cal.id, eventId, requestBody: { summary: 'Renamed' } }))).toEqual(refused);
      expect(await statusOf(api.events.update({ calendarId: cal.id, eventId, requestBody: { summary: 'Renamed', ...timed } }))).toEqual(refused);
      expect(await statusOf(api.events.delete({ calendarId: cal.id, eventId }))).toEqual(refused);
      expect(cal.events.get(eventId)!.resource).toMatchObject({ summary: 'Holiday', status: 'confirmed' });
    });

    it('refuses an event that ends when it starts, or before, on insert and when a patch makes it so', async () => {
      const { api } = await signedIn();
      const calendarId = (await api.calendars.insert({ requestBody: { summary: 'Empty' } })).data.id!;
      const empty = { status: 400, reason: 'timeRangeEmpty' };
      const at = { dateTime: '2030-06-01T10:00:00Z' };
      expect(await statusOf(api.events.insert({ calendarId, requestBody: { summary: 'Point', start: at, end: at } }))).toEqual(empty);
      expect(await statusOf(api.events.insert({ calendarId, requestBody: { start: { date: '2030-06-02' }, end: { date: '2030-06-02' } } }))).toEqual(empty);
      expect(await statusOf(api.events.insert({ calendarId, requestBody: { start: timed.end, end: timed.start } }))).toEqual(empty);
      const eventId = (await api.events.insert({ calendarId, requestBody: { summary: 'Hour', ...timed } })).data.id!;
      expect(await statusOf(api.events.patch({ calendarId, eventId, requestBody: { end: timed.start } }))).toEqual(empty);
      const answer = await fetch(`${google.url}/calendar/v3/calendars/${encodeURIComponent(calendarId)}/events`, {
        method: 'POST',
        headers: { Authorization: `Bearer ${(await signedIn()).tokens.access_token}`, 'Content-Type': 'application/json' },
        body: JSON.stringify({ start: at, end: at }),
      });
      expect((await answer.json()).error).toMatchObject({ code: 400, message: 'The specified time range is empty.' });
      expect((await api.events.get({ calendarId, eventId })).data).toMatchObject({ summary: 'Hour', ...timed });
    });

    it('takes an event id the client chose in base32hex, 5 to 1024 long, once per calendar, even after its event was deleted', async () => {
      const { api } = await signedIn();
      const calendarId = (await api.calendars.insert({ requestBody: { summary: 'Ids' } })).data.id!;
      const other = (await api.calendars.insert({ requestBody: { summary: 'Other ids' } })).data.id!;
      const insert = (id: string, calendar = calendarId) => api.events.insert({ calendarId: calendar, requestBody: { id, summary: id.slice(0, 8), ...timed } });
      const invalid = { status: 400, reason: 'invalid' };
      for (const id of ['abc4', 'abcdW', 'abc-de', 'abc_de', 'wxyz0', 'a'.repeat(1025), ' abcde']) {
        expect(await statusOf(insert(id)), id).toEqual(invalid);
      }
      for (const id of ['0v9a5', 'v'.repeat(1024)]) expect((await insert(id)).data.id).toBe(id);

      const duplicate = { status: 409, reason: 'duplicate' };
      expect(await statusOf(insert('0v9a5'))).toEqual(duplicate);
      // Unique per calendar only.
      expect((await insert('0v9a5', other)).data.id).toBe('0v9a5');
      // A deleted event keeps its id: it still reads as cancelled, and the id cannot be taken again.
      await api.events.delete({ calendarId, eventId: '0v9a5' });
      expect((await api.events.get({ calendarId, eventId: '0v9a5' })).data.status).toBe('cancelled');
      expect(await statusOf(insert('0v9a5'))).toEqual(duplicate);
    });

    it('refuses a start or end holding both a date and a time, also when a patch leaves both behind', async () => {
      const { api } = await signedIn();
      const calendarId = (await api.calendars.insert({ requestBody: { summary: 'Times' } })).data.id!;
      const both = { date: '2030-06-01', dateTime: '2030-06-01T10:00:00Z' };
      expect(await statusOf(api.events.insert({ calendarId, requestBody: { start: both, end: { dateTime: '2030-06-01T11:00:00Z' } } }))).toMatchObject({ status: 400 });
      expect(await statusOf(api.events.insert({ calendarId, requestBody: { start: { date: '2030-06-01' }, end: { date: '2030-06-02', dateTime: '2030-06-02T00:00:00Z' } } }))).toMatchObject({ status: 400 });

      const allDay = await api.events.insert({
        calendarId,
        requestBody: { summary: 'Trip', start: { date: '2030-06-01', dateTime: null }, end: { date: '2030-06-02', dateTime: null } },
      });
      // Null means "not set" and is not kept.
      expect(allDay.data.start).toEqual({ date: '2030-06-01' });
      const eventId = allDay.data.id!;
      // A patch merges into the stored start, so the date stays unless the patch clears it.
      expect(await statusOf(api.events.patch({ calendarId, eventId, requestBody: timed }))).toMatchObject({ status: 400 });
      const timedNow = await api.events.patch({
        calendarId,
        eventId,
        requestBody: { start: { ...timed.start, date: null }, end: { ...timed.end, date: null } },
      });
      expect(timedNow.data.start).toEqual({ dateTime: '2030-06-01T10:00:00Z' });
      const back = await api.events.patch({
        calendarId,
        eventId,
        requestBody: { start: { date: '2030-06-03', dateTime: null }, end: { date: '2030-06-04', dateTime: null } },
      });
      expect(back.data.start).toEqual({ date: '2030-06-03' });
    });

    it('gives every change a new etag and refuses a write whose If-Match names an older one', async () => {
      const { api } = await signedIn();
      const calendarId = (await api.calendars.insert({ requestBody: { summary: 'Etags' } })).data.id!;
      const created = await api.events.insert({ calendarId, requestBody: { summary: 'v1', ...timed } });
      const eventId = created.data.id!;
      const first = created.data.etag!;
      expect(first).toMatch(/^"\d+"$/);
      expect((await api.events.get({ calendarId, eventId })).data.etag).toBe(first);
      const patched = await api.events.patch({ calendarId, eventId, requestBody: { summary: 'v2' } }, { headers: { 'If-Match': first } });
      const second = patched.data.etag!;
      expect(second).not.toBe(first);

      const stale = { status: 412, reason: 'conditionNotMet' };
      expect(await statusOf(api.events.patch({ calendarId, eventId, requestBody: { summary: 'lost' } }, { headers: { 'If-Match': first } }))).toEqual(stale);
      expect(await statusOf(api.events.update({ calendarId, eventId, requestBody: { summary: 'lost', ...timed } }, { headers: { 'If-Match': first } }))).toEqual(stale);
      expect(await statusOf(api.events.delete({ calendarId, eventId }, { headers: { 'If-Match': first } }))).toEqual(stale);
      expect((await api.events.get({ calendarId, eventId })).data).toMatchObject({ summary: 'v2', etag: second });
      // Without If-Match, or with the current etag, the write goes through.
      expect(await statusOf(api.events.delete({ calendarId, eventId }, { headers: { 'If-Match': second } }))).toBeNull();
    });
  });
});
