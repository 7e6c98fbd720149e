/** Google's OAuth endpoints: the consent page and its answer, the token endpoint (code with PKCE, refresh) and revoke. */
import { createHash, randomBytes } from 'node:crypto';
import { Hono } from 'hono';
import { b64, oauthError, oauthErrorPage } from './answers.js';
import { token, type GoogleState, type PendingConsent } from './state.js';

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

function loopbackRedirectOk(uri: string): boolean {
  try {
    const url = new URL(uri);
    return url.protocol === 'http:' && ['127.0.0.1', 'localhost', '[::1]'].includes(url.hostname);
  } catch {
    return false;
  }
}

export function oauthRoutes(state: GoogleState): Hono {
  const app = new Hono();
  const clients = new Map(state.options.clients.map((c) => [c.id, c]));
  const accessSeconds = state.options.accessTokenSeconds ?? 3599;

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

  return app;
}
