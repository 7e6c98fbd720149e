import { Hono, type Context } from 'hono';
import { cors } from 'hono/cors';
import type { HttpBindings } from '@hono/node-server';
import { authApi } from './auth/routes.js';
import { CaptchaTokens } from './captcha.js';
import type { Config, Policy } from './config.js';
import { controlApi, Instruments } from './control.js';
import { googleCalendarFunction } from './google/calendarFunction.js';
import { DnsZone } from './doh.js';
import { listMail, outboxPage } from './mail.js';
import { checkRequester, type Requester } from './requester.js';
import { RestError } from './rest/errors.js';
import { dataApi } from './rest/routes.js';
import { SchemaCache } from './rest/schema.js';
import type { Storage } from './storage.js';

export interface BackendApp {
  app: Hono<{ Bindings: HttpBindings }>;
  policy: Policy;
}

const ALLOW_HEADERS = [
  'authorization',
  'apikey',
  'content-type',
  'prefer',
  'accept',
  'accept-profile',
  'content-profile',
  'range',
  'x-client-info',
  'x-supabase-api-version',
  'x-retry-count',
];
const EXPOSE_HEADERS = ['content-range', 'x-supabase-api-version', 'content-location', 'retry-after'];

/**
 * The longest request target (path and query) the gateway passes on. The
 * hosted service refuses longer addresses (long "in" lists are the usual
 * cause) with a bare "URI too long"; its exact limit is not published, so
 * this stays at the low end of what gateways take.
 */
export const MAX_REQUEST_TARGET = 8192;

/** The gateway's refusal of a request without a known publishable key. */
function apiKeyRefusal(c: Context, reason: 'no-api-key' | 'bad-api-key') {
  return reason === 'no-api-key'
    ? c.json({ message: 'No API key found in request', hint: 'No `apikey` request header or url param was found.' }, 401)
    : c.json({ message: 'Invalid API key', hint: 'Double check your Supabase `anon` or `service_role` API key.' }, 401);
}

export function createApp(config: Config, storage: Storage): BackendApp {
  const policy: Policy = { ...config.policy };
  const captcha = new CaptchaTokens();
  const dns = new DnsZone();
  const instruments = new Instruments();
  const schema = new SchemaCache(storage);
  const app = new Hono<{ Bindings: HttpBindings }>();

  app.use(
    '*',
    cors({
      origin: config.allowedOrigins,
      allowHeaders: ALLOW_HEADERS,
      exposeHeaders: EXPOSE_HEADERS,
      allowMethods: ['GET', 'HEAD', 'POST', 'PUT', 'PATCH', 'DELETE'],
      maxAge: 600,
    }),
  );

  if (config.control) {
    app.use('*', instruments.recorder());
    app.use('*', instruments.injector());
    app.route('/_control', controlApi({ storage, policy, initialPolicy: { ...policy }, captcha, dns, instruments }));
  }

  // The gateway: every API route needs a known publishable key, except the
  // confirmation link opened from a mail.
  for (const api of ['/auth/v1/*', '/rest/v1/*', '/functions/v1/*']) {
    app.use(api, async (c, next) => {
      const { pathname, search } = new URL(c.req.url);
      if (pathname.length + search.length > MAX_REQUEST_TARGET) return c.text('URI too long\n', 414);
      if (c.req.method === 'GET' && c.req.path === '/auth/v1/verify') return next();
      const apikey = c.req.header('apikey') ?? c.req.query('apikey') ?? null;
      const check = checkRequester({ apikey, authorization: null }, config.publishableKeys, config.jwtSecret);
      if (!check.ok) return apiKeyRefusal(c, check.reason as 'no-api-key' | 'bad-api-key');
      return next();
    });
  }

  app.route('/auth/v1', authApi({ storage, policy, captcha, jwtSecret: config.jwtSecret }));

  const data = new Hono<{ Variables: { requester: Requester } }>();
  data.use('*', async (c, next) => {
    const check = checkRequester(
      { apikey: c.req.header('apikey') ?? c.req.query('apikey') ?? null, authorization: c.req.header('authorization') },
      config.publishableKeys,
      config.jwtSecret,
    );
    if (check.ok) {
      c.set('requester', check.requester);
      return next();
    }
    const error =
      check.reason === 'expired-jwt'
        ? new RestError(401, 'PGRST303', 'JWT expired')
        : new RestError(401, 'PGRST301', 'JWSError JWSInvalidSignature');
    return c.json(error.body(), 401);
  });
  data.route('/', dataApi(storage, schema));
  app.route('/rest/v1', data);

  // Edge functions: the ping tells the account's other devices to sync. They
  // learn of new rows at their next sync, so receiving it is all there is to do.
  app.post('/functions/v1/:name', (c) => {
    const name = c.req.param('name');
    if (name !== 'sync-ping' && !(name === 'google-calendar' && config.google)) {
      return c.json({ code: 'NOT_FOUND', message: 'Requested function was not found' }, 404);
    }
    const check = checkRequester(
      { apikey: c.req.header('apikey') ?? null, authorization: c.req.header('authorization') },
      config.publishableKeys,
      config.jwtSecret,
    );
    if (!check.ok || check.requester.role !== 'authenticated') {
      return c.json({ code: 401, message: 'Invalid JWT' }, 401);
    }
    if (name === 'google-calendar') return googleCalendarFunction(c, config.google!);
    return c.json({ ok: true });
  });

  app.get('/dns-query', (c) => {
    const name = c.req.query('name');
    const type = c.req.query('type') ?? 'A';
    if (!name) return c.json({ error: 'the query needs a name' }, 400);
    return c.body(JSON.stringify(dns.answer(name, type)), 200, { 'Content-Type': 'application/dns-json' });
  });

  app.post('/captcha/token', (c) => c.json({ token: captcha.issue() }));

  app.get('/_outbox', async (c) => c.html(outboxPage(await listMail(storage, c.req.query('to') ?? null))));

  app.get('/', (c) =>
    c.text(
      'velmarind local backend\n\n/auth/v1, /rest/v1, /functions/v1: the hosted backend\n/_outbox: mail it would have sent\n/dns-query: DNS over HTTPS for the e-mail check\n/captcha/token: single-use captcha tokens (POST)\n',
    ),
  );

  return { app, policy };
}
