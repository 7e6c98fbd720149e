import { verifyJwt, type AccessClaims } from './jwt.js';
import type { Sql, Storage } from './storage.js';

/** Who a data or function request runs as. */
export type Requester = { role: 'anon' } | { role: 'authenticated'; claims: AccessClaims };

export type RequesterCheck =
  | { ok: true; requester: Requester }
  | { ok: false; reason: 'no-api-key' | 'bad-api-key' | 'bad-jwt' | 'expired-jwt' };

/**
 * The gateway's view of a request: a known publishable key in `apikey`, then
 * either no user (the key itself or nothing as bearer) or a valid access token.
 */
export function checkRequester(
  headers: { apikey?: string | null; authorization?: string | null },
  publishableKeys: readonly string[],
  jwtSecret: string,
): RequesterCheck {
  const apikey = headers.apikey ?? null;
  if (!apikey) return { ok: false, reason: 'no-api-key' };
  if (!publishableKeys.includes(apikey)) return { ok: false, reason: 'bad-api-key' };
  const match = /^Bearer\s+(.+)$/i.exec(headers.authorization ?? '');
  const token = match?.[1]?.trim();
  if (!token || publishableKeys.includes(token)) return { ok: true, requester: { role: 'anon' } };
  const check = verifyJwt(token, jwtSecret);
  if (!check.ok) return { ok: false, reason: check.reason === 'expired' ? 'expired-jwt' : 'bad-jwt' };
  return { ok: true, requester: { role: 'authenticated', claims: check.claims } };
}

/**
 * Runs work in one transaction as the request's database role, with the
 * token's claims visible to auth.uid() and row-level security.
 */
export function asRequester<T>(storage: Storage, requester: Requester, work: (sql: Sql) => Promise<T>): Promise<T> {
  const claims = requester.role === 'anon' ? { role: 'anon' } : requester.claims;
  const sub = requester.role === 'anon' ? '' : requester.claims.sub;
  return storage.transaction(async (sql) => {
    await sql.query(
      `select set_config('request.jwt.claims', $1, true), set_config('request.jwt.claim.sub', $2, true),
              set_config('request.jwt.claim.role', $3, true), set_config('TimeZone', 'UTC', true),
              set_config('statement_timeout', '30s', true), set_config('role', $3, true)`,
      [JSON.stringify(claims), sub, requester.role],
    );
    return work(sql);
  });
}
