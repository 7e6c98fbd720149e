import { describe, expect, it } from 'vitest';
import { CaptchaError, PasswordResetError } from '../../auth';
import { checkAuthFields, isCodeAccepted, resetErrorText, secondsLeft } from './authChecks';
import { RESET_FORM_TEXTS } from './resetForm.texts';

describe('checkAuthFields', () => {
  it.each([
    ['signin', '  ', 'secret1', '', 'emailRequired'],
    ['signin', 'not-an-address', 'secret1', '', null],
    ['signin', 'a@b.co', '12345', '', 'passwordShort'],
    ['signin', 'a@b.co', '123456', '', null],
    ['signup', 'a@b', '12345678', '12345678', 'emailInvalid'],
    ['signup', 'a@b.co', '1234567', '1234567', 'passwordShort'],
    ['signup', 'a@b.co', '12345678', '12345679', 'passwordsMismatch'],
    ['signup', 'a@b.co', '12345678', '12345678', null],
    // counted as characters, not UTF-16 units
    ['signin', 'a@b.co', '😀😀😀', '', 'passwordShort'],
  ] as const)('%s %j %j %j -> %s', (mode, email, password, repeat, expected) => {
    expect(checkAuthFields(mode, email, password, repeat)).toBe(expected);
  });
});

describe('isCodeAccepted', () => {
  it.each([
    ['1234 5678', true],
    ['123456', true],
    ['1234567890', true],
    ['12345', false],
    ['12345678901', false],
    ['12a456', false],
  ])('%j -> %s', (code, expected) => {
    expect(isCodeAccepted(code)).toBe(expected);
  });
});

describe('resetErrorText', () => {
  const t = RESET_FORM_TEXTS.en;
  it.each([
    [new PasswordResetError('x', 'rate-limited', 37), 'Too many requests. Try again in 37 s.'],
    [new PasswordResetError('x', 'rate-limited'), 'Too many requests. Try again later.'],
    [new PasswordResetError('x', 'invalid-code'), 'This code is wrong or has expired. Check it, or send a new one.'],
    [new PasswordResetError('x', 'network'), 'Cannot reach the server. Check your connection and try again.'],
    [new PasswordResetError('x', 'weak-password'), 'This password is too weak. Choose a stronger one.'],
    [new PasswordResetError('x', 'same-password'), 'The new password must differ from the current one.'],
    [new PasswordResetError('x', 'signin-failed'), 'Your password was changed, but signing in failed. Go back and sign in with the new password.'],
    [new PasswordResetError('backend says no', 'unknown'), 'backend says no'],
    [new Error('other'), 'other'],
    [new CaptchaError(), null],
  ])('%s', (error, expected) => {
    expect(resetErrorText(error, t)).toBe(expected);
  });
});

it('rounds the cool-down up to whole seconds', () => {
  expect(secondsLeft(null, 0)).toBe(0);
  expect(secondsLeft(60_000, 0)).toBe(60);
  expect(secondsLeft(60_000, 1)).toBe(60);
  expect(secondsLeft(60_000, 59_001)).toBe(1);
  expect(secondsLeft(60_000, 60_000)).toBe(0);
  expect(secondsLeft(60_000, 90_000)).toBe(0);
});
