import { createHash, randomBytes, randomInt } from 'node:crypto';
import type { Policy } from '../config.js';
import { signJwt } from '../jwt.js';
import type { Row, Sql } from '../storage.js';

export interface UserRow {
  id: string;
  email: string;
  encrypted_password: string | null;
  email_confirmed_at: string | null;
  confirmation_sent_at: string | null;
  recovery_sent_at: string | null;
  last_sign_in_at: string | null;
  app_metadata: Record<string, unknown>;
  user_metadata: Record<string, unknown>;
  created_at: string;
  updated_at: string;
}

const iso = (column: string) =>
  `to_char(${column} at time zone 'UTC', 'YYYY-MM-DD"T"HH24:MI:SS.US"Z"') as ${column}`;

const USER_COLUMNS = [
  'id::text as id',
  'email',
  'encrypted_password',
  iso('email_confirmed_at'),
  iso('confirmation_sent_at'),
  iso('recovery_sent_at'),
  iso('last_sign_in_at'),
  'raw_app_meta_data::text as app_metadata',
  'raw_user_meta_data::text as user_metadata',
  iso('created_at'),
  iso('updated_at'),
].join(', ');

function toUser(row: Row): UserRow {
  return {
    ...(row as unknown as UserRow),
    app_metadata: JSON.parse(String(row.app_metadata)) as Record<string, unknown>,
    user_metadata: JSON.parse(String(row.user_metadata)) as Record<string, unknown>,
  };
}

export const normalizeEmail = (email: string) => email.trim().toLowerCase();

export function isValidEmail(email: string): boolean {
  return email.length <= 255 && /^[^\s@]+@[^\s@]+\.[^\s@]+$/.test(email);
}

export async function findUserByEmail(sql: Sql, email: string): Promise<UserRow | null> {
  const rows = await sql.query(`select ${USER_COLUMNS} from auth.users where lower(email) = $1`, [normalizeEmail(email)]);
  return rows[0] ? toUser(rows[0]) : null;
}

export async function findUserById(sql: Sql, id: string): Promise<UserRow | null> {
  const rows = await sql.query(`select ${USER_COLUMNS} from auth.users where id::text = $1`, [id]);
  return rows[0] ? toUser(rows[0]) : null;
}

export async function createUser(
  sql: Sql,
  email: string,
  passwordHash: string,
  confirmed: boolean,
  metadata: Record<string, unknown>,
): Promise<UserRow> {
  const rows = await sql.query(
    `insert into auth.users (email, encrypted_password, email_confirmed_at, raw_user_meta_data)
     values ($1, $2, case when $3::boolean then now() end, $4::jsonb) returning ${USER_COLUMNS}`,
    [normalizeEmail(email), passwordHash, String(confirmed), JSON.stringify(metadata)],
  );
  return toUser(rows[0]!);
}

export async function setPassword(sql: Sql, userId: string, passwordHash: string): Promise<UserRow> {
  const rows = await sql.query(
    `update auth.users set encrypted_password = $2, updated_at = now() where id::text = $1 returning ${USER_COLUMNS}`,
    [userId, passwordHash],
  );
  return toUser(rows[0]!);
}

export async function confirmEmail(sql: Sql, userId: string): Promise<void> {
  await sql.query(
    'update auth.users set email_confirmed_at = coalesce(email_confirmed_at, now()), updated_at = now() where id::text = $1',
    [userId],
  );
}

/** The user as the auth API shows it. */
export function userJson(user: UserRow) {
  const identity = {
    identity_id: user.id,
    id: user.id,
    user_id: user.id,
    identity_data: { email: user.email, email_verified: user.email_confirmed_at !== null, phone_verified: false, sub: user.id },
    provider: 'email',
    last_sign_in_at: user.last_sign_in_at,
    created_at: user.created_at,
    updated_at: user.updated_at,
    email: user.email,
  };
  return {
    id: user.id,
    aud: 'authenticated',
    role: 'authenticated',
    email: user.email,
    email_confirmed_at: user.email_confirmed_at,
    phone: '',
    confirmation_sent_at: user.confirmation_sent_at,
    recovery_sent_at: user.recovery_sent_at,
    confirmed_at: user.email_confirmed_at,
    last_sign_in_at: user.last_sign_in_at,
    app_metadata: user.app_metadata,
    user_metadata: user.user_metadata,
    identities: [identity],
    created_at: user.created_at,
    updated_at: user.updated_at,
    is_anonymous: false,
  };
}

const digest = (text: string) => createHash('sha256').update(text).digest('hex');

export interface SessionContext {
  secret: string;
  issuer: string;
  policy: Policy;
}

function accessToken(ctx: SessionContext, user: UserRow, sessionId: string, method: string) {
  const now = Math.floor(Date.now() / 1000);
  const exp = now + ctx.policy.accessTokenSeconds;
  const token = signJwt(
    {
      aud: 'authenticated',
      exp,
      iat: now,
      iss: ctx.issuer,
      sub: user.id,
      email: user.email,
      phone: '',
      app_metadata: user.app_metadata,
      user_metadata: user.user_metadata,
      role: 'authenticated',
      aal: 'aal1',
      amr: [{ method, timestamp: now }],
      session_id: sessionId,
      is_anonymous: false,
    },
    ctx.secret,
  );
  return { token, exp };
}

async function mintRefreshToken(sql: Sql, sessionId: string, userId: string): Promise<string> {
  const token = randomBytes(24).toString('base64url');
  await sql.query('insert into auth.refresh_tokens (token_hash, session_id, user_id) values ($1, $2::uuid, $3::uuid)', [
    digest(token),
    sessionId,
    userId,
  ]);
  return token;
}

function sessionJson(ctx: SessionContext, user: UserRow, sessionId: string, refreshToken: string, method: string) {
  const access = accessToken(ctx, user, sessionId, method);
  return {
    access_token: access.token,
    token_type: 'bearer',
    expires_in: ctx.policy.accessTokenSeconds,
    expires_at: access.exp,
    refresh_token: refreshToken,
    user: userJson(user),
  };
}

export type SessionJson = ReturnType<typeof sessionJson>;

/** A new session for a user who just proved who they are. */
export async function startSession(sql: Sql, ctx: SessionContext, user: UserRow, method: string): Promise<SessionJson> {
  const session = await sql.query('insert into auth.sessions (user_id) values ($1::uuid) returning id::text as id', [user.id]);
  const sessionId = String(session[0]!.id);
  const rows = await sql.query(
    `update auth.users set last_sign_in_at = now() where id::text = $1 returning ${USER_COLUMNS}`,
    [user.id],
  );
  const refreshToken = await mintRefreshToken(sql, sessionId, user.id);
  return sessionJson(ctx, toUser(rows[0]!), sessionId, refreshToken, method);
}

/** Two tabs refreshing at once both succeed within this many seconds. */
const REUSE_INTERVAL_SECONDS = 10;

export type RefreshOutcome = { ok: true; session: SessionJson } | { ok: false; reason: 'not-found' | 'reused' };

/** Trades a refresh token for a new one; an old token replayed later ends the session. */
export async function refreshSession(sql: Sql, ctx: SessionContext, token: string): Promise<RefreshOutcome> {
  const rows = await sql.query(
    `select session_id::text as session_id, user_id::text as user_id,
            revoked_at is not null as revoked,
            revoked_at > now() - make_interval(secs => ${REUSE_INTERVAL_SECONDS}) as recently_revoked
       from auth.refresh_tokens where token_hash = $1 for update`,
    [digest(token)],
  );
  const row = rows[0];
  if (!row) return { ok: false, reason: 'not-found' };
  const sessionId = String(row.session_id);
  const revoked = row.revoked === true || row.revoked === 't';
  const recent = row.recently_revoked === true || row.recently_revoked === 't';
  if (revoked && !recent) {
    await sql.query('delete from auth.sessions where id::text = $1', [sessionId]);
    return { ok: false, reason: 'reused' };
  }
  const user = await findUserById(sql, String(row.user_id));
  if (!user) return { ok: false, reason: 'not-found' };
  const next = await mintRefreshToken(sql, sessionId, user.id);
  if (!revoked) {
    await sql.query('update auth.refresh_tokens set revoked_at = now(), child_hash = $2 where token_hash = $1', [
      digest(token),
      digest(next),
    ]);
  }
  await sql.query('update auth.sessions set refreshed_at = now() where id::text = $1', [sessionId]);
  return { ok: true, session: sessionJson(ctx, user, sessionId, next, 'token_refresh') };
}

export async function sessionExists(sql: Sql, sessionId: string): Promise<boolean> {
  return (await sql.query('select 1 from auth.sessions where id::text = $1', [sessionId])).length > 0;
}

export async function endSessions(sql: Sql, userId: string, sessionId: string, scope: string): Promise<void> {
  if (scope === 'global') await sql.query('delete from auth.sessions where user_id::text = $1', [userId]);
  else if (scope === 'others') {
    await sql.query('delete from auth.sessions where user_id::text = $1 and id::text <> $2', [userId, sessionId]);
  } else await sql.query('delete from auth.sessions where id::text = $1', [sessionId]);
}

export type CodePurpose = 'confirmation' | 'recovery' | 'email';

const codeHash = (email: string, code: string) => digest(normalizeEmail(email) + code);

/**
 * Seconds until another code of this purpose may be sent to the user, or 0.
 */
export async function secondsUntilNextCode(sql: Sql, userId: string, purpose: CodePurpose, interval: number) {
  const rows = await sql.query(
    `select ceil(extract(epoch from (created_at + make_interval(secs => $3::int) - now())))::int as wait
       from auth.one_time_tokens where user_id::text = $1 and purpose = $2`,
    [userId, purpose, String(interval)],
  );
  return Math.max(0, Number(rows[0]?.wait ?? 0));
}

/** A fresh code replaces any pending one of the same purpose. */
export async function issueCode(sql: Sql, user: UserRow, purpose: CodePurpose, length: number): Promise<string> {
  const code = Array.from({ length }, () => randomInt(10)).join('');
  await sql.query(
    `insert into auth.one_time_tokens (user_id, purpose, token_hash) values ($1::uuid, $2, $3)
     on conflict (user_id, purpose) do update set token_hash = excluded.token_hash, failed_attempts = 0, created_at = now()`,
    [user.id, purpose, codeHash(user.email, code)],
  );
  const column = purpose === 'recovery' ? 'recovery_sent_at' : 'confirmation_sent_at';
  await sql.query(`update auth.users set ${column} = now() where id::text = $1`, [user.id]);
  return code;
}

/**
 * The link form of a pending code, as the mail carries it: whose code it is,
 * then the code's digest. Naming the user lets a wrong link count against
 * that user's code like a wrong typed code.
 */
export const linkToken = (user: Pick<UserRow, 'id' | 'email'>, code: string) => `${user.id}.${codeHash(user.email, code)}`;

const MAX_FAILED_ATTEMPTS = 5;

/**
 * Spends the user's pending code of one of the purposes if the digest is its
 * own and it is not expired. Wrong guesses count whichever form they came in;
 * after five the pending code is void.
 */
async function spendDigest(
  sql: Sql,
  userId: string,
  purposes: readonly CodePurpose[],
  digest: string,
  expirySeconds: number,
): Promise<boolean> {
  const spent = await sql.query(
    `delete from auth.one_time_tokens
      where user_id::text = $1 and purpose = any($2::text[]) and token_hash = $3
        and created_at > now() - make_interval(secs => $4::int)
      returning purpose`,
    [userId, `{${purposes.join(',')}}`, digest, String(expirySeconds)],
  );
  if (spent.length > 0) return true;
  await sql.query(
    `update auth.one_time_tokens set failed_attempts = failed_attempts + 1
      where user_id::text = $1 and purpose = any($2::text[])`,
    [userId, `{${purposes.join(',')}}`],
  );
  await sql.query(
    `delete from auth.one_time_tokens where user_id::text = $1 and failed_attempts >= ${MAX_FAILED_ATTEMPTS}`,
    [userId],
  );
  return false;
}

/** Spends a typed code of one of the purposes; see spendDigest. */
export const spendCode = (
  sql: Sql,
  user: UserRow,
  purposes: readonly CodePurpose[],
  code: string,
  expirySeconds: number,
): Promise<boolean> => spendDigest(sql, user.id, purposes, codeHash(user.email, code), expirySeconds);

/** Spends a code given in its link form; the user it belonged to, or null. */
export async function spendLinkToken(
  sql: Sql,
  token: string,
  purposes: readonly CodePurpose[],
  expirySeconds: number,
): Promise<string | null> {
  const dot = token.indexOf('.');
  if (dot <= 0) return null;
  const userId = token.slice(0, dot);
  return (await spendDigest(sql, userId, purposes, token.slice(dot + 1), expirySeconds)) ? userId : null;
}
