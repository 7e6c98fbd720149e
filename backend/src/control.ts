import { Hono, type Context, type MiddlewareHandler } from 'hono';
import type { HttpBindings } from '@hono/node-server';
import { createUser, findUserByEmail } from './auth/accounts.js';
import type { CaptchaTokens } from './captcha.js';
import type { Policy } from './config.js';
import type { DnsRecord, DnsZone } from './doh.js';
import { listMail } from './mail.js';
import { hashPassword } from './passwords.js';
import type { Storage } from './storage.js';

export interface RecordedRequest {
  method: string;
  path: string;
  query: Record<string, string>;
  headers: Record<string, string>;
  body: unknown;
}

export interface Fault {
  /** Exact path, or a prefix when it ends with "*". */
  path: string;
  method?: string;
  status?: number;
  body?: unknown;
  headers?: Record<string, string>;
  /** Drop the connection without an answer. */
  disconnect?: boolean;
  /** Wait this long, then answer normally unless a status is given. */
  delayMs?: number;
  /** How many requests this fault applies to; unlimited when absent. */
  times?: number;
}

const SECRET_FIELDS = new Set(['password', 'refresh_token', 'access_token', 'refreshToken', 'accessToken', 'code', 'codeVerifier']);

/** Request bodies as recorded: secrets are replaced, their presence kept. */
export function redact(value: unknown): unknown {
  if (Array.isArray(value)) return value.map(redact);
  if (typeof value !== 'object' || value === null) return value;
  return Object.fromEntries(
    Object.entries(value).map(([key, inner]) => [key, SECRET_FIELDS.has(key) && inner ? '[redacted]' : redact(inner)]),
  );
}

const matches = (fault: Fault, method: string, path: string) =>
  (!fault.method || fault.method.toUpperCase() === method) &&
  (fault.path.endsWith('*') ? path.startsWith(fault.path.slice(0, -1)) : path === fault.path);

/** Recorded requests and injected faults; both live only in memory. */
export class Instruments {
  requests: RecordedRequest[] = [];
  faults: Fault[] = [];

  recorder(): MiddlewareHandler {
    return async (c, next) => {
      if (!c.req.path.startsWith('/_control')) {
        const raw = await c.req.raw.clone().text();
        let body: unknown = raw;
        try {
          body = raw ? JSON.parse(raw) : null;
        } catch {
          // kept as text
        }
        const headers = Object.fromEntries(
          [...c.req.raw.headers].map(([k, v]) => [k, k === 'authorization' ? v.replace(/\s.*/, ' [redacted]') : v]),
        );
        this.requests.push({
          method: c.req.method,
          path: c.req.path,
          query: Object.fromEntries(new URL(c.req.url).searchParams),
          headers,
          body: redact(body),
        });
        if (this.requests.length > 5000) this.requests.splice(0, 1000);
      }
      await next();
    };
  }

  injector(): MiddlewareHandler<{ Bindings: HttpBindings }> {
    return async (c, next) => {
      const fault = this.faults.find((f) => matches(f, c.req.method, c.req.path));
      if (!fault || c.req.path.startsWith('/_control')) return next();
      if (fault.times !== undefined && --fault.times <= 0) this.faults.splice(this.faults.indexOf(fault), 1);
      if (fault.delayMs) await new Promise((resolve) => setTimeout(resolve, fault.delayMs));
      if (fault.disconnect) {
        c.env.incoming.socket.destroy();
        return new Response(null, { status: 499 });
      }
      if (fault.status === undefined) return next();
      const body = fault.body === undefined ? null : JSON.stringify(fault.body);
      return new Response(body, {
        status: fault.status,
        headers: { 'Content-Type': 'application/json', ...fault.headers },
      });
    };
  }
}

export interface ControlDeps {
  storage: Storage;
  policy: Policy;
  initialPolicy: Policy;
  captcha: CaptchaTokens;
  dns: DnsZone;
  instruments: Instruments;
}

async function json<T>(c: Context): Promise<T> {
  return (await c.req.json().catch(() => ({}))) as T;
}

/** The test control surface, mounted only with --control. */
export function controlApi(deps: ControlDeps): Hono {
  const { storage, policy, instruments } = deps;
  const api = new Hono();

  api.post('/reset', async (c) => {
    await storage.exec('truncate auth.users, standin.mail_outbox restart identity cascade');
    Object.assign(policy, deps.initialPolicy);
    deps.captcha.clear();
    deps.dns.clear();
    instruments.requests = [];
    instruments.faults = [];
    return c.json({ ok: true });
  });

  api.post('/seed', async (c) => {
    const seed = await json<{
      users?: { email: string; password: string; confirmed?: boolean }[];
      limits?: { email: string; maxRows: number; maxBytes: number }[];
    }>(c);
    const users = [];
    for (const u of seed.users ?? []) {
      // Seeding an existing address keeps the account as it is.
      const user =
        (await findUserByEmail(storage, u.email)) ??
        (await createUser(storage, u.email, await hashPassword(u.password), u.confirmed ?? true, {}));
      users.push({ id: user.id, email: user.email });
    }
    for (const limit of seed.limits ?? []) {
      const user = await findUserByEmail(storage, limit.email);
      if (!user) return c.json({ error: `no account ${limit.email}` }, 404);
      await storage.query(
        `insert into public.sync_limits (user_id, max_rows, max_bytes) values ($1::uuid, $2::bigint, $3::bigint)
         on conflict (user_id) do update set max_rows = excluded.max_rows, max_bytes = excluded.max_bytes`,
        [user.id, String(limit.maxRows), String(limit.maxBytes)],
      );
    }
    return c.json({ users });
  });

  api.patch('/policy', async (c) => {
    Object.assign(policy, await json<Partial<Policy>>(c));
    return c.json(policy);
  });

  api.get('/requests', (c) => {
    const prefix = c.req.query('path') ?? '';
    return c.json(instruments.requests.filter((r) => r.path.startsWith(prefix)));
  });
  api.delete('/requests', (c) => {
    instruments.requests = [];
    return c.json({ ok: true });
  });

  api.post('/faults', async (c) => {
    const fault = await json<Fault>(c);
    if (typeof fault.path !== 'string') return c.json({ error: 'a fault needs a path' }, 400);
    instruments.faults.push(fault);
    return c.json(instruments.faults);
  });
  api.delete('/faults', (c) => {
    instruments.faults = [];
    return c.json({ ok: true });
  });

  api.get('/outbox', async (c) => c.json(await listMail(storage, c.req.query('to') ?? null)));

  // The account's pending codes as if mailed this many seconds earlier, so tests see them expire.
  api.post('/codes/age', async (c) => {
    const { email, seconds } = await json<{ email?: unknown; seconds?: unknown }>(c);
    if (typeof email !== 'string' || typeof seconds !== 'number' || !Number.isFinite(seconds)) {
      return c.json({ error: 'an age needs an email and a number of seconds' }, 400);
    }
    const rows = await storage.query(
      `update auth.one_time_tokens set created_at = created_at - make_interval(secs => $2::double precision)
        where user_id = (select id from auth.users where lower(email) = lower($1)) returning purpose`,
      [email, String(seconds)],
    );
    return c.json({ aged: rows.length });
  });

  api.put('/dns', async (c) => {
    const entry = await json<{ name: string; records: DnsRecord[] | null }>(c);
    deps.dns.set(entry.name, entry.records);
    return c.json({ ok: true });
  });

  // What the backend holds for one account, for checks from outside.
  api.get('/account', async (c) => {
    const rows = await storage.query(
      `select u.id::text as id,
              (select count(*) from public.sync_rows s where s.user_id = u.id)::int as sync_rows,
              (select count(*) from public.dek_wraps w where w.user_id = u.id)::int as wraps,
              (select method from public.dek_wraps w where w.user_id = u.id) as wrap_method,
              (select count(*) from auth.sessions s where s.user_id = u.id)::int as sessions,
              coalesce((select generation from public.dek_generation g where g.user_id = u.id), 1) as generation
         from auth.users u where lower(u.email) = lower($1)`,
      [c.req.query('email') ?? ''],
    );
    const row = rows[0];
    if (!row) return c.json({ exists: false });
    return c.json({
      exists: true,
      id: row.id,
      syncRows: Number(row.sync_rows),
      wraps: Number(row.wraps),
      wrapMethod: row.wrap_method ?? null,
      sessions: Number(row.sessions),
      generation: Number(row.generation),
    });
  });

  return api;
}
