import { afterAll, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { START_TIMEOUT_MS, startTestBackend, type TestBackend } from '../../backend/src/testing';
import { useAuthStore, subscribeAuth } from './authStore';
import { provideCaptcha } from './captcha';
import { createRecoveryClient, getSupabase, resetSupabaseForTests } from './client';
import { checkSignupEmail, setDisposableListLoaderForTests } from './emailCheck';
import { PasswordResetError, WrongCodeError, WrongPasswordError } from './errors';
import { resetAccountHooksForTests, setAccountHooks, type AccountHooks } from './hooks';
import { deleteAccount, sendReauthCode, verifyIdentity, verifyPassword } from './identity';
import { configureBackend } from './settings';

// supabase-js makes a realtime client eagerly; Node 20 has no WebSocket and none is opened here.
if (!('WebSocket' in globalThis)) (globalThis as Record<string, unknown>).WebSocket = class {};

const PASSWORD = 'correct horse battery';
let backend: TestBackend;
const hooks = {
  forgetCachedKey: vi.fn(async () => undefined),
  clearCursorAndDek: vi.fn(async () => undefined),
  forgetGoogleCalendarOnSignOut: vi.fn(async () => undefined),
  revokeGoogleOnAccountDeletion: vi.fn(async () => undefined),
};
const pauses = vi.fn();
const withSyncPaused: AccountHooks['withSyncPaused'] = (operation) => {
  pauses();
  return operation();
};

beforeAll(async () => {
  backend = await startTestBackend();
  provideCaptcha(() => backend.captchaToken());
}, START_TIMEOUT_MS);
afterAll(() => backend?.close());
beforeEach(async () => {
  await backend.control('POST', '/reset');
  configureBackend({
    backendOrigin: backend.url,
    backendPublishableKey: backend.publishableKey,
    dohResolver: `${backend.url}/dns-query`,
  });
  resetSupabaseForTests();
  resetAccountHooksForTests();
  setAccountHooks({ ...hooks, withSyncPaused });
  [...Object.values(hooks), pauses].forEach((hook) => hook.mockClear());
  useAuthStore.setState({ user: null, status: 'unknown' });
});

const seed = (email: string, password = PASSWORD) =>
  backend.control<{ users: { id: string }[] }>('POST', '/seed', { users: [{ email, password }] }).then((r) => r.users[0]!.id);
const account = (email: string) => backend.control<Record<string, unknown>>('GET', `/account?email=${email}`);
const requests = (path: string) => backend.control<unknown[]>('GET', `/requests?path=${path}`);

describe('sign-up, sign-in and sign-out', () => {
  it('signs a new account in, or leaves it signed out while it waits for confirmation', async () => {
    await expect(useAuthStore.getState().signUp(' fresh@example.com ', PASSWORD)).resolves.toEqual({ needsConfirmation: false });
    expect(useAuthStore.getState()).toMatchObject({ status: 'signed-in', user: { email: 'fresh@example.com' } });

    await backend.control('PATCH', '/policy', { confirmSignups: true });
    await expect(useAuthStore.getState().signUp('waiting@example.com', PASSWORD)).resolves.toEqual({ needsConfirmation: true });
    expect(useAuthStore.getState()).toMatchObject({ status: 'signed-out', user: null });
  });

  it('fails a short password with the backend message and stays signed out', async () => {
    await expect(useAuthStore.getState().signUp('short@example.com', 'seven77')).rejects.toThrow(
      'Password should be at least 8 characters.',
    );
    expect(useAuthStore.getState().status).toBe('signed-out');
  });

  it('signs in, and a wrong password fails with the backend message', async () => {
    const id = await seed('me@example.com');
    await expect(useAuthStore.getState().signIn('me@example.com', 'nope nope nope')).rejects.toThrow('Invalid login credentials');
    expect(useAuthStore.getState().status).toBe('signed-out');
    await useAuthStore.getState().signIn(' me@example.com', PASSWORD);
    expect(useAuthStore.getState()).toMatchObject({ status: 'signed-in', user: { id, email: 'me@example.com' } });
    expect(useAuthStore.getState().user?.passwordless).toBeUndefined();
  });

  it('signs out the local session only and forgets the cached key with sync paused', async () => {
    await seed('me@example.com');
    await useAuthStore.getState().signIn('me@example.com', PASSWORD);
    const other = createRecoveryClient();
    await other.auth.signInWithPassword({ email: 'me@example.com', password: PASSWORD, options: { captchaToken: await backend.captchaToken() } });
    await useAuthStore.getState().signOut();
    expect(useAuthStore.getState().status).toBe('signed-out');
    expect(pauses).toHaveBeenCalled();
    expect(hooks.forgetCachedKey).toHaveBeenCalled();
    expect(hooks.forgetGoogleCalendarOnSignOut).toHaveBeenCalled();
    expect(await account('me@example.com')).toMatchObject({ sessions: 1 });
  });

  it('runs the sign-out clean-up once for a sign-out the user started while subscribed', async () => {
    await seed('once@example.com');
    const stop = subscribeAuth();
    try {
      await useAuthStore.getState().signIn('once@example.com', PASSWORD);
      await useAuthStore.getState().signOut();
      // The listener defers its clean-up by a tick; give it several.
      await new Promise((r) => setTimeout(r, 50));
      expect([hooks.forgetCachedKey.mock.calls.length, hooks.forgetGoogleCalendarOnSignOut.mock.calls.length]).toEqual([1, 1]);
      expect(useAuthStore.getState().status).toBe('signed-out');
    } finally {
      stop();
    }
  });

  it('follows session changes once subscribed', async () => {
    await seed('sub@example.com');
    const stop = subscribeAuth();
    expect(subscribeAuth()).toBe(stop);
    await getSupabase().auth.signInWithPassword({
      email: 'sub@example.com',
      password: PASSWORD,
      options: { captchaToken: await backend.captchaToken() },
    });
    await vi.waitFor(() => expect(useAuthStore.getState().status).toBe('signed-in'));
    await getSupabase().auth.signOut({ scope: 'local' });
    await vi.waitFor(() => expect(useAuthStore.getState().status).toBe('signed-out'));
    await vi.waitFor(() => expect(hooks.forgetCachedKey).toHaveBeenCalled());
    stop();
  });
});

describe('password reset', () => {
  const email = 'reset@example.com';

  it('shows the seconds to wait when a second code is asked for too soon', async () => {
    await seed(email);
    await backend.control('PATCH', '/policy', { emailIntervalSeconds: 37 });
    await useAuthStore.getState().requestPasswordReset(email);
    const error = await useAuthStore.getState().requestPasswordReset(` ${email} `).catch((e: unknown) => e);
    expect(error).toBeInstanceOf(PasswordResetError);
    expect(error).toMatchObject({ kind: 'rate-limited' });
    expect([36, 37]).toContain((error as PasswordResetError).retryAfterSeconds);
  });

  it('verifies a code typed with spaces, keeps the recovery session across attempts and signs in with the new password', async () => {
    await seed(email);
    await useAuthStore.getState().requestPasswordReset(email);
    const code = await backend.lastCode(email);
    const spaced = `${code.slice(0, 3)} ${code.slice(3)}`;

    const same = await useAuthStore.getState().resetPassword(email, spaced, PASSWORD).catch((e: unknown) => e);
    expect(same).toMatchObject({ name: 'PasswordResetError', kind: 'same-password' });
    await useAuthStore.getState().resetPassword(email, spaced, 'a new password');

    expect(await requests('/auth/v1/verify')).toHaveLength(1);
    expect(useAuthStore.getState()).toMatchObject({ status: 'signed-in', user: { email } });
  });

  it('fails a wrong code as invalid-code', async () => {
    await seed(email);
    await useAuthStore.getState().requestPasswordReset(email);
    const code = await backend.lastCode(email);
    const wrong = code === '000000' ? '111111' : '000000';
    await expect(useAuthStore.getState().resetPassword(email, wrong, 'a new password')).rejects.toMatchObject({
      kind: 'invalid-code',
    });
  });

  it('fails with "password reset cancelled" when cancelled during the code check', async () => {
    await seed(email);
    await useAuthStore.getState().requestPasswordReset(email);
    const code = await backend.lastCode(email);
    await backend.control('POST', '/faults', { path: '/auth/v1/verify', delayMs: 200, times: 1 });
    const pending = useAuthStore.getState().resetPassword(email, code, 'a new password');
    setTimeout(() => useAuthStore.getState().cancelPasswordReset(), 50);
    await expect(pending).rejects.toThrow('password reset cancelled');
    // The verified session was released: the password did not change.
    await expect(verifyPassword({ id: (await account(email)).id as string, email }, PASSWORD)).resolves.toBeUndefined();
  });
});

describe('proofs of identity', () => {
  it('runs the work as the proven user on a throw-away session that is signed out afterwards', async () => {
    const id = await seed('proof@example.com');
    const user = { id, email: 'proof@example.com' };
    const seen = await verifyPassword(user, PASSWORD, async (client) => (await client.auth.getUser()).data.user?.id);
    expect(seen).toBe(id);
    expect(await account('proof@example.com')).toMatchObject({ sessions: 0 });
  });

  it.each([
    ['a wrong password', (user: { id: string; email: string }) => verifyPassword(user, 'wrong password!'), WrongPasswordError],
    ['a wrong code', (user: { id: string; email: string }) => verifyIdentity(user, { code: '000000' }, async () => 1), WrongCodeError],
  ])('fails %s with its own error class', async (_, prove, errorClass) => {
    const id = await seed('proof@example.com');
    await expect(prove({ id, email: 'proof@example.com' })).rejects.toBeInstanceOf(errorClass);
  });

  it.each([
    ['password', 'the password proved a different account', () => ({ password: 'their password' })],
    [
      'mailed code',
      'the code proved a different account',
      async () => {
        await sendReauthCode('theirs@example.com');
        return { code: await backend.lastCode('theirs@example.com') };
      },
    ],
  ])('refuses a %s that proves another account', async (_, message, proofOf) => {
    const id = await seed('mine@example.com');
    await seed('theirs@example.com', 'their password');
    const work = vi.fn(async () => 'ran');
    await expect(verifyIdentity({ id, email: 'theirs@example.com' }, await proofOf(), work)).rejects.toThrow(message);
    expect(work).not.toHaveBeenCalled();
  });

  it('proves the identity by a mailed code typed with spaces', async () => {
    const id = await seed('code@example.com');
    await sendReauthCode('code@example.com');
    const code = await backend.lastCode('code@example.com');
    const proven = await verifyIdentity({ id, email: 'code@example.com' }, { code: ` ${code.slice(0, 2)} ${code.slice(2)}` }, async () => 'ok');
    expect(proven).toBe('ok');
    const otp = await requests('/auth/v1/otp');
    expect(otp.at(-1)).toMatchObject({ body: { create_user: false, gotrue_meta_security: { captcha_token: expect.any(String) } } });
  });
});

describe('account deletion', () => {
  it("removes the account's rows and wraps, signs out and clears the sync state", async () => {
    await seed('del@example.com');
    await useAuthStore.getState().signIn('del@example.com', PASSWORD);
    const client = getSupabase();
    const key = await client.rpc('random_server_key').single<{ key_id: string }>();
    await client.rpc('provision_server_wrap', { p_wrapped_dek: '\\x' + 'ab'.repeat(72), p_key_id: key.data!.key_id });
    await client.rpc('push_sync_rows', {
      p_rows: [{ table_name: 'tasks', id: 't', updated_at: new Date().toISOString(), deleted_at: null, ciphertext_hex: 'ab' }],
      p_generation: 1,
    });
    expect(await account('del@example.com')).toMatchObject({ syncRows: 1, wraps: 1 });

    await deleteAccount({ password: PASSWORD });
    expect(await account('del@example.com')).toEqual({ exists: false });
    expect(useAuthStore.getState().status).toBe('signed-out');
    expect(hooks.revokeGoogleOnAccountDeletion).toHaveBeenCalled();
    expect(hooks.clearCursorAndDek).toHaveBeenCalled();
  });

  it('changes nothing on a wrong password', async () => {
    await seed('del@example.com');
    await useAuthStore.getState().signIn('del@example.com', PASSWORD);
    await expect(deleteAccount({ password: 'not the password' })).rejects.toBeInstanceOf(WrongPasswordError);
    expect(await account('del@example.com')).toMatchObject({ exists: true });
    expect(useAuthStore.getState().status).toBe('signed-in');
  });

  it('needs a signed-in user', async () => {
    await expect(deleteAccount({ password: PASSWORD })).rejects.toThrow('not signed in');
  });
});

describe('sign-up e-mail check', () => {
  beforeEach(() => setDisposableListLoaderForTests(async () => ['tempmail.test']));

  it.each([
    ['an address at a subdomain of a listed domain', 'a@x.tempmail.test', 'disposable'],
    ['a domain that does not exist', 'a@nowhere.invalid', 'undeliverable'],
    ['an ordinary domain', 'a@example.org', null],
  ])('gives %s: %s', async (_, email, expected) => {
    expect(await checkSignupEmail(email)).toBe(expected);
  });

  it('refuses a domain whose only mail server is a null MX', async () => {
    await backend.control('PUT', '/dns', { name: 'nomail.example', records: [{ type: 'MX', data: '0 .' }] });
    expect(await checkSignupEmail('a@nomail.example')).toBe('undeliverable');
  });

  it.each([
    ['the resolver is unreachable', async () => configureBackend({ backendOrigin: backend.url, backendPublishableKey: 'k', dohResolver: 'http://127.0.0.1:9/dns-query' })],
    ['the resolver answers 500', () => backend.control('POST', '/faults', { path: '/dns-query', status: 500 })],
    ['the resolver is too slow', () => backend.control('POST', '/faults', { path: '/dns-query', delayMs: 400 })],
  ])('accepts the address when %s', async (_, breakIt) => {
    await breakIt();
    expect(await checkSignupEmail('a@nowhere.invalid', 100)).toBeNull();
  });

  it('tries loading the disposable list again after a failed load', async () => {
    const loader = vi.fn().mockRejectedValueOnce(new Error('offline')).mockResolvedValue(['tempmail.test']);
    setDisposableListLoaderForTests(loader);
    expect(await checkSignupEmail('a@tempmail.test')).toBeNull();
    expect(await checkSignupEmail('a@tempmail.test')).toBe('disposable');
    expect(loader).toHaveBeenCalledTimes(2);
  });

  it('knows common disposable domains from the published list', async () => {
    setDisposableListLoaderForTests(null);
    expect(await checkSignupEmail('someone@mailinator.com')).toBe('disposable');
  });
});
