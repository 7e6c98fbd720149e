/**
 * The "google-calendar" edge function: exchanges an authorisation code and
 * refreshes access tokens at Google's token endpoint with the client secret,
 * which stays here. Tokens, codes and verifiers pass through and are never
 * logged or kept.
 */
import type { Context } from 'hono';

export interface GoogleFunctionConfig {
  /** Origin of Google's token endpoint ("/token"). */
  tokenOrigin: string;
  /** OAuth clients by the app's client kind ("desktop", "web"). */
  clients: Record<string, { id: string; secret: string }>;
}

type Body = Record<string, unknown>;

const text = (v: unknown) => (typeof v === 'string' && v.trim() !== '' ? v : null);

function emailOfIdToken(idToken: unknown): string | null {
  const payload = typeof idToken === 'string' ? idToken.split('.')[1] : undefined;
  if (!payload) return null;
  try {
    const claims = JSON.parse(Buffer.from(payload, 'base64url').toString('utf8')) as { email?: unknown };
    return text(claims.email);
  } catch {
    return null;
  }
}

async function tokenRequest(config: GoogleFunctionConfig, form: Record<string, string>) {
  const response = await fetch(`${config.tokenOrigin}/token`, {
    method: 'POST',
    headers: { 'Content-Type': 'application/x-www-form-urlencoded' },
    body: new URLSearchParams(form).toString(),
    signal: AbortSignal.timeout(15_000),
  });
  const body = (await response.json().catch(() => ({}))) as Body;
  return { status: response.status, body };
}

const expiresAt = (expiresIn: unknown) =>
  new Date(Date.now() + (typeof expiresIn === 'number' && expiresIn > 0 ? expiresIn : 3600) * 1000).toISOString();

/** Handles one call by a signed-in user. */
export async function googleCalendarFunction(c: Context, config: GoogleFunctionConfig) {
  const body = (await c.req.json().catch(() => null)) as Body | null;
  if (!body || typeof body !== 'object') return c.json({ error: 'body must be JSON' }, 400);
  const client = config.clients[String(body.client ?? '')];
  if (!client) return c.json({ error: 'unknown client' }, 400);
  try {
    if (body.action === 'exchange') {
      const code = text(body.code);
      const redirectUri = text(body.redirectUri);
      const codeVerifier = text(body.codeVerifier);
      if (!code || !redirectUri || !codeVerifier) return c.json({ error: 'code, redirectUri and codeVerifier are required' }, 400);
      const answer = await tokenRequest(config, {
        grant_type: 'authorization_code',
        code,
        redirect_uri: redirectUri,
        code_verifier: codeVerifier,
        client_id: client.id,
        client_secret: client.secret,
      });
      if (answer.status !== 200) return c.json({ error: text(answer.body.error) ?? 'exchange_failed' }, 400);
      const email = emailOfIdToken(answer.body.id_token);
      if (!text(answer.body.refresh_token) || !text(answer.body.access_token) || !email) {
        return c.json({ error: 'Google returned no refresh token or e-mail' }, 502);
      }
      return c.json({
        refreshToken: answer.body.refresh_token,
        accessToken: answer.body.access_token,
        expiresAt: expiresAt(answer.body.expires_in),
        email,
      });
    }
    if (body.action === 'refresh') {
      const refreshToken = text(body.refreshToken);
      if (!refreshToken) return c.json({ error: 'refreshToken is required' }, 400);
      const answer = await tokenRequest(config, {
        grant_type: 'refresh_token',
        refresh_token: refreshToken,
        client_id: client.id,
        client_secret: client.secret,
      });
      // Google no longer honours the grant: the app must connect again.
      if (answer.status === 400 && answer.body.error === 'invalid_grant') return c.json({ error: 'invalid_grant' }, 410);
      if (answer.status !== 200 || !text(answer.body.access_token)) {
        return c.json({ error: text(answer.body.error) ?? 'refresh_failed' }, 502);
      }
      return c.json({ accessToken: answer.body.access_token, expiresAt: expiresAt(answer.body.expires_in) });
    }
    return c.json({ error: 'unknown action' }, 400);
  } catch {
    return c.json({ error: 'Google token endpoint unreachable' }, 502);
  }
}
