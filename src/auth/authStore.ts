import type { Session, SupabaseClient, User } from '@supabase/supabase-js';
import { create } from 'zustand';
import { getCaptchaToken } from './captcha';
import { createRecoveryClient, getSupabase, releaseClient } from './client';
import { PasswordResetError, toResetError } from './errors';
import { accountHooks } from './hooks';
import { isPasswordless } from './users';
import { normalizeResetCode } from './passwords';
import { isSyncConfigured } from './settings';

export interface AuthUser {
  id: string;
  email: string;
  passwordless?: true;
}

export type AuthStatus = 'unknown' | 'signed-in' | 'signed-out';

export interface AuthState {
  user: AuthUser | null;
  status: AuthStatus;
  signUp(email: string, password: string): Promise<{ needsConfirmation: boolean }>;
  signIn(email: string, password: string): Promise<void>;
  signOut(): Promise<void>;
  restore(): Promise<void>;
  requestPasswordReset(email: string): Promise<void>;
  resetPassword(email: string, code: string, newPassword: string): Promise<void>;
  cancelPasswordReset(): void;
}

/** A backend user becomes a store user only when it has an e-mail. */
export function toAuthUser(user: User | null | undefined): AuthUser | null {
  if (!user?.email) return null;
  return { id: user.id, email: user.email, ...(isPasswordless(user) ? { passwordless: true as const } : {}) };
}

function fromSession(session: Session | null): Pick<AuthState, 'user' | 'status'> {
  const user = toAuthUser(session?.user);
  return { user, status: user ? 'signed-in' : 'signed-out' };
}

const SIGNED_OUT = { user: null, status: 'signed-out' } as const;

// The reset keeps at most one verified recovery session, keyed by e-mail and code.
let recovery: { key: string; client: SupabaseClient } | null = null;
let resetCancellations = 0;

async function releaseRecovery(): Promise<void> {
  const held = recovery;
  recovery = null;
  if (held) await releaseClient(held.client);
}

async function forgetKeyNow(): Promise<void> {
  try {
    await accountHooks().forgetCachedKey();
  } catch (error) {
    console.warn('[auth] could not forget the cached key', error);
  }
}

/** Forgets the cached key once no sync uses it. */
async function forgetCachedKey(): Promise<void> {
  try {
    await accountHooks().withSyncPaused(forgetKeyNow);
  } catch (error) {
    console.warn('[auth] could not forget the cached key', error);
  }
}

/**
 * Changes the client's session only once no sync runs under the old one: a
 * running sync is asked to stop at its next step, and none starts meanwhile.
 * A sync that went on would send the rest of one account's rows under the
 * other account's session.
 */
function withNoSync<T>(change: () => Promise<T>): Promise<T> {
  const hooks = accountHooks();
  hooks.stopSync();
  return hooks.withSyncPaused(change);
}

async function cleanGoogleAfterSignOut(): Promise<void> {
  try {
    await accountHooks().forgetGoogleCalendarOnSignOut();
  } catch (error) {
    console.warn('[google-calendar] sign-out cleanup failed', error);
  }
}

export const useAuthStore = create<AuthState>()((set, get) => ({
  user: null,
  status: 'unknown',

  async signUp(email, password) {
    const captchaToken = await getCaptchaToken();
    const { data, error } = await withNoSync(() => getSupabase().auth.signUp({ email: email.trim(), password, options: { captchaToken } }));
    if (error) {
      set(SIGNED_OUT);
      throw new Error(error.message);
    }
    if (!data.session) {
      set(SIGNED_OUT);
      return { needsConfirmation: true };
    }
    set(fromSession(data.session));
    return { needsConfirmation: false };
  },

  async signIn(email, password) {
    const captchaToken = await getCaptchaToken();
    const { data, error } = await withNoSync(() =>
      getSupabase().auth.signInWithPassword({ email: email.trim(), password, options: { captchaToken } }),
    );
    if (error) {
      set(SIGNED_OUT);
      throw new Error(error.message);
    }
    set(fromSession(data.session));
  },

  async signOut() {
    // Signed out before the client reports it, so the session listener, which
    // cleans up after sign-outs the user did not start, leaves this one alone;
    // a running sync sees its user gone and stops.
    set(SIGNED_OUT);
    const { error } = await withNoSync(async () => {
      const out = await getSupabase().auth.signOut({ scope: 'local' });
      await forgetKeyNow();
      return out;
    });
    await cleanGoogleAfterSignOut();
    if (error) throw new Error(error.message);
  },

  async restore() {
    const { data } = await getSupabase().auth.getSession();
    set(fromSession(data.session));
  },

  async requestPasswordReset(email) {
    const captchaToken = await getCaptchaToken();
    const { error } = await getSupabase().auth.resetPasswordForEmail(email.trim(), { captchaToken });
    if (error) throw toResetError(error);
  },

  async resetPassword(email, code, newPassword) {
    const address = email.trim();
    const token = normalizeResetCode(code);
    const key = `${address}\n${token}`;
    if (recovery?.key !== key) {
      await releaseRecovery();
      const cancellations = resetCancellations;
      const client = createRecoveryClient();
      const { error } = await client.auth.verifyOtp({ email: address, token, type: 'recovery' });
      if (error || cancellations !== resetCancellations) {
        await releaseClient(client);
        throw error ? toResetError(error) : new Error('password reset cancelled');
      }
      recovery = { key, client };
    }
    const { error } = await recovery.client.auth.updateUser({ password: newPassword });
    if (error) throw toResetError(error);
    await releaseRecovery();
    try {
      await get().signIn(address, newPassword);
    } catch (error) {
      throw new PasswordResetError(error instanceof Error ? error.message : String(error), 'signin-failed');
    }
  },

  cancelPasswordReset() {
    resetCancellations++;
    void releaseRecovery();
  },
}));

/** Reads the stored session at start; nothing happens without a configured backend. */
export async function restoreIfConfigured(): Promise<void> {
  if (!isSyncConfigured()) return;
  try {
    await useAuthStore.getState().restore();
  } catch (error) {
    console.warn('[auth] could not read the session', error);
    useAuthStore.setState(SIGNED_OUT);
  }
}

let unsubscribe: (() => void) | null = null;

/** Follows the client's session for the whole run; a second call returns the first remover. */
export function subscribeAuth(): () => void {
  if (unsubscribe) return unsubscribe;
  const { data } = getSupabase().auth.onAuthStateChange((_event, session) => {
    const before = useAuthStore.getState().user;
    const next = fromSession(session);
    useAuthStore.setState(next);
    if (before && !next.user) {
      // Outside the client's own callback, which must not wait on other work.
      setTimeout(() => {
        void forgetCachedKey();
        void cleanGoogleAfterSignOut();
      }, 0);
    }
  });
  unsubscribe = () => {
    data.subscription.unsubscribe();
    unsubscribe = null;
  };
  return unsubscribe;
}
