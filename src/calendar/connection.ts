/**
 * The Google connection: consent with PKCE through the browser and the
 * host's loopback listener, code exchange and token refresh through the
 * backend's "google-calendar" function (the client secret never reaches the
 * device), the in-memory access token, revocation and the clean-ups of
 * sign-out, account switch and reset.
 */
import { calculatePKCECodeChallenge, generateRandomCodeVerifier, generateRandomState } from 'oauth4webapi';
import type { LoopbackHost } from '../auth/loopback';
import { runLoopbackAuth } from '../auth/loopback';
import type { Db } from '../db';
import { API_TIMEOUT_MS } from './api';
import { GoogleAuthExpiredError } from './errors';
import {
  clearAllGoogleState,
  clearGoogleStateKeepLegacy,
  clearLegacyTokens,
  deleteAllGoogleLinks,
  getGoogleLink,
  getLegacyTokens,
  isLinkExpired,
  markLinkExpired,
  tombstoneGoogleLink,
  writeGoogleLink,
} from './linkState';

export const ACCESS_TOKEN_MARGIN_MS = 60_000;
export const REVOKE_WAIT_MS = 3_000;

export const GOOGLE_SCOPES = [
  'openid',
  'email',
  'https://www.googleapis.com/auth/calendar.events',
  'https://www.googleapis.com/auth/calendar.calendarlist.readonly',
  'https://www.googleapis.com/auth/calendar.calendars',
];

export interface GoogleEnv {
  db(): Db;
  /** Null when this build has no Google client (Google is then not configured). */
  clientId: string | null;
  accountsOrigin: string;
  tokenOrigin: string;
  apiOrigin: string;
  backendOrigin: string;
  publishableKey: string;
  /** The signed-in backend session's access token, or null when signed out. */
  sessionToken(): Promise<string | null>;
  /** Whether this device has completed its first sync with the account. */
  firstSyncDone(): Promise<boolean>;
  syncNow(): Promise<unknown>;
  loopback: LoopbackHost;
  fetch: typeof fetch;
}

export interface GoogleAccessToken {
  refreshToken: string;
  accessToken: string;
  expiresAt: string;
}

export type GoogleCalendarStatus =
  | { kind: 'signedOut'; hadConnection: boolean }
  | { kind: 'connected'; email: string; expired: boolean }
  | { kind: 'reconnectAfterUpdate'; email: string }
  | { kind: 'notConnected' };

export function isAccessTokenExpired(token: Pick<GoogleAccessToken, 'expiresAt'>, now = Date.now()): boolean {
  return Date.parse(token.expiresAt) - ACCESS_TOKEN_MARGIN_MS <= now;
}

export function createGoogleConnection(env: GoogleEnv) {
  let memory: GoogleAccessToken | null = null;
  let pending: Promise<string | null> | null = null;
  const configured = () => !!env.clientId;

  async function post(action: string, body: Record<string, unknown>, session: string, signal: AbortSignal) {
    const response = await env.fetch(`${env.backendOrigin}/functions/v1/google-calendar`, {
      method: 'POST',
      headers: { apikey: env.publishableKey, Authorization: `Bearer ${session}`, 'Content-Type': 'application/json' },
      body: JSON.stringify({ action, ...body }),
      signal,
    });
    let parsed: unknown = {};
    try {
      parsed = await response.json();
    } catch {
      parsed = {};
    }
    const json = typeof parsed === 'object' && parsed !== null ? (parsed as Record<string, unknown>) : {};
    return { status: response.status, body: json };
  }

  /**
   * One call of the backend function, answer and body within the API's
   * time-out: every push and pull waits on a refresh, so a hung one must not
   * hold them for good.
   */
  async function callFunction(action: string, body: Record<string, unknown>): Promise<{ status: number; body: Record<string, unknown> }> {
    const session = await env.sessionToken();
    if (!session) throw new Error('Sign in to connect Google Calendar');
    const abort = new AbortController();
    let timer: ReturnType<typeof setTimeout> | undefined;
    const timedOut = new Promise<never>((_, reject) => {
      timer = setTimeout(() => {
        abort.abort();
        reject(new Error(`google-calendar ${action} got no answer`));
      }, API_TIMEOUT_MS);
    });
    try {
      return await Promise.race([post(action, body, session, abort.signal), timedOut]);
    } finally {
      clearTimeout(timer);
    }
  }

  const failure = (action: string, answer: { status: number; body: Record<string, unknown> }) =>
    new Error(`google-calendar ${action} answered ${answer.status} ${typeof answer.body.error === 'string' ? answer.body.error : ''}`.trim());

  const logSync = () =>
    env.syncNow().catch((error: unknown) => console.error('[google-calendar] sync after link change failed', error));

  /** Legacy device tokens become the shared link, once this device knows the account's rows. */
  async function migrateLegacyTokens(): Promise<void> {
    const db = env.db();
    const legacy = await getLegacyTokens(db);
    if (!legacy || !(await env.firstSyncDone())) return;
    if (await getGoogleLink(db)) {
      await clearLegacyTokens(db);
      return;
    }
    if (legacy.native || !legacy.refreshToken || legacy.grantExpired) return;
    await writeGoogleLink(db, legacy.email, 'desktop', legacy.refreshToken);
    await clearLegacyTokens(db);
    void logSync();
  }

  async function revokeToken(token: string): Promise<void> {
    const response = await env.fetch(`${env.tokenOrigin}/revoke`, {
      method: 'POST',
      headers: { 'Content-Type': 'application/x-www-form-urlencoded' },
      body: new URLSearchParams({ token }).toString(),
    });
    if (response.status < 200 || response.status > 299) throw new Error(`Google revoke endpoint returned ${response.status}`);
  }

  /** Revokes each token; waits for all of them or the cap, whichever comes first, and never fails. */
  async function revokeAll(tokens: (string | null | undefined)[], failureText = '[google-calendar] revoke failed'): Promise<void> {
    const work = tokens
      .filter((t): t is string => !!t)
      .map((t) => revokeToken(t).catch((error: unknown) => console.error(failureText, error)));
    if (work.length === 0) return;
    let timer: ReturnType<typeof setTimeout> | undefined;
    await Promise.race([
      Promise.all(work),
      new Promise<void>((resolve) => {
        timer = setTimeout(resolve, REVOKE_WAIT_MS);
      }),
    ]);
    clearTimeout(timer);
  }

  async function buildConsent(redirectUri: string, verifier: string) {
    const state = generateRandomState();
    const url = new URL(`${env.accountsOrigin}/o/oauth2/v2/auth`);
    url.search = new URLSearchParams({
      client_id: env.clientId!,
      redirect_uri: redirectUri,
      response_type: 'code',
      scope: GOOGLE_SCOPES.join(' '),
      state,
      code_challenge: await calculatePKCECodeChallenge(verifier),
      code_challenge_method: 'S256',
      access_type: 'offline',
      prompt: 'consent',
    }).toString();
    return { url: url.toString(), state };
  }

  async function connectGoogleCalendar(): Promise<string> {
    if (!configured()) throw new Error('Google Calendar is not configured on this build');
    if (!(await env.sessionToken())) throw new Error('Sign in to connect Google Calendar');
    let verifier: string | null = null;
    const { code, redirectUri } = await runLoopbackAuth((redirect) => {
      verifier = generateRandomCodeVerifier();
      return buildConsent(redirect, verifier);
    }, env.loopback);
    if (!verifier) throw new Error('PKCE code verifier was not generated');
    const answer = await callFunction('exchange', { client: 'desktop', code, redirectUri, codeVerifier: verifier });
    const b = answer.body;
    if (
      answer.status !== 200 ||
      typeof b.refreshToken !== 'string' ||
      typeof b.accessToken !== 'string' ||
      typeof b.expiresAt !== 'string' ||
      typeof b.email !== 'string'
    ) {
      throw failure('exchange', answer);
    }
    const db = env.db();
    await writeGoogleLink(db, b.email, 'desktop', b.refreshToken);
    await clearLegacyTokens(db);
    memory = { refreshToken: b.refreshToken, accessToken: b.accessToken, expiresAt: b.expiresAt };
    void logSync();
    return b.email;
  }

  async function fetchToken(): Promise<string | null> {
    if (!configured() || !(await env.sessionToken())) return null;
    await migrateLegacyTokens();
    const db = env.db();
    const link = await getGoogleLink(db);
    if (!link) return null;
    if (await isLinkExpired(db, link)) throw new GoogleAuthExpiredError();
    if (memory && memory.refreshToken === link.refreshToken && !isAccessTokenExpired(memory)) return memory.accessToken;
    const answer = await callFunction('refresh', { client: link.client, refreshToken: link.refreshToken });
    if (answer.status === 410) {
      memory = null;
      await markLinkExpired(db, link.updatedAt);
      throw new GoogleAuthExpiredError();
    }
    const b = answer.body;
    if (answer.status !== 200 || typeof b.accessToken !== 'string' || typeof b.expiresAt !== 'string') {
      throw failure('refresh', answer);
    }
    memory = { refreshToken: link.refreshToken, accessToken: b.accessToken, expiresAt: b.expiresAt };
    return b.accessToken;
  }

  /** Single flight: callers during a refresh share it. */
  function getValidGoogleAccessToken(): Promise<string | null> {
    if (!pending) {
      pending = fetchToken().finally(() => {
        pending = null;
      });
    }
    return pending;
  }

  async function getGoogleCalendarStatus(): Promise<GoogleCalendarStatus> {
    const db = env.db();
    if (!configured() || !(await env.sessionToken())) {
      const hadConnection = !!(await getGoogleLink(db)) || !!(await getLegacyTokens(db));
      return { kind: 'signedOut', hadConnection };
    }
    await migrateLegacyTokens();
    const link = await getGoogleLink(db);
    if (link) return { kind: 'connected', email: link.email, expired: await isLinkExpired(db, link) };
    const legacy = await getLegacyTokens(db);
    if (legacy) return { kind: 'reconnectAfterUpdate', email: legacy.email };
    return { kind: 'notConnected' };
  }

  async function disconnectGoogleCalendar(): Promise<void> {
    const db = env.db();
    const link = await getGoogleLink(db);
    const legacy = await getLegacyTokens(db);
    if (link) await tombstoneGoogleLink(db);
    memory = null;
    await clearAllGoogleState(db);
    if (link) void logSync();
    await revokeAll([link?.refreshToken, legacy?.refreshToken]);
  }

  async function wipeGoogleCalendarState(): Promise<void> {
    const db = env.db();
    const legacy = await getLegacyTokens(db);
    memory = null;
    await clearAllGoogleState(db);
    await deleteAllGoogleLinks(db);
    await revokeAll([legacy?.refreshToken]);
  }

  async function forgetGoogleCalendarOnSignOut(): Promise<void> {
    memory = null;
    await clearGoogleStateKeepLegacy(env.db());
  }

  async function forgetGoogleCalendarOnSwitch(): Promise<void> {
    memory = null;
    await clearAllGoogleState(env.db());
    await deleteAllGoogleLinks(env.db());
  }

  async function revokeGoogleOnAccountDeletion(): Promise<void> {
    const db = env.db();
    const link = await getGoogleLink(db);
    const legacy = await getLegacyTokens(db);
    await revokeAll([link?.refreshToken, legacy?.refreshToken], '[google-calendar] revoke after deletion failed');
  }

  async function isGoogleGrantExpired(): Promise<boolean> {
    const link = await getGoogleLink(env.db());
    return !!link && (await isLinkExpired(env.db(), link));
  }

  async function getConnectedEmail(): Promise<string | null> {
    if (!(await env.sessionToken())) return null;
    return (await getGoogleLink(env.db()))?.email ?? null;
  }

  return {
    isConfigured: configured,
    connectGoogleCalendar,
    getValidGoogleAccessToken,
    getGoogleCalendarStatus,
    disconnectGoogleCalendar,
    wipeGoogleCalendarState,
    forgetGoogleCalendarOnSignOut,
    forgetGoogleCalendarOnSwitch,
    revokeGoogleOnAccountDeletion,
    isGoogleGrantExpired,
    getConnectedEmail,
    revokeToken,
  };
}

export type GoogleConnection = ReturnType<typeof createGoogleConnection>;
