/**
 * The stand-in's test surface: the request log (secrets left out), injected
 * faults, and control routes that seed data and choose how consent answers.
 */
import { Hono, type MiddlewareHandler } from 'hono';
import { apiError } from './answers.js';
import type { ConsentMode, GoogleFault, GoogleState, Json } from './state.js';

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

/** Logs each request without secrets, then answers with the first injected fault for its route, if any. */
export function recordAndInject(state: GoogleState): MiddlewareHandler {
  return async (c, next) => {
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
      if (fault.holdRequest) await fault.holdRequest.catch(() => undefined);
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
  };
}

export function controlRoutes(state: GoogleState): Hono {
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
