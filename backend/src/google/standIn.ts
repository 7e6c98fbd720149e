/**
 * Offline stand-in for Google's OAuth endpoints and the Calendar API v3:
 * the consent page, the token and revoke endpoints, the calendar list,
 * calendars, events with a change log and sync tokens, singleEvents=false
 * listing and recurring-event instances, on Google's routes and with its
 * error bodies. A control surface seeds data, chooses how consent answers
 * and injects faults. Tokens, codes and verifiers never reach the request log.
 */
import { createHash, randomBytes } from 'node:crypto';
import { serve } from '@hono/node-server';
import type { AddressInfo } from 'node:net';
import { Hono, type Context } from 'hono';
import { cors } from 'hono/cors';
import { RecurrenceError, expandOccurrences, type EventTime } from './recurrence.js';

export type ConsentMode = 'allow' | 'deny' | 'ask';

export interface GoogleClient {
  id: string;
  secret: string;
}

export interface GoogleStandInOptions {
  host?: string;
  port?: number;
  clients: GoogleClient[];
  /** The account that consents; its primary calendar has this id. */
  email?: string;
  consent?: ConsentMode;
  accessTokenSeconds?: number;
  control?: boolean;
  /** Zone of the primary calendar. */
  timeZone?: string;
}

export interface GoogleFault {
  /** Exact path, or a prefix when it ends with "*". */
  path: string;
  method?: string;
  status?: number;
  /** Reason of the first entry of the error's `errors`. */
  reason?: string;
  message?: string;
  delayMs?: number;
  /**
   * The request is carried out at once and its answer held back until this
   * settles, as an answer still on its way would be. Only for faults added
   * in the same process.
   */
  holdAnswer?: Promise<unknown>;
  /** How many requests it applies to; unlimited when absent. */
  times?: number;
}

export interface LoggedRequest {
  method: string;
  path: string;
  query: Record<string, string>;
  /** Form or JSON fields, secrets replaced. */
  body: unknown;
}

type Json = Record<string, unknown>;

interface StoredEvent {
  calendarId: string;
  seq: number;
  resource: Json;
}

interface StoredCalendar {
  id: string;
  summary: string;
  timeZone: string;
  ownerEmail: string;
  accessRole: string;
  primary: boolean;
  deleted: boolean;
  events: Map<string, StoredEvent>;
}

interface PendingConsent {
  clientId: string;
  redirectUri: string;
  state: string | null;
  challenge: string;
  scope: string;
}

interface IssuedCode extends PendingConsent {
  expiresAt: number;
  used: boolean;
}

interface Grant {
  clientId: string;
  email: string;
  scope: string;
  revoked: boolean;
}

const SECRET_NAMES = new Set([
  'code',
  'code_verifier',
  'code_challenge',
  'refresh_token',
  'access_token',
  'id_token',
  'token',
  'client_secret',
  'refreshToken',
  'accessToken',
  'codeVerifier',
]);

export function redactFields(fields: Record<string, unknown>): Record<string, unknown> {
  return Object.fromEntries(Object.entries(fields).map(([k, v]) => [k, SECRET_NAMES.has(k) && v ? '[redacted]' : v]));
}

const token = (prefix: string) => `${prefix}${randomBytes(24).toString('base64url')}`;

/** Event ids Google makes: base32hex digits in lower case. */
const eventId = () => {
  const digits = '0123456789abcdefghijklmnopqrstuv';
  const bytes = randomBytes(26);
  return [...bytes].map((b) => digits[b % 32]).join('');
};

const SCOPE_PREFIX = 'https://www.googleapis.com/auth/';
const KNOWN_SCOPES = new Set([
  'openid',
  'email',
  'profile',
  `${SCOPE_PREFIX}calendar`,
  `${SCOPE_PREFIX}calendar.events`,
  `${SCOPE_PREFIX}calendar.calendarlist.readonly`,
  `${SCOPE_PREFIX}calendar.calendars`,
  `${SCOPE_PREFIX}userinfo.email`,
]);

function apiError(c: Context, status: number, message: string, reason: string, extra: Json = {}) {
  const statusText: Record<number, string> = {
    400: 'INVALID_ARGUMENT',
    401: 'UNAUTHENTICATED',
    403: 'PERMISSION_DENIED',
    404: 'NOT_FOUND',
    409: 'ALREADY_EXISTS',
    410: 'FAILED_PRECONDITION',
    412: 'FAILED_PRECONDITION',
    429: 'RESOURCE_EXHAUSTED',
    500: 'INTERNAL',
    503: 'UNAVAILABLE',
  };
  return c.json(
    {
      error: {
        code: status,
        message,
        errors: [{ domain: reason.includes('Limit') || reason.includes('quota') ? 'usageLimits' : 'global', reason, message, ...extra }],
        ...(statusText[status] ? { status: statusText[status] } : {}),
      },
    },
    status as 400,
  );
}

const b64 = (value: unknown) => Buffer.from(JSON.stringify(value)).toString('base64url');
function unb64<T>(text: string): T | null {
  try {
    return JSON.parse(Buffer.from(text, 'base64url').toString('utf8')) as T;
  } catch {
    return null;
  }
}

function consentPage(requestId: string, clientId: string, email: string, scope: string): string {
  const esc = (s: string) => s.replace(/[&<>"']/g, (ch) => `&#${ch.charCodeAt(0)};`);
  const scopes = scope
    .split(' ')
    .map((s) => `<li>${esc(s)}</li>`)
    .join('');
  return `<!doctype html><html><head><meta charset="utf-8"><title>Sign in - Google Accounts</title></head>
<body style="font-family:sans-serif;max-width:32rem;margin:3rem auto">
<h1>Choose what to share</h1>
<p>The application <b>${esc(clientId)}</b> wants to access your Google Account <b>${esc(email)}</b>:</p>
<ul>${scopes}</ul>
<form method="post" action="/o/oauth2/v2/auth/decision">
<input type="hidden" name="request" value="${esc(requestId)}">
<button name="decision" value="deny" id="deny">Deny</button>
<button name="decision" value="allow" id="allow">Allow</button>
</form></body></html>`;
}

function oauthErrorPage(c: Context, status: number, error: string, detail: string) {
  return c.html(
    `<!doctype html><html><head><meta charset="utf-8"><title>Error ${status} (${error})</title></head><body><h1>Access blocked: Authorization Error</h1><p>${detail}</p><p>Error ${status}: ${error}</p></body></html>`,
    status as 400,
  );
}

function loopbackRedirectOk(uri: string): boolean {
  try {
    const url = new URL(uri);
    return url.protocol === 'http:' && ['127.0.0.1', 'localhost', '[::1]'].includes(url.hostname);
  } catch {
    return false;
  }
}

const isoNow = () => new Date().toISOString();

export class GoogleState {
  seq = 0;
  /** Sync tokens of an earlier epoch answer 410. */
  tokenEpoch = 0;
  consent: ConsentMode;
  email: string;
  calendars = new Map<string, StoredCalendar>();
  pending = new Map<string, PendingConsent>();
  codes = new Map<string, IssuedCode>();
  grants = new Map<string, Grant>();
  access = new Map<string, { refreshToken: string; expiresAt: number }>();
  faults: GoogleFault[] = [];
  requests: LoggedRequest[] = [];

  constructor(
    readonly options: GoogleStandInOptions,
  ) {
    this.consent = options.consent ?? 'allow';
    this.email = options.email ?? 'calendar.person@example.com';
    this.addCalendar({ id: this.email, summary: this.email, primary: true });
  }

  addCalendar(input: { id?: string; summary: string; primary?: boolean; ownerEmail?: string; accessRole?: string }): StoredCalendar {
    const id = input.id ?? `${randomBytes(16).toString('hex')}@group.calendar.google.com`;
    const cal: StoredCalendar = {
      id,
      summary: input.summary,
      timeZone: this.options.timeZone ?? 'UTC',
      ownerEmail: input.ownerEmail ?? this.email,
      accessRole: input.accessRole ?? 'owner',
      primary: !!input.primary,
      deleted: false,
      events: new Map(),
    };
    this.calendars.set(id, cal);
    return cal;
  }

  calendar(id: string): StoredCalendar | null {
    const resolved = id === 'primary' ? this.email : id;
    const cal = this.calendars.get(resolved);
    return cal && !cal.deleted ? cal : null;
  }

  listEntry(cal: StoredCalendar): Json {
    return {
      kind: 'calendar#calendarListEntry',
      etag: `"${this.seq}"`,
      id: cal.id,
      summary: cal.summary,
      timeZone: cal.timeZone,
      colorId: '14',
      backgroundColor: '#9fe1e7',
      foregroundColor: '#000000',
      selected: true,
      accessRole: cal.accessRole,
      defaultReminders: cal.primary ? [{ method: 'popup', minutes: 10 }] : [],
      ...(cal.primary ? { primary: true } : { dataOwner: cal.ownerEmail }),
      conferenceProperties: { allowedConferenceSolutionTypes: ['hangoutsMeet'] },
    };
  }

  /** Records a change of an event: it moves to the end of the change log. */
  touch(cal: StoredCalendar, id: string, resource: Json): Json {
    this.seq += 1;
    const previous = cal.events.get(id);
    const sequence = typeof previous?.resource.sequence === 'number' ? previous.resource.sequence + 1 : 0;
    const next: Json = {
      ...resource,
      kind: 'calendar#event',
      id,
      etag: `"${3_000_000_000_000_000 + this.seq}"`,
      updated: isoNow(),
      sequence: previous ? sequence : 0,
    };
    cal.events.set(id, { calendarId: cal.id, seq: this.seq, resource: next });
    return next;
  }

  /** Inserts an event as the owner would (for seeding from the control surface and the API). */
  insert(cal: StoredCalendar, body: Json, id = eventId()): Json {
    const now = isoNow();
    return this.touch(cal, id, {
      status: 'confirmed',
      htmlLink: `https://calendar.invalid/event?eid=${id}`,
      created: now,
      summary: '',
      creator: { email: this.email },
      organizer: { email: cal.id, self: true },
      iCalUID: `${id}@google.com`,
      reminders: { useDefault: true },
      eventType: 'default',
      ...body,
    });
  }
}

function validateTimes(body: Json): { message: string; reason: string } | null {
  const start = body.start as EventTime | undefined;
  const end = body.end as EventTime | undefined;
  if (!start || (!start.date && !start.dateTime)) return { message: 'Missing start time.', reason: 'required' };
  if (!end || (!end.date && !end.dateTime)) return { message: 'Missing end time.', reason: 'required' };
  // A time is a date or a date-time, never both (a patch must clear the other with null).
  if ((start.date && start.dateTime) || (end.date && end.dateTime)) return { message: 'Bad Request', reason: 'badRequest' };
  const startMs = Date.parse(start.dateTime ?? `${start.date}T00:00:00Z`);
  const endMs = Date.parse(end.dateTime ?? `${end.date}T00:00:00Z`);
  if (!Number.isFinite(startMs) || !Number.isFinite(endMs)) return { message: 'Bad Request', reason: 'badRequest' };
  if (!!start.date !== !!end.date && !(start.dateTime && end.dateTime)) {
    return { message: 'Bad Request', reason: 'badRequest' };
  }
  if (endMs <= startMs) return { message: 'The specified time range is empty.', reason: 'timeRangeEmpty' };
  return null;
}

/** Merges a patch the way Google does: nested objects merge, null clears, arrays replace. */
function mergePatch(target: Json, patch: Json): Json {
  const out: Json = { ...target };
  for (const [key, value] of Object.entries(patch)) {
    const inner = out[key];
    if (value === null) delete out[key];
    else if (typeof value === 'object' && !Array.isArray(value)) {
      out[key] = mergePatch(typeof inner === 'object' && inner !== null && !Array.isArray(inner) ? (inner as Json) : {}, value as Json);
    } else out[key] = value;
  }
  return out;
}

const IMMUTABLE = ['id', 'kind', 'etag', 'created', 'updated', 'iCalUID', 'htmlLink', 'recurringEventId', 'originalStartTime'];
const clean = (body: Json) => Object.fromEntries(Object.entries(body).filter(([k]) => !IMMUTABLE.includes(k)));

/** What an incremental listing shows of a deleted event. */
function cancelledView(resource: Json): Json {
  return {
    kind: 'calendar#event',
    etag: resource.etag,
    id: resource.id,
    status: 'cancelled',
    ...(resource.recurringEventId ? { recurringEventId: resource.recurringEventId, originalStartTime: resource.originalStartTime } : {}),
  };
}

function eventEndMs(resource: Json): number {
  const end = resource.end as EventTime | undefined;
  return Date.parse(end?.dateTime ?? `${end?.date ?? ''}T00:00:00Z`);
}

function occurrencesOf(cal: StoredCalendar, master: Json, fromMs: number, toMs: number) {
  return expandOccurrences(
    master.start as EventTime,
    master.end as EventTime,
    (master.recurrence as string[] | undefined) ?? [],
    fromMs,
    toMs,
    cal.timeZone,
  );
}

const MAX_EXPANSION_MS = 5 * 366 * 86_400_000;

export function googleStandInApp(state: GoogleState): Hono {
  const app = new Hono();
  const clients = new Map(state.options.clients.map((c) => [c.id, c]));
  const accessSeconds = state.options.accessTokenSeconds ?? 3599;

  // The API and token endpoints answer web pages of any origin, as Google's do.
  app.use('*', cors({ origin: '*', allowHeaders: ['authorization', 'content-type', 'if-match'], allowMethods: ['GET', 'POST', 'PATCH', 'PUT', 'DELETE'] }));

  // Request log without secrets, then any injected fault for this route.
  app.use('*', async (c, next) => {
    if (c.req.path.startsWith('/_control')) return next();
    let body: unknown = null;
    const type = c.req.header('content-type') ?? '';
    const raw = await c.req.raw.clone().text();
    if (type.includes('application/x-www-form-urlencoded')) body = redactFields(Object.fromEntries(new URLSearchParams(raw)));
    else if (raw) {
      try {
        const parsed = JSON.parse(raw) as unknown;
        body = typeof parsed === 'object' && parsed !== null && !Array.isArray(parsed) ? redactFields(parsed as Json) : parsed;
      } catch {
        body = '[unreadable]';
      }
    }
    state.requests.push({ method: c.req.method, path: c.req.path, query: redactFields(c.req.query()) as Record<string, string>, body });
    const fault = state.faults.find(
      (f) =>
        (!f.method || f.method.toUpperCase() === c.req.method) &&
        (f.path.endsWith('*') ? c.req.path.startsWith(f.path.slice(0, -1)) : c.req.path === f.path),
    );
    if (fault) {
      if (fault.times !== undefined) {
        fault.times -= 1;
        if (fault.times <= 0) state.faults.splice(state.faults.indexOf(fault), 1);
      }
      if (fault.delayMs) await new Promise((r) => setTimeout(r, fault.delayMs));
      if (fault.status) {
        const reason = fault.reason ?? (fault.status === 503 ? 'backendError' : fault.status === 429 ? 'rateLimitExceeded' : 'failed');
        const message =
          fault.message ??
          (reason === 'rateLimitExceeded' || reason === 'userRateLimitExceeded' ? 'Rate Limit Exceeded' : fault.status === 503 ? 'Backend Error' : 'Error');
        return apiError(c, fault.status, message, reason);
      }
      if (fault.holdAnswer) {
        await next();
        await fault.holdAnswer.catch(() => undefined);
        return;
      }
    }
    return next();
  });

  // --- OAuth: consent, token, revoke ---

  app.get('/o/oauth2/v2/auth', (c) => {
    const q = c.req.query();
    const client = clients.get(q.client_id ?? '');
    if (!client) return oauthErrorPage(c, 401, 'invalid_client', 'The OAuth client was not found.');
    if (!q.redirect_uri || !loopbackRedirectOk(q.redirect_uri)) {
      return oauthErrorPage(c, 400, 'redirect_uri_mismatch', "You can't sign in to this app because it doesn't comply with Google's OAuth 2.0 policy.");
    }
    const refuse = (error: string) => {
      const url = new URL(q.redirect_uri!);
      url.searchParams.set('error', error);
      if (q.state) url.searchParams.set('state', q.state);
      return c.redirect(url.toString(), 302);
    };
    if (q.response_type !== 'code') return refuse('unsupported_response_type');
    const scopes = (q.scope ?? '').split(' ').filter(Boolean);
    if (scopes.length === 0 || scopes.some((s) => !KNOWN_SCOPES.has(s))) return refuse('invalid_scope');
    if (!q.code_challenge || q.code_challenge_method !== 'S256') {
      return oauthErrorPage(c, 400, 'invalid_request', 'Required parameter is missing: code_challenge (S256).');
    }
    const pending: PendingConsent = {
      clientId: client.id,
      redirectUri: q.redirect_uri,
      state: q.state ?? null,
      challenge: q.code_challenge,
      scope: scopes.join(' '),
    };
    if (state.consent === 'deny') return refuse('access_denied');
    if (state.consent === 'allow') return c.redirect(grantRedirect(pending), 302);
    const requestId = randomBytes(12).toString('hex');
    state.pending.set(requestId, pending);
    return c.html(consentPage(requestId, client.id, state.email, pending.scope));
  });

  function grantRedirect(pending: PendingConsent): string {
    const code = token('4/0A');
    state.codes.set(code, { ...pending, expiresAt: Date.now() + 600_000, used: false });
    const url = new URL(pending.redirectUri);
    if (pending.state !== null) url.searchParams.set('state', pending.state);
    url.searchParams.set('code', code);
    url.searchParams.set('scope', pending.scope);
    return url.toString();
  }

  app.post('/o/oauth2/v2/auth/decision', async (c) => {
    const form = new URLSearchParams(await c.req.text());
    const pending = state.pending.get(form.get('request') ?? '');
    if (!pending) return oauthErrorPage(c, 400, 'invalid_request', 'This consent request has expired.');
    state.pending.delete(form.get('request')!);
    if (form.get('decision') === 'allow') return c.redirect(grantRedirect(pending), 302);
    const url = new URL(pending.redirectUri);
    url.searchParams.set('error', 'access_denied');
    if (pending.state !== null) url.searchParams.set('state', pending.state);
    return c.redirect(url.toString(), 302);
  });

  const oauthError = (c: Context, status: number, error: string, description: string) =>
    c.json({ error, error_description: description }, status as 400);

  function issueAccess(refreshToken: string) {
    const accessToken = token('ya29.');
    state.access.set(accessToken, { refreshToken, expiresAt: Date.now() + accessSeconds * 1000 });
    return accessToken;
  }

  app.post('/token', async (c) => {
    const form = new URLSearchParams(await c.req.text());
    const client = clients.get(form.get('client_id') ?? '');
    if (!client || client.secret !== form.get('client_secret')) return oauthError(c, 401, 'invalid_client', 'Unauthorized');
    const grantType = form.get('grant_type');
    if (grantType === 'authorization_code') {
      const issued = state.codes.get(form.get('code') ?? '');
      if (!issued || issued.used || issued.expiresAt < Date.now() || issued.clientId !== client.id) {
        return oauthError(c, 400, 'invalid_grant', 'Bad Request');
      }
      issued.used = true;
      if (form.get('redirect_uri') !== issued.redirectUri) return oauthError(c, 400, 'redirect_uri_mismatch', 'Bad Request');
      const verifier = form.get('code_verifier') ?? '';
      if (!verifier) return oauthError(c, 400, 'invalid_request', 'code_verifier or verifier is not any of the expected values.');
      if (createHash('sha256').update(verifier).digest('base64url') !== issued.challenge) {
        return oauthError(c, 400, 'invalid_grant', 'Invalid code verifier.');
      }
      const refreshToken = token('1//0g');
      state.grants.set(refreshToken, { clientId: client.id, email: state.email, scope: issued.scope, revoked: false });
      const idToken = [
        b64({ alg: 'RS256', kid: 'stand-in', typ: 'JWT' }),
        b64({ iss: 'https://accounts.google.com', aud: client.id, sub: '1000', email: state.email, email_verified: true, iat: Math.floor(Date.now() / 1000), exp: Math.floor(Date.now() / 1000) + 3600 }),
        randomBytes(16).toString('base64url'),
      ].join('.');
      return c.json({
        access_token: issueAccess(refreshToken),
        expires_in: accessSeconds,
        refresh_token: refreshToken,
        scope: issued.scope,
        token_type: 'Bearer',
        id_token: idToken,
      });
    }
    if (grantType === 'refresh_token') {
      const refreshToken = form.get('refresh_token') ?? '';
      const grant = state.grants.get(refreshToken);
      if (!grant || grant.revoked || grant.clientId !== client.id) {
        return oauthError(c, 400, 'invalid_grant', 'Token has been expired or revoked.');
      }
      return c.json({ access_token: issueAccess(refreshToken), expires_in: accessSeconds, scope: grant.scope, token_type: 'Bearer' });
    }
    return oauthError(c, 400, 'unsupported_grant_type', `Invalid grant_type: ${grantType ?? ''}`);
  });

  app.post('/revoke', async (c) => {
    const form = new URLSearchParams(await c.req.text());
    const value = form.get('token') ?? c.req.query('token') ?? '';
    const grant = state.grants.get(value);
    if (grant && !grant.revoked) {
      grant.revoked = true;
      for (const [accessToken, entry] of state.access) if (entry.refreshToken === value) state.access.delete(accessToken);
      return c.json({});
    }
    const access = state.access.get(value);
    if (access) {
      state.access.delete(value);
      return c.json({});
    }
    return oauthError(c, 400, 'invalid_token', 'Token expired or revoked');
  });

  // --- Calendar API v3 ---

  const api = new Hono();
  api.use('*', async (c, next) => {
    const m = /^Bearer\s+(.+)$/.exec(c.req.header('authorization') ?? '');
    const entry = m ? state.access.get(m[1]!.trim()) : undefined;
    const grant = entry ? state.grants.get(entry.refreshToken) : undefined;
    if (!entry || entry.expiresAt < Date.now() || !grant || grant.revoked) {
      return apiError(
        c,
        401,
        'Request had invalid authentication credentials. Expected OAuth 2 access token, login cookie or other valid authentication credential.',
        'authError',
        { location: 'Authorization', locationType: 'header' },
      );
    }
    return next();
  });

  const notFound = (c: Context) => apiError(c, 404, 'Not Found', 'notFound');

  /** Events of a calendar the account may only read (or only see as busy) cannot be written. */
  const readOnly = (c: Context, cal: StoredCalendar) =>
    cal.accessRole === 'owner' || cal.accessRole === 'writer'
      ? null
      : apiError(c, 403, 'You need to have writer access to this calendar.', 'requiredAccessLevel');

  /** A write whose If-Match names another version of the event than the stored one. */
  function staleEtag(c: Context, current: Json) {
    const expected = c.req.header('if-match');
    if (!expected || expected.trim() === '*' || expected.trim() === current.etag) return null;
    return apiError(c, 412, 'Precondition Failed', 'conditionNotMet', { location: 'If-Match', locationType: 'header' });
  }

  api.get('/users/me/calendarList', (c) => {
    const items = [...state.calendars.values()].filter((cal) => !cal.deleted).map((cal) => state.listEntry(cal));
    return c.json({ kind: 'calendar#calendarList', etag: `"${state.seq}"`, nextSyncToken: b64({ list: state.seq }), items });
  });

  api.get('/users/me/calendarList/:calendarId', (c) => {
    const cal = state.calendar(c.req.param('calendarId'));
    return cal ? c.json(state.listEntry(cal)) : notFound(c);
  });

  api.post('/calendars', async (c) => {
    const body = (await c.req.json().catch(() => null)) as Json | null;
    if (!body || typeof body.summary !== 'string' || body.summary.trim() === '') {
      return apiError(c, 400, 'Missing title.', 'required');
    }
    const cal = state.addCalendar({ summary: body.summary });
    state.seq += 1;
    return c.json({ kind: 'calendar#calendar', etag: `"${state.seq}"`, id: cal.id, summary: cal.summary, timeZone: cal.timeZone });
  });

  api.delete('/calendars/:calendarId', (c) => {
    const cal = state.calendar(c.req.param('calendarId'));
    if (!cal) return notFound(c);
    if (cal.primary) return apiError(c, 400, 'Cannot delete primary calendar.', 'cannotDeletePrimaryCalendar');
    if (cal.accessRole !== 'owner') return apiError(c, 403, 'Forbidden', 'forbidden');
    cal.deleted = true;
    return c.body(null, 204);
  });

  /** An event or instance by id; instances not yet stored are made from their master. */
  function findEvent(cal: StoredCalendar, id: string): { stored?: StoredEvent; virtual?: Json } | null {
    const stored = cal.events.get(id);
    if (stored) return { stored };
    const cut = id.lastIndexOf('_');
    if (cut < 0) return null;
    const master = cal.events.get(id.slice(0, cut));
    if (!master || master.resource.status === 'cancelled' || !master.resource.recurrence) return null;
    const suffix = id.slice(cut + 1);
    const from = suffix.length === 8 ? Date.parse(`${suffix.slice(0, 4)}-${suffix.slice(4, 6)}-${suffix.slice(6, 8)}T00:00:00Z`) : Date.parse(
      `${suffix.slice(0, 4)}-${suffix.slice(4, 6)}-${suffix.slice(6, 8)}T${suffix.slice(9, 11)}:${suffix.slice(11, 13)}:${suffix.slice(13, 15)}Z`,
    );
    if (!Number.isFinite(from)) return null;
    const occurrence = occurrencesOf(cal, master.resource, from, from + 1).find((o) => o.suffix === suffix);
    return occurrence ? { virtual: instanceOf(master.resource, occurrence) } : null;
  }

  function instanceOf(master: Json, occurrence: ReturnType<typeof occurrencesOf>[number]): Json {
    const rest = Object.fromEntries(Object.entries(master).filter(([k]) => k !== 'recurrence'));
    return {
      ...rest,
      id: `${master.id as string}_${occurrence.suffix}`,
      recurringEventId: master.id,
      originalStartTime: occurrence.start,
      start: occurrence.start,
      end: occurrence.end,
    };
  }

  api.get('/calendars/:calendarId/events', (c) => {
    const cal = state.calendar(c.req.param('calendarId'));
    if (!cal) return notFound(c);
    const q = c.req.query();
    const singleEvents = q.singleEvents === 'true';
    const showDeleted = q.showDeleted === 'true';
    const maxResults = Math.min(Math.max(Number(q.maxResults ?? 250) || 250, 1), 2500);
    let fromSeq = 0;
    let upto = state.seq;
    let offset = 0;
    if (q.pageToken) {
      const page = unb64<{ cal: string; from: number; upto: number; offset: number }>(q.pageToken);
      if (!page || page.cal !== cal.id) return apiError(c, 400, 'Invalid page token value.', 'invalid', { location: 'pageToken', locationType: 'parameter' });
      ({ from: fromSeq, upto, offset } = page);
    } else if (q.syncToken) {
      if (q.timeMin || q.timeMax || q.q || q.orderBy || q.updatedMin) {
        return apiError(c, 400, 'Invalid combination of parameters: syncToken cannot be used together with timeMin, timeMax, orderBy, q or updatedMin.', 'invalid');
      }
      const sync = unb64<{ cal: string; seq: number; epoch: number }>(q.syncToken);
      if (!sync || sync.cal !== cal.id) return apiError(c, 400, 'Invalid sync token value.', 'invalid', { location: 'syncToken', locationType: 'parameter' });
      if (sync.epoch !== state.tokenEpoch) {
        return apiError(c, 410, 'Sync token is no longer valid, a full sync is required.', 'fullSyncRequired');
      }
      fromSeq = sync.seq;
    }
    const incremental = fromSeq > 0 || !!q.syncToken;
    const timeMin = q.timeMin ? Date.parse(q.timeMin) : null;
    const timeMax = q.timeMax ? Date.parse(q.timeMax) : null;
    if ((q.timeMin && !Number.isFinite(timeMin)) || (q.timeMax && !Number.isFinite(timeMax))) {
      return apiError(c, 400, 'Bad Request', 'badRequest');
    }
    if (singleEvents && incremental) return apiError(c, 400, 'singleEvents is not supported with syncToken here.', 'invalid');
    const changes = [...cal.events.values()].filter((e) => e.seq > fromSeq && e.seq <= upto).sort((a, b) => a.seq - b.seq);
    let items: Json[] = [];
    for (const { resource } of changes) {
      const cancelled = resource.status === 'cancelled';
      if (incremental) {
        items.push(cancelled ? cancelledView(resource) : resource);
        continue;
      }
      // A full listing hides deleted events, but keeps cancelled instances of
      // recurring events when singleEvents and showDeleted are both false.
      if (cancelled && !showDeleted && !(resource.recurringEventId && !singleEvents)) continue;
      if (resource.recurrence && !cancelled) {
        if (singleEvents) {
          const from = timeMin ?? Date.parse((resource.start as EventTime).dateTime ?? `${(resource.start as EventTime).date}T00:00:00Z`);
          const to = timeMax ?? from + 366 * 86_400_000;
          for (const occ of occurrencesOf(cal, resource, from, Math.min(to, from + MAX_EXPANSION_MS))) {
            const id = `${resource.id as string}_${occ.suffix}`;
            if (!cal.events.has(id)) items.push(instanceOf(resource, occ));
          }
          continue;
        }
        if (timeMin !== null && occurrencesOf(cal, resource, timeMin, timeMin + MAX_EXPANSION_MS).length === 0) continue;
        items.push(resource);
        continue;
      }
      if (timeMin !== null && eventEndMs(resource) <= timeMin) continue;
      if (timeMax !== null && Date.parse((resource.start as EventTime).dateTime ?? `${(resource.start as EventTime).date}T00:00:00Z`) >= timeMax) continue;
      items.push(cancelled ? cancelledView(resource) : resource);
    }
    items = items.slice(offset);
    const more = items.length > maxResults;
    items = items.slice(0, maxResults);
    return c.json({
      kind: 'calendar#events',
      etag: `"${state.seq}"`,
      summary: cal.summary,
      updated: isoNow(),
      timeZone: cal.timeZone,
      accessRole: cal.accessRole,
      defaultReminders: [],
      ...(more
        ? { nextPageToken: b64({ cal: cal.id, from: fromSeq, upto, offset: offset + maxResults }) }
        : { nextSyncToken: b64({ cal: cal.id, seq: upto, epoch: state.tokenEpoch }) }),
      items,
    });
  });

  api.post('/calendars/:calendarId/events', async (c) => {
    const cal = state.calendar(c.req.param('calendarId'));
    if (!cal) return notFound(c);
    const refused = readOnly(c, cal);
    if (refused) return refused;
    const raw = (await c.req.json().catch(() => null)) as Json | null;
    if (!raw) return apiError(c, 400, 'Parse Error', 'parseError');
    // Null stands for "not set": it is not stored.
    const body = mergePatch({}, raw);
    const invalid = validateTimes(body);
    if (invalid) return apiError(c, 400, invalid.message, invalid.reason);
    const given = typeof body.id === 'string' ? body.id : undefined;
    if (given && cal.events.has(given)) return apiError(c, 409, 'The requested identifier already exists.', 'duplicate');
    if (body.recurrence) {
      try {
        occurrencesOf(cal, body, 0, 1);
      } catch (error) {
        if (error instanceof RecurrenceError) return apiError(c, 400, 'Invalid recurrence rule.', 'invalid');
        throw error;
      }
    }
    return c.json(state.insert(cal, clean(body), given ?? undefined));
  });

  api.get('/calendars/:calendarId/events/:eventId', (c) => {
    const cal = state.calendar(c.req.param('calendarId'));
    const found = cal ? findEvent(cal, c.req.param('eventId')) : null;
    if (!found) return notFound(c);
    return c.json(found.stored?.resource ?? found.virtual!);
  });

  async function change(c: Context, mode: 'patch' | 'update') {
    const cal = state.calendar(c.req.param('calendarId')!);
    const id = c.req.param('eventId')!;
    const found = cal ? findEvent(cal, id) : null;
    if (!cal || !found) return notFound(c);
    const refused = readOnly(c, cal);
    if (refused) return refused;
    const body = (await c.req.json().catch(() => null)) as Json | null;
    if (!body) return apiError(c, 400, 'Parse Error', 'parseError');
    const current = found.stored?.resource ?? found.virtual!;
    if (current.status === 'cancelled') return apiError(c, 410, 'Resource has been deleted', 'deleted');
    const stale = staleEtag(c, current);
    if (stale) return stale;
    const keep = Object.fromEntries(Object.entries(current).filter(([k]) => IMMUTABLE.includes(k) || k === 'created' || k === 'creator' || k === 'organizer'));
    const next = mode === 'patch' ? mergePatch(current, clean(body)) : { ...keep, ...clean(body), status: 'confirmed' };
    const invalid = validateTimes(next);
    if (invalid) return apiError(c, 400, invalid.message, invalid.reason);
    if (next.recurrence && !next.recurringEventId) {
      try {
        occurrencesOf(cal, next, 0, 1);
      } catch (error) {
        if (error instanceof RecurrenceError) return apiError(c, 400, 'Invalid recurrence rule.', 'invalid');
        throw error;
      }
    }
    return c.json(state.touch(cal, id, next));
  }
  api.patch('/calendars/:calendarId/events/:eventId', (c) => change(c, 'patch'));
  api.put('/calendars/:calendarId/events/:eventId', (c) => change(c, 'update'));

  api.delete('/calendars/:calendarId/events/:eventId', (c) => {
    const cal = state.calendar(c.req.param('calendarId'));
    const id = c.req.param('eventId');
    const found = cal ? findEvent(cal, id) : null;
    if (!cal || !found) return notFound(c);
    const refused = readOnly(c, cal);
    if (refused) return refused;
    const current = found.stored?.resource ?? found.virtual!;
    if (current.status === 'cancelled') return apiError(c, 410, 'Resource has been deleted', 'deleted');
    const stale = staleEtag(c, current);
    if (stale) return stale;
    state.touch(cal, id, { ...current, status: 'cancelled' });
    if (current.recurrence) {
      for (const e of cal.events.values()) {
        if (e.resource.recurringEventId === id && e.resource.status !== 'cancelled') {
          state.touch(cal, e.resource.id as string, { ...e.resource, status: 'cancelled' });
        }
      }
    }
    return c.body(null, 204);
  });

  api.get('/calendars/:calendarId/events/:eventId/instances', (c) => {
    const cal = state.calendar(c.req.param('calendarId'));
    const master = cal?.events.get(c.req.param('eventId'));
    if (!cal || !master || master.resource.status === 'cancelled') return notFound(c);
    if (!master.resource.recurrence) return c.json({ kind: 'calendar#events', items: [master.resource] });
    const q = c.req.query();
    const startOf = master.resource.start as EventTime;
    const from = q.timeMin ? Date.parse(q.timeMin) : Date.parse(startOf.dateTime ?? `${startOf.date}T00:00:00Z`) - 1;
    const to = q.timeMax ? Date.parse(q.timeMax) : from + MAX_EXPANSION_MS;
    if (!Number.isFinite(from) || !Number.isFinite(to)) return apiError(c, 400, 'Bad Request', 'badRequest');
    const showDeleted = q.showDeleted === 'true';
    const maxResults = Math.min(Math.max(Number(q.maxResults ?? 250) || 250, 1), 2500);
    const offset = q.pageToken ? (unb64<{ offset: number }>(q.pageToken)?.offset ?? 0) : 0;
    const all: Json[] = [];
    const listed = new Set<string>();
    const wanted = q.originalStart ? (Date.parse(q.originalStart.length === 10 ? `${q.originalStart}T00:00:00Z` : q.originalStart)) : null;
    for (const occ of occurrencesOf(cal, master.resource, from, Math.min(to, from + MAX_EXPANSION_MS))) {
      if (wanted !== null && occ.startMs !== wanted) continue;
      const id = `${master.resource.id as string}_${occ.suffix}`;
      const exception = cal.events.get(id);
      listed.add(id);
      if (exception) {
        if (exception.resource.status !== 'cancelled' || showDeleted) all.push(exception.resource);
      } else all.push(instanceOf(master.resource, occ));
    }
    // Moved instances whose new time falls in the window but whose original did not.
    for (const e of wanted === null ? cal.events.values() : []) {
      const r = e.resource;
      if (r.recurringEventId !== master.resource.id || listed.has(r.id as string) || r.status === 'cancelled') continue;
      const s = Date.parse((r.start as EventTime).dateTime ?? `${(r.start as EventTime).date}T00:00:00Z`);
      if (s >= from && s < to) all.push(r);
    }
    const page = all.slice(offset, offset + maxResults);
    return c.json({
      kind: 'calendar#events',
      summary: cal.summary,
      timeZone: cal.timeZone,
      ...(offset + maxResults < all.length ? { nextPageToken: b64({ offset: offset + maxResults }) } : {}),
      items: page,
    });
  });

  app.route('/calendar/v3', api);

  if (state.options.control) app.route('/_control/google', controlRoutes(state));

  app.get('/', (c) =>
    c.text('Google stand-in\n\n/o/oauth2/v2/auth: consent\n/token, /revoke: OAuth endpoints\n/calendar/v3: Calendar API\n'),
  );
  return app;
}

function controlRoutes(state: GoogleState): Hono {
  const control = new Hono();
  control.post('/consent', async (c) => {
    const { mode } = (await c.req.json()) as { mode: ConsentMode };
    if (!['allow', 'deny', 'ask'].includes(mode)) return c.json({ error: 'mode is allow, deny or ask' }, 400);
    state.consent = mode;
    return c.json({ mode });
  });
  control.get('/requests', (c) => c.json(state.requests));
  control.delete('/requests', (c) => {
    state.requests = [];
    return c.json({ ok: true });
  });
  control.post('/faults', async (c) => {
    const fault = (await c.req.json()) as GoogleFault;
    if (typeof fault.path !== 'string') return c.json({ error: 'a fault needs a path' }, 400);
    state.faults.push(fault);
    return c.json({ faults: state.faults.length });
  });
  control.delete('/faults', (c) => {
    state.faults = [];
    return c.json({ ok: true });
  });
  control.post('/sync-tokens/expire', (c) => {
    state.tokenEpoch += 1;
    return c.json({ epoch: state.tokenEpoch });
  });
  control.post('/grants/revoke', (c) => {
    for (const grant of state.grants.values()) grant.revoked = true;
    state.access.clear();
    return c.json({ ok: true });
  });
  control.post('/calendars', async (c) => {
    const body = (await c.req.json()) as { summary: string; ownerEmail?: string; accessRole?: string };
    const cal = state.addCalendar(body);
    return c.json(state.listEntry(cal));
  });
  control.get('/calendars', (c) => c.json([...state.calendars.values()].map((cal) => ({ ...state.listEntry(cal), deleted: cal.deleted }))));
  control.post('/calendars/:calendarId/events', async (c) => {
    const cal = state.calendar(c.req.param('calendarId'));
    if (!cal) return c.json({ error: 'no such calendar' }, 404);
    return c.json(state.insert(cal, (await c.req.json()) as Json));
  });
  control.get('/calendars/:calendarId/events', (c) => {
    const cal = state.calendar(c.req.param('calendarId'));
    if (!cal) return c.json({ error: 'no such calendar' }, 404);
    return c.json([...cal.events.values()].map((e) => e.resource));
  });
  return control;
}

export interface RunningGoogleStandIn {
  url: string;
  state: GoogleState;
  close(): Promise<void>;
}

export async function startGoogleStandIn(options: GoogleStandInOptions): Promise<RunningGoogleStandIn> {
  const state = new GoogleState(options);
  const app = googleStandInApp(state);
  const server = await new Promise<ReturnType<typeof serve>>((resolve, reject) => {
    const s = serve({ fetch: app.fetch, port: options.port ?? 0, hostname: options.host ?? '127.0.0.1' }, () => resolve(s));
    s.once('error', reject);
  });
  const address = server.address() as AddressInfo;
  return {
    url: `http://${address.address}:${address.port}`,
    state,
    async close() {
      await new Promise<void>((resolve) => {
        server.close(() => resolve());
        (server as unknown as { closeAllConnections?: () => void }).closeAllConnections?.();
      });
    },
  };
}
