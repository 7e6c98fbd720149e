import { Hono, type Context } from 'hono';
import type { Policy } from '../config.js';
import type { CaptchaTokens } from '../captcha.js';
import { verifyJwt, type AccessClaims } from '../jwt.js';
import { sendMail } from '../mail.js';
import { hashPassword, verifyPassword } from '../passwords.js';
import type { Storage } from '../storage.js';
import {
  confirmEmail,
  createUser,
  endSessions,
  findUserByEmail,
  findUserById,
  isValidEmail,
  issueCode,
  linkToken,
  normalizeEmail,
  refreshSession,
  secondsUntilNextCode,
  sessionExists,
  setPassword,
  spendCode,
  spendLinkToken,
  startSession,
  userJson,
  type CodePurpose,
  type SessionContext,
  type UserRow,
} from './accounts.js';
import { AUTH_API_VERSION, AuthRefusal, refusals } from './errors.js';

export interface AuthDeps {
  storage: Storage;
  policy: Policy;
  captcha: CaptchaTokens;
  jwtSecret: string;
}

type Body = Record<string, unknown>;

async function readBody(c: Context): Promise<Body> {
  const text = await c.req.text();
  if (text.trim() === '') return {};
  let value: unknown;
  try {
    value = JSON.parse(text);
  } catch {
    throw refusals.badJson();
  }
  if (typeof value !== 'object' || value === null || Array.isArray(value)) throw refusals.badJson();
  return value as Body;
}

const text = (value: unknown) => (typeof value === 'string' ? value : '');

/** Which stored code purposes a verification type may spend. */
const VERIFY_PURPOSES: Record<string, CodePurpose[]> = {
  recovery: ['recovery'],
  email: ['email', 'confirmation'],
  magiclink: ['email'],
  signup: ['confirmation'],
};

/** The auth API under /auth/v1, for e-mail and password accounts. */
export function authApi(deps: AuthDeps): Hono {
  const { storage, policy, captcha } = deps;
  const api = new Hono();

  api.use('*', async (c, next) => {
    await next();
    c.header('X-Supabase-Api-Version', AUTH_API_VERSION);
  });

  api.onError((error, c) => {
    const refusal =
      error instanceof AuthRefusal
        ? error
        : (console.error('[backend] auth request failed:', error),
          new AuthRefusal(500, 'unexpected_failure', 'Unexpected failure, please check server logs for more information'));
    c.header('X-Supabase-Api-Version', AUTH_API_VERSION);
    return c.json(refusal.body(), refusal.status as 400);
  });

  const sessionContext = (c: Context): SessionContext => ({
    secret: deps.jwtSecret,
    issuer: `${new URL(c.req.url).origin}/auth/v1`,
    policy,
  });

  const requireCaptcha = (body: Body) => {
    if (!policy.captchaRequired) return;
    const security = body.gotrue_meta_security as { captcha_token?: unknown } | undefined;
    if (!captcha.consume(security?.captcha_token)) throw refusals.captcha();
  };

  const checkNewPassword = (password: string) => {
    if ([...password].length < policy.minPasswordLength) throw refusals.weakPassword(policy.minPasswordLength);
  };

  /** Sends a code of one purpose unless one went out too recently. */
  const mailCode = async (c: Context, user: UserRow, purpose: CodePurpose) =>
    storage.transaction(async (sql) => {
      const wait = await secondsUntilNextCode(sql, user.id, purpose, policy.emailIntervalSeconds);
      if (wait > 0) throw refusals.rateLimited(wait);
      const code = await issueCode(sql, user, purpose, policy.otpLength);
      const minutes = Math.round(policy.otpExpirySeconds / 60);
      const link = `${new URL(c.req.url).origin}/auth/v1/verify?type=signup&token=${linkToken(user, code)}`;
      const mail = {
        confirmation: {
          subject: 'Confirm your e-mail address',
          body: `Enter this code to confirm your address: ${code}\nor open ${link}\n\nIf you did not sign up, ignore this message.`,
        },
        recovery: {
          subject: 'Your password reset code',
          body: `Enter this code to choose a new password: ${code}\n\nIt expires in ${minutes} minutes. If you did not ask for it, ignore this message.`,
        },
        email: {
          subject: 'Your one-time code',
          body: `Enter this code to confirm it is you: ${code}\n\nIt expires in ${minutes} minutes. If you did not ask for it, ignore this message.`,
        },
      }[purpose];
      await sendMail(sql, { to: user.email, kind: purpose, code, ...mail });
    });

  /** The access token's claims, for a session that still exists. */
  const bearer = async (c: Context): Promise<AccessClaims> => {
    const match = /^Bearer\s+(.+)$/i.exec(c.req.header('authorization') ?? '');
    if (!match) throw refusals.noAuthorization();
    const check = verifyJwt(match[1]!.trim(), deps.jwtSecret);
    if (!check.ok) {
      throw check.reason === 'expired' ? refusals.badJwt('token is expired') : refusals.badJwt(`token is ${check.reason}`);
    }
    if (!(await sessionExists(storage, check.claims.session_id))) throw refusals.sessionNotFound();
    return check.claims;
  };

  api.post('/signup', async (c) => {
    const body = await readBody(c);
    requireCaptcha(body);
    const email = normalizeEmail(text(body.email));
    if (!isValidEmail(email)) throw refusals.invalidEmail();
    const password = text(body.password);
    if (!password) throw refusals.missingPassword();
    checkNewPassword(password);
    const metadata = typeof body.data === 'object' && body.data !== null ? (body.data as Record<string, unknown>) : {};
    const existing = await findUserByEmail(storage, email);
    if (existing) {
      if (!policy.confirmSignups) throw refusals.userExists();
      // Waiting for confirmation: answer as for a new address, so sign-up
      // does not reveal which addresses have accounts.
      if (existing.email_confirmed_at === null) await mailCode(c, existing, 'confirmation').catch(() => undefined);
      return c.json({ ...userJson(existing), id: crypto.randomUUID(), identities: [] });
    }
    const hash = await hashPassword(password);
    const user = await storage.transaction((sql) => createUser(sql, email, hash, !policy.confirmSignups, metadata));
    if (policy.confirmSignups) {
      await mailCode(c, user, 'confirmation');
      return c.json(userJson((await findUserById(storage, user.id))!));
    }
    return c.json(await storage.transaction((sql) => startSession(sql, sessionContext(c), user, 'password')));
  });

  api.post('/token', async (c) => {
    const grant = c.req.query('grant_type');
    const body = await readBody(c);
    if (grant === 'password') {
      requireCaptcha(body);
      const user = await findUserByEmail(storage, text(body.email));
      const password = text(body.password);
      if (!user || !password || !(await verifyPassword(password, user.encrypted_password))) {
        throw refusals.invalidCredentials();
      }
      if (user.email_confirmed_at === null) throw refusals.notConfirmed();
      return c.json(await storage.transaction((sql) => startSession(sql, sessionContext(c), user, 'password')));
    }
    if (grant === 'refresh_token') {
      const token = text(body.refresh_token);
      if (!token) throw refusals.refreshNotFound();
      const outcome = await storage.transaction((sql) => refreshSession(sql, sessionContext(c), token));
      if (!outcome.ok) throw outcome.reason === 'reused' ? refusals.refreshReused() : refusals.refreshNotFound();
      return c.json(outcome.session);
    }
    throw refusals.unsupportedGrant();
  });

  api.post('/logout', async (c) => {
    const claims = await bearer(c);
    await endSessions(storage, claims.sub, claims.session_id, c.req.query('scope') ?? 'global');
    return c.body(null, 204);
  });

  api.post('/recover', async (c) => {
    const body = await readBody(c);
    requireCaptcha(body);
    const email = normalizeEmail(text(body.email));
    if (!isValidEmail(email)) throw refusals.invalidEmail();
    const user = await findUserByEmail(storage, email);
    // Unknown addresses get the same answer, so this does not reveal accounts.
    if (user) await mailCode(c, user, 'recovery');
    return c.json({});
  });

  api.post('/otp', async (c) => {
    const body = await readBody(c);
    requireCaptcha(body);
    const email = normalizeEmail(text(body.email));
    if (!isValidEmail(email)) throw refusals.invalidEmail();
    const user = await findUserByEmail(storage, email);
    // Codes sign in existing accounts only; accounts are made by sign-up.
    if (!user) throw refusals.otpDisabled();
    await mailCode(c, user, 'email');
    return c.json({});
  });

  api.post('/verify', async (c) => {
    const body = await readBody(c);
    const purposes = VERIFY_PURPOSES[text(body.type)];
    if (!purposes) throw refusals.unsupportedType();
    const session = await storage.transaction(async (sql) => {
      let user: UserRow | null;
      if (text(body.token_hash)) {
        const id = await spendLinkToken(sql, text(body.token_hash), purposes, policy.otpExpirySeconds);
        user = id ? await findUserById(sql, id) : null;
      } else {
        user = await findUserByEmail(sql, text(body.email));
        if (user && !(await spendCode(sql, user, purposes, text(body.token), policy.otpExpirySeconds))) user = null;
      }
      if (!user) return null;
      await confirmEmail(sql, user.id);
      const fresh = (await findUserById(sql, user.id))!;
      return startSession(sql, sessionContext(c), fresh, body.type === 'recovery' ? 'recovery' : 'otp');
    });
    if (!session) throw refusals.otpExpired();
    return c.json(session);
  });

  // The link in a confirmation mail.
  api.get('/verify', async (c) => {
    const purposes = VERIFY_PURPOSES[c.req.query('type') ?? ''];
    const token = c.req.query('token') ?? '';
    const userId =
      purposes && token
        ? await storage.transaction(async (sql) => {
            const id = await spendLinkToken(sql, token, purposes, policy.otpExpirySeconds);
            if (id) await confirmEmail(sql, id);
            return id;
          })
        : null;
    const message = userId ? 'Your e-mail address is confirmed. You can sign in now.' : 'This link has expired or was used already.';
    return c.html(
      `<!doctype html><html lang="en"><head><meta charset="utf-8"><title>velmarind</title></head><body><p>${message}</p></body></html>`,
      userId ? 200 : 403,
    );
  });

  api.get('/user', async (c) => {
    const claims = await bearer(c);
    const user = await findUserById(storage, claims.sub);
    if (!user) throw refusals.userNotFound();
    return c.json(userJson(user));
  });

  api.put('/user', async (c) => {
    const claims = await bearer(c);
    const body = await readBody(c);
    const user = await findUserById(storage, claims.sub);
    if (!user) throw refusals.userNotFound();
    if (typeof body.password !== 'string') return c.json(userJson(user));
    checkNewPassword(body.password);
    if (await verifyPassword(body.password, user.encrypted_password)) throw refusals.samePassword();
    const hash = await hashPassword(body.password);
    return c.json(userJson(await setPassword(storage, user.id, hash)));
  });

  api.all('*', () => {
    throw refusals.notFound();
  });

  return api;
}
