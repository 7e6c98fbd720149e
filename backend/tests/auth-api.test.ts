import { isAuthApiError, isAuthRetryableFetchError } from '@supabase/supabase-js';
import { describe, expect, it } from 'vitest';
import { linkToken } from '../src/auth/accounts.js';
import type { TestBackend } from '../src/testing.js';
import { anonClient, PASSWORD, signedIn, withTestBackend } from './clients.js';

let backend: TestBackend;
withTestBackend((b) => (backend = b));

const captcha = () => backend.captchaToken();

describe('sign-up', () => {
  it('signs a new account in at once when no confirmation is needed', async () => {
    const { data, error } = await anonClient(backend).auth.signUp({
      email: ' New@Example.com ',
      password: 'eight chars',
      options: { captchaToken: await captcha() },
    });
    expect(error).toBeNull();
    expect(data.session?.access_token).toBeTruthy();
    expect(data.user).toMatchObject({ email: 'new@example.com', app_metadata: { providers: ['email'] } });
    expect(data.user?.identities?.map((i) => i.provider)).toEqual(['email']);
  });

  it('answers without a session while the address waits for confirmation, and the mailed code confirms it', async () => {
    await backend.control('PATCH', '/policy', { confirmSignups: true });
    const client = anonClient(backend);
    const { data, error } = await client.auth.signUp({
      email: 'wait@example.com',
      password: PASSWORD,
      options: { captchaToken: await captcha() },
    });
    expect(error).toBeNull();
    expect(data.session).toBeNull();
    expect(data.user?.email).toBe('wait@example.com');

    const early = await client.auth.signInWithPassword({
      email: 'wait@example.com',
      password: PASSWORD,
      options: { captchaToken: await captcha() },
    });
    expect(early.error?.code).toBe('email_not_confirmed');

    const code = await backend.lastCode('wait@example.com');
    const verified = await client.auth.verifyOtp({ email: 'wait@example.com', token: code, type: 'email' });
    expect(verified.error).toBeNull();
    expect(verified.data.session?.user.email_confirmed_at).toBeTruthy();
  });

  it('confirms the address through the link in the mail, once', async () => {
    await backend.control('PATCH', '/policy', { confirmSignups: true });
    const client = anonClient(backend);
    await client.auth.signUp({ email: 'link@example.com', password: PASSWORD, options: { captchaToken: await captcha() } });
    const [mail] = await backend.control<{ body: string }[]>('GET', '/outbox?to=link@example.com');
    const link = /open (\S+)/.exec(mail!.body)![1]!;
    const opened = await fetch(link);
    expect([opened.status, await opened.text()]).toEqual([200, expect.stringContaining('Your e-mail address is confirmed')]);
    expect((await fetch(link)).status).toBe(403);
    const signIn = await client.auth.signInWithPassword({
      email: 'link@example.com',
      password: PASSWORD,
      options: { captchaToken: await captcha() },
    });
    expect(signIn.error).toBeNull();
  });

  it.each([
    ['a password of 7 characters', 'x@example.com', 'seven77', 'weak_password', 422, 'AuthWeakPasswordError'],
    ['a password of 4 characters in 8 UTF-16 units', 'y@example.com', '🔑🔑🔑🔑', 'weak_password', 422, 'AuthWeakPasswordError'],
    ['an address without a domain', 'nobody', PASSWORD, 'validation_failed', 400, 'AuthApiError'],
  ])('refuses %s', async (_, email, password, code, status, name) => {
    const { data, error } = await anonClient(backend).auth.signUp({
      email,
      password,
      options: { captchaToken: await captcha() },
    });
    expect(error).toMatchObject({ code, status, name });
    expect(data.session).toBeNull();
    expect(await backend.control('GET', `/account?email=${email}`)).toEqual({ exists: false });
  });

  it('refuses an address that already has an account', async () => {
    await backend.control('POST', '/seed', { users: [{ email: 'taken@example.com', password: PASSWORD }] });
    const { error } = await anonClient(backend).auth.signUp({
      email: 'taken@example.com',
      password: 'another password',
      options: { captchaToken: await captcha() },
    });
    expect(error).toMatchObject({ code: 'user_already_exists', status: 422 });
  });
});

describe('captcha', () => {
  it('refuses a missing, made-up or spent token, and accepts a fresh one once', async () => {
    const client = anonClient(backend);
    const signUp = (captchaToken?: string) =>
      client.auth.signUp({ email: 'c@example.com', password: PASSWORD, options: { captchaToken } });
    expect((await signUp()).error?.code).toBe('captcha_failed');
    expect((await signUp('made-up')).error?.code).toBe('captcha_failed');
    const token = await captcha();
    expect((await signUp(token)).error).toBeNull();
    await client.auth.signOut({ scope: 'local' });
    const again = await client.auth.signInWithPassword({
      email: 'c@example.com',
      password: PASSWORD,
      options: { captchaToken: token },
    });
    expect(again.error?.code).toBe('captcha_failed');
  });
});

describe('sign-in, session and sign-out', () => {
  it.each([
    ['a wrong password', 'in@example.com', 'wrong password'],
    ['an unknown address', 'nobody@example.com', PASSWORD],
  ])('refuses %s as invalid credentials', async (_, email, password) => {
    await backend.control('POST', '/seed', { users: [{ email: 'in@example.com', password: PASSWORD }] });
    const { error } = await anonClient(backend).auth.signInWithPassword({
      email,
      password,
      options: { captchaToken: await captcha() },
    });
    expect(isAuthApiError(error)).toBe(true);
    expect(error).toMatchObject({ code: 'invalid_credentials', status: 400, message: 'Invalid login credentials' });
  });

  it('reads the user, refreshes the session and signs out only the local session', async () => {
    const first = await signedIn(backend, 'me@example.com');
    const second = anonClient(backend);
    await second.auth.signInWithPassword({
      email: 'me@example.com',
      password: PASSWORD,
      options: { captchaToken: await captcha() },
    });

    const user = await first.client.auth.getUser();
    expect(user.data.user?.id).toBe(first.userId);

    const refreshed = await first.client.auth.refreshSession();
    expect(refreshed.error).toBeNull();
    expect(refreshed.data.session?.refresh_token).not.toBe(first.session.refresh_token);

    expect((await first.client.auth.signOut({ scope: 'local' })).error).toBeNull();
    const stale = await anonClient(backend).auth.getUser(refreshed.data.session!.access_token);
    expect(stale.error?.name).toBe('AuthSessionMissingError');
    expect((await second.auth.getUser()).data.user?.id).toBe(first.userId);
  });

  it('refuses an unknown refresh token', async () => {
    const { error } = await anonClient(backend).auth.refreshSession({ refresh_token: 'not-a-token' });
    expect(error).toMatchObject({ code: 'refresh_token_not_found', status: 400 });
  });
});

describe('password reset by mailed code', () => {
  const email = 'reset@example.com';

  it('mails a code, verifies it as a recovery, and changes the password', async () => {
    await backend.control('POST', '/seed', { users: [{ email, password: PASSWORD }] });
    const client = anonClient(backend);
    expect((await client.auth.resetPasswordForEmail(email, { captchaToken: await captcha() })).error).toBeNull();
    const code = await backend.lastCode(email);
    expect(code).toMatch(/^\d{6}$/);

    const verified = await client.auth.verifyOtp({ email, token: code, type: 'recovery' });
    expect(verified.error).toBeNull();

    const same = await client.auth.updateUser({ password: PASSWORD });
    expect(same.error).toMatchObject({ code: 'same_password', status: 422 });
    const weak = await client.auth.updateUser({ password: 'short' });
    expect(weak.error).toMatchObject({ code: 'weak_password', name: 'AuthWeakPasswordError' });
    expect((await client.auth.updateUser({ password: 'a brand new password' })).error).toBeNull();

    const signIn = await anonClient(backend).auth.signInWithPassword({
      email,
      password: 'a brand new password',
      options: { captchaToken: await captcha() },
    });
    expect(signIn.error).toBeNull();
    // A code is spent once.
    const replay = await anonClient(backend).auth.verifyOtp({ email, token: code, type: 'recovery' });
    expect(replay.error).toMatchObject({ code: 'otp_expired', status: 403, message: 'Token has expired or is invalid' });
  });

  it('says how many seconds remain before another code can be sent', async () => {
    await backend.control('POST', '/seed', { users: [{ email, password: PASSWORD }] });
    await backend.control('PATCH', '/policy', { emailIntervalSeconds: 45 });
    const client = anonClient(backend);
    await client.auth.resetPasswordForEmail(email, { captchaToken: await captcha() });
    const { error } = await client.auth.resetPasswordForEmail(email, { captchaToken: await captcha() });
    expect(error).toMatchObject({ status: 429, code: 'over_email_send_rate_limit' });
    expect(error?.message).toMatch(/^For security purposes, you can only request this after (44|45) seconds\.$/);
  });

  it('answers an unknown address like a known one and sends nothing', async () => {
    const { error } = await anonClient(backend).auth.resetPasswordForEmail('ghost@example.com', {
      captchaToken: await captcha(),
    });
    expect(error).toBeNull();
    expect(await backend.control('GET', '/outbox?to=ghost@example.com')).toEqual([]);
  });

  it('refuses a sign-in code as a recovery, which could otherwise set a new password', async () => {
    await backend.control('POST', '/seed', { users: [{ email, password: PASSWORD }] });
    const client = anonClient(backend);
    expect((await client.auth.signInWithOtp({ email, options: { shouldCreateUser: false, captchaToken: await captcha() } })).error).toBeNull();
    const code = await backend.lastCode(email);
    const asRecovery = await client.auth.verifyOtp({ email, token: code, type: 'recovery' });
    expect(asRecovery.error).toMatchObject({ code: 'otp_expired', status: 403 });
    expect(asRecovery.data.session).toBeNull();
  });

  it('voids a pending code after five wrong guesses', async () => {
    await backend.control('POST', '/seed', { users: [{ email, password: PASSWORD }] });
    const client = anonClient(backend);
    await client.auth.resetPasswordForEmail(email, { captchaToken: await captcha() });
    const code = await backend.lastCode(email);
    const wrong = code === '000000' ? '111111' : '000000';
    for (let i = 0; i < 5; i++) {
      expect((await client.auth.verifyOtp({ email, token: wrong, type: 'recovery' })).error?.code).toBe('otp_expired');
    }
    expect((await client.auth.verifyOtp({ email, token: code, type: 'recovery' })).error?.code).toBe('otp_expired');
  });

  it('starts a fresh code with no wrong guesses counted against it', async () => {
    await backend.control('POST', '/seed', { users: [{ email, password: PASSWORD }] });
    await backend.control('PATCH', '/policy', { emailIntervalSeconds: 0 });
    const client = anonClient(backend);
    const guessWrong = async (code: string, times: number) => {
      const wrong = code === '000000' ? '111111' : '000000';
      for (let i = 0; i < times; i++) expect((await client.auth.verifyOtp({ email, token: wrong, type: 'recovery' })).error?.code).toBe('otp_expired');
    };
    await client.auth.resetPasswordForEmail(email, { captchaToken: await captcha() });
    const first = await backend.lastCode(email);
    await guessWrong(first, 4);
    await client.auth.resetPasswordForEmail(email, { captchaToken: await captcha() });
    const fresh = await backend.lastCode(email);
    // Four wrong guesses at the fresh code, the replaced one among them.
    await guessWrong(fresh, 3);
    const replaced = fresh === first ? (first === '000000' ? '111111' : '000000') : first;
    expect((await client.auth.verifyOtp({ email, token: replaced, type: 'recovery' })).error?.code).toBe('otp_expired');
    const verified = await client.auth.verifyOtp({ email, token: fresh, type: 'recovery' });
    expect(verified.error).toBeNull();
  });

  // The link form is the same code as the mail's link carries it: guessing
  // through it must not get round the limit on wrong guesses.
  it.each([
    ['five wrong links, then the typed code', ['link', 'link', 'link', 'link', 'link'], 'typed', false],
    ['five wrong links, then the link', ['link', 'link', 'link', 'link', 'link'], 'link', false],
    ['three wrong codes and two wrong links, then the link', ['typed', 'typed', 'typed', 'link', 'link'], 'link', false],
    ['four wrong links, then the typed code', ['link', 'link', 'link', 'link'], 'typed', true],
  ] as const)('counts wrong guesses in either form against one limit: %s', async (_, guesses, form, accepted) => {
    const { userId } = await signedIn(backend, email);
    const client = anonClient(backend);
    await client.auth.resetPasswordForEmail(email, { captchaToken: await captcha() });
    const code = await backend.lastCode(email);
    const verify = (how: 'typed' | 'link', guess: string) =>
      how === 'typed'
        ? client.auth.verifyOtp({ email, token: guess, type: 'recovery' })
        : client.auth.verifyOtp({ token_hash: linkToken({ id: userId, email }, guess), type: 'recovery' });
    const wrong = code === '000000' ? '111111' : '000000';
    for (const how of guesses) expect((await verify(how, wrong)).error?.code).toBe('otp_expired');
    const last = await verify(form, code);
    expect(last.error?.code ?? 'accepted').toBe(accepted ? 'accepted' : 'otp_expired');
    expect(last.data.session === null).toBe(!accepted);
  });
});

describe('the lifetime of a mailed code', () => {
  const email = 'expiry@example.com';
  const ask = {
    recovery: async (client: ReturnType<typeof anonClient>) => client.auth.resetPasswordForEmail(email, { captchaToken: await captcha() }),
    email: async (client: ReturnType<typeof anonClient>) =>
      client.auth.signInWithOtp({ email, options: { shouldCreateUser: false, captchaToken: await captcha() } }),
  };

  // Each code is aged to just inside, then just past, the lifetime its mail states.
  it.each([
    ['a recovery code, typed', 'recovery', 'typed'],
    ['a recovery code, as a link', 'recovery', 'link'],
    ['a sign-in code, typed', 'email', 'typed'],
  ] as const)('accepts %s until the stated lifetime ends, and refuses it after', async (_, type, form) => {
    const { userId } = await signedIn(backend, email);
    await backend.control('PATCH', '/policy', { emailIntervalSeconds: 0 });
    const client = anonClient(backend);
    const mailedCode = async () => {
      expect((await ask[type](client)).error).toBeNull();
      const [mail] = await backend.control<{ body: string }[]>('GET', `/outbox?to=${email}`);
      const minutes = Number(/expires in (\d+) minutes/.exec(mail!.body)?.[1]);
      expect(minutes).toBeGreaterThan(0);
      return { code: await backend.lastCode(email), lifetime: minutes * 60 };
    };
    const verify = (code: string) =>
      form === 'typed'
        ? client.auth.verifyOtp({ email, token: code, type })
        : client.auth.verifyOtp({ token_hash: linkToken({ id: userId, email }, code), type });

    const inside = await mailedCode();
    await backend.control('POST', '/codes/age', { email, seconds: inside.lifetime - 30 });
    expect((await verify(inside.code)).error).toBeNull();

    const past = await mailedCode();
    await backend.control('POST', '/codes/age', { email, seconds: past.lifetime + 30 });
    const late = await verify(past.code);
    expect(late.error).toMatchObject({ code: 'otp_expired', status: 403 });
    expect(late.data.session).toBeNull();
  });
});

describe('one-time sign-in codes', () => {
  it('mails a code to an existing account only and verifies it as an e-mail code', async () => {
    const client = anonClient(backend);
    const unknown = await client.auth.signInWithOtp({
      email: 'stranger@example.com',
      options: { shouldCreateUser: false, captchaToken: await captcha() },
    });
    expect(unknown.error).toMatchObject({ code: 'otp_disabled', status: 422 });

    const { userId } = await signedIn(backend, 'otp@example.com');
    const sent = await client.auth.signInWithOtp({
      email: 'otp@example.com',
      options: { shouldCreateUser: false, captchaToken: await captcha() },
    });
    expect(sent.error).toBeNull();
    const requests = await backend.control<{ body: { create_user: boolean } }[]>('GET', '/requests?path=/auth/v1/otp');
    expect(requests.at(-1)?.body.create_user).toBe(false);

    const verified = await client.auth.verifyOtp({
      email: 'otp@example.com',
      token: await backend.lastCode('otp@example.com'),
      type: 'email',
    });
    expect(verified.data.user?.id).toBe(userId);
  });
});

describe('wire format', () => {
  it('answers auth refusals as {code, msg} with the API version header and a status below 500', async () => {
    const response = await fetch(`${backend.url}/auth/v1/token?grant_type=password`, {
      method: 'POST',
      headers: { apikey: backend.publishableKey, 'Content-Type': 'application/json' },
      body: '{not json',
    });
    expect(response.status).toBe(400);
    expect(response.headers.get('x-supabase-api-version')).toBe('2024-01-01');
    expect(await response.json()).toEqual({ code: 'bad_json', msg: 'Could not parse request body as JSON' });
  });

  it('lets a dropped connection surface as a retryable fetch error', async () => {
    await backend.control('POST', '/faults', { path: '/auth/v1/recover', disconnect: true, times: 1 });
    const { error } = await anonClient(backend).auth.resetPasswordForEmail('x@example.com', {
      captchaToken: await captcha(),
    });
    expect(isAuthRetryableFetchError(error)).toBe(true);
  });
});
