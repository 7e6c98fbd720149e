import type { SupabaseClient } from '@supabase/supabase-js';
import { useAuthStore, type AuthUser } from './authStore';
import { getCaptchaToken } from './captcha';
import { createRecoveryClient, releaseClient } from './client';
import { DeleteRpcError, toResetError, WrongCodeError, WrongPasswordError } from './errors';
import { accountHooks } from './hooks';
import { normalizeResetCode } from './passwords';

export { isPasswordless } from './users';

export type IdentityProof = { password: string } | { code: string };
export type ProvenWork<T> = (client: SupabaseClient) => Promise<T>;

/** Runs a proof on a throw-away client that is signed out and released whatever happens. */
async function onThrowAwayClient<T>(prove: (client: SupabaseClient) => Promise<T>): Promise<T> {
  const client = createRecoveryClient();
  try {
    return await prove(client);
  } finally {
    await releaseClient(client);
  }
}

export async function verifyPassword<T = undefined>(
  user: Pick<AuthUser, 'id' | 'email'>,
  password: string,
  callback?: ProvenWork<T>,
): Promise<T | undefined> {
  const captchaToken = await getCaptchaToken();
  return onThrowAwayClient(async (client) => {
    const { data, error } = await client.auth.signInWithPassword({
      email: user.email,
      password,
      options: { captchaToken },
    });
    if (error) {
      if (error.code === 'invalid_credentials' || /invalid login credentials/i.test(error.message)) {
        throw new WrongPasswordError();
      }
      throw new Error(error.message);
    }
    if (data.user?.id !== user.id) throw new Error('the password proved a different account');
    return callback ? callback(client) : undefined;
  });
}

async function verifyCode<T>(user: Pick<AuthUser, 'id' | 'email'>, code: string, callback: ProvenWork<T>): Promise<T> {
  return onThrowAwayClient(async (client) => {
    const { data, error } = await client.auth.verifyOtp({
      email: user.email,
      token: normalizeResetCode(code),
      type: 'email',
    });
    if (error) {
      const reset = toResetError(error);
      throw reset.kind === 'invalid-code' ? new WrongCodeError() : reset;
    }
    if (data.user?.id !== user.id) throw new Error('the code proved a different account');
    return callback(client);
  });
}

/** Proves the signed-in user's identity by password or mailed code, then runs the work as them. */
export async function verifyIdentity<T>(
  user: Pick<AuthUser, 'id' | 'email'>,
  proof: IdentityProof,
  callback: ProvenWork<T>,
): Promise<T> {
  if ('password' in proof) return (await verifyPassword(user, proof.password, callback)) as T;
  return verifyCode(user, proof.code, callback);
}

/** Mails a one-time code to an existing account, for a proof by code. */
export async function sendReauthCode(email: string): Promise<void> {
  const captchaToken = await getCaptchaToken();
  await onThrowAwayClient(async (client) => {
    const { error } = await client.auth.signInWithOtp({
      email,
      options: { shouldCreateUser: false, captchaToken },
    });
    if (error) throw toResetError(error);
  });
}

/** Deletes the account on the backend after a fresh proof; the device keeps its records. */
export async function deleteAccount(proof: IdentityProof): Promise<void> {
  const user = useAuthStore.getState().user;
  if (!user) throw new Error('not signed in');
  await verifyIdentity(user, proof, async (client) => {
    const { error } = await client.rpc('delete_my_account');
    if (error) throw new DeleteRpcError(error.message);
  });
  try {
    await accountHooks().revokeGoogleOnAccountDeletion();
  } catch (error) {
    console.warn('[google-calendar] revoke after deletion failed', error);
  }
  await finishAccountDeletion();
}

export async function finishAccountDeletion(): Promise<void> {
  try {
    await useAuthStore.getState().signOut();
  } catch {
    // the account is gone either way
  }
  try {
    await accountHooks().clearCursorAndDek();
  } catch {
    // nothing left to clear
  }
}

export type DeleteErrorClass = 'gone' | 'wrong' | 'wrong-code' | 'failed';

/**
 * After a deletion call that failed, the account may be gone already, so its
 * password no longer signs in: a wrong password then means "gone".
 */
export function classifyDeleteError(error: unknown, failedAtDeletionBefore: boolean): DeleteErrorClass {
  if (error instanceof WrongPasswordError) return failedAtDeletionBefore ? 'gone' : 'wrong';
  if (error instanceof WrongCodeError) return 'wrong-code';
  return 'failed';
}
