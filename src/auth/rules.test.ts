import { describe, expect, it, vi } from 'vitest';
import { createTokenSlot, getCaptchaToken, provideCaptcha } from './captcha';
import { asciiDomain, emailDomain, isDisposableDomain, isPlausibleEmail, judgeMailRecords } from './emailCheck';
import { CaptchaError, toResetError, WrongCodeError, WrongPasswordError } from './errors';
import { classifyDeleteError } from './identity';
import { checkNewPassword, isPlausibleResetCode, normalizeResetCode, resolveReturnTo } from './passwords';
import { isPasswordless } from './users';

describe('toResetError', () => {
  it.each([
    [{ name: 'AuthRetryableFetchError', status: 0, message: 'fetch failed' }, 'network', null],
    [{ status: 429, message: 'For security purposes, you can only request this after 37 seconds.' }, 'rate-limited', 37],
    [{ status: 400, message: 'for security purposes, you can only request this after 1 second' }, 'rate-limited', 1],
    [{ status: 429, code: 'over_request_rate_limit', message: 'Request rate limit reached' }, 'rate-limited', null],
    [{ status: 422, code: 'weak_password', message: 'Password should be at least 8 characters.' }, 'weak-password', null],
    [{ name: 'AuthWeakPasswordError', status: 422, message: 'weak' }, 'weak-password', null],
    [{ status: 422, code: 'same_password', message: 'same' }, 'same-password', null],
    [{ status: 403, code: 'otp_expired', message: 'Token has expired or is invalid' }, 'invalid-code', null],
    [{ status: 400, message: 'TOKEN HAS EXPIRED OR IS INVALID' }, 'invalid-code', null],
    [{ status: 400, code: 'validation_failed', message: 'nope' }, 'unknown', null],
  ])('%j is %s', (error, kind, seconds) => {
    const reset = toResetError(error);
    expect(reset).toMatchObject({ name: 'PasswordResetError', kind, retryAfterSeconds: seconds, message: error.message });
  });
});

describe('password and code rules', () => {
  it.each([
    ['seven77', 'seven77', 'short'],
    ['eight888', 'eight889', 'mismatch'],
    ['eight888', 'eight888', null],
    ['🔑🔑🔑🔑🔑🔑🔑🔑', '🔑🔑🔑🔑🔑🔑🔑🔑', null],
    // Eight UTF-16 units, four characters.
    ['🔑🔑🔑🔑', '🔑🔑🔑🔑', 'short'],
  ])('checkNewPassword(%s, %s) is %s', (password, repeat, expected) => {
    expect(checkNewPassword(password, repeat)).toBe(expected);
  });

  it.each([
    [' 123 456\t', '123456', true],
    ['12345', '12345', false],
    ['1234567890', '1234567890', true],
    ['12345678901', '12345678901', false],
    ['12a456', '12a456', false],
  ])('the code %j reads as %s (plausible %s)', (typed, normalized, plausible) => {
    expect(normalizeResetCode(typed)).toBe(normalized);
    expect(isPlausibleResetCode(normalizeResetCode(typed))).toBe(plausible);
  });

  it('sends the user back only to the account deletion screen', () => {
    expect(resolveReturnTo('/delete-account')).toBe('/delete-account');
    expect(resolveReturnTo('/settings')).toBeNull();
    expect(resolveReturnTo('https://evil.example/delete-account')).toBeNull();
  });
});

describe('e-mail rules', () => {
  it.each([
    ['a@b.co', true],
    ['  Someone@Example.ORG ', true],
    ['a@b.c', false],
    ['a@b', false],
    ['a b@c.de', false],
    ['a@@c.de', false],
    ['user@example.xn--p1ai', true],
    ['user@example.xn--', false],
  ])('%j is plausible: %s', (text, expected) => {
    expect(isPlausibleEmail(text)).toBe(expected);
  });

  it('takes the domain after the last @, trimmed and lower-cased', () => {
    expect(emailDomain('"odd@name"@Mail.Example.COM ')).toBe('mail.example.com');
  });

  const list = new Set(['mailinator.com', 'trash.io']);
  it.each([
    ['mailinator.com', true],
    ['eu.mailinator.com', true],
    ['a.b.trash.io', true],
    ['notmailinator.com', false],
    ['com', false],
  ])('%s is disposable: %s', (domain, expected) => {
    expect(isDisposableDomain(domain, list)).toBe(expected);
  });

  it.each([
    ['example.com', 'example.com'],
    ['bücher.de', 'xn--bcher-kva.de'],
    ['пример.рф', 'xn--e1afmkfd.xn--p1ai'],
    ['bü cher.de', null],
  ])('asciiDomain(%s) is %s', (domain, expected) => {
    expect(asciiDomain(domain)).toBe(expected);
  });

  const ok = { Status: 0 };
  const mx = (data: string) => ({ Status: 0, Answer: [{ type: 15, data }] });
  it.each([
    ['no such domain', { Status: 3 }, ok, ok, false],
    ['a resolver failure status', { Status: 2 }, ok, ok, true],
    ['a mail server', mx('10 mx.example.com.'), ok, ok, true],
    ['only a null MX', mx(' 0 . '), ok, ok, false],
    ['no MX and no such domain for A', ok, { Status: 3 }, ok, false],
    ['no MX, no A, no AAAA', ok, ok, ok, false],
    ['no MX, no A, an AAAA', ok, ok, { Status: 0, Answer: [{ type: 28, data: '2001:db8::1' }] }, true],
    ['no MX, an A', ok, { Status: 0, Answer: [{ type: 1, data: '192.0.2.1' }] }, ok, true],
    ['no MX, A lookup failed', ok, { Status: 2 }, ok, true],
  ])('mail records: %s gives %s', (_, mxAnswer, a, aaaa, expected) => {
    expect(judgeMailRecords(mxAnswer, a, aaaa)).toBe(expected);
  });
});

describe('account rules', () => {
  it.each([
    [{ app_metadata: { providers: ['email'] }, identities: [] }, false],
    [{ app_metadata: { providers: ['google'] }, identities: [{ provider: 'email' }] }, true],
    [{ app_metadata: {}, identities: [{ provider: 'google' }] }, true],
    [{ app_metadata: {}, identities: [{ provider: 'google' }, { provider: 'email' }] }, false],
    [{ app_metadata: {}, identities: [] }, false],
  ])('isPasswordless(%j) is %s', (user, expected) => {
    expect(isPasswordless(user)).toBe(expected);
  });

  it.each([
    [new WrongPasswordError(), false, 'wrong'],
    [new WrongPasswordError(), true, 'gone'],
    [new WrongCodeError(), true, 'wrong-code'],
    [new Error('network down'), false, 'failed'],
  ])('classifyDeleteError(%s, earlier failure %s) is %s', (error, earlier, expected) => {
    expect(classifyDeleteError(error, earlier)).toBe(expected);
  });
});

describe('captcha tokens', () => {
  it('hands a held token out once and asks the widget for the next', async () => {
    const onTaken = vi.fn();
    const slot = createTokenSlot(onTaken);
    slot.put('t1');
    await expect(slot.take()).resolves.toBe('t1');
    expect(onTaken).toHaveBeenCalledTimes(1);
    const waiting = slot.take();
    slot.put('t2');
    await expect(waiting).resolves.toBe('t2');
    expect(onTaken).toHaveBeenCalledTimes(2);
  });

  it('rejects waiters and later takers with a failure until a token arrives; an expired token is gone', async () => {
    const slot = createTokenSlot(() => undefined);
    const waiting = slot.take();
    slot.fail();
    await expect(waiting).rejects.toBeInstanceOf(CaptchaError);
    await expect(slot.take()).rejects.toThrow('captcha unavailable');
    slot.put('fresh');
    await expect(slot.take()).resolves.toBe('fresh');
    slot.put('old');
    slot.expire();
    let settled = false;
    void slot.take().then(() => (settled = true));
    await Promise.resolve();
    expect(settled).toBe(false);
  });

  it('asks the newest provider and falls back when it is removed', async () => {
    expect(await getCaptchaToken()).toBeUndefined();
    const removeOuter = provideCaptcha(() => 'outer');
    const removeInner = provideCaptcha(async () => 'inner');
    expect(await getCaptchaToken()).toBe('inner');
    removeInner();
    expect(await getCaptchaToken()).toBe('outer');
    removeOuter();
    expect(await getCaptchaToken()).toBeUndefined();
  });
});
