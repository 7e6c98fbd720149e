import { describe, expect, it } from 'vitest';
import { captchaPageUrl, isFromCaptchaFrame, parseCaptchaMessage } from './captchaMessages';

describe('parseCaptchaMessage', () => {
  it.each([
    [{ type: 'turnstile', event: 'token', token: 'abc' }, { event: 'token', token: 'abc' }],
    [{ type: 'turnstile', event: 'token' }, null],
    [{ type: 'turnstile', event: 'token', token: '' }, null],
    [{ type: 'turnstile', event: 'token', token: 42 }, null],
    [{ type: 'turnstile', event: 'ready' }, { event: 'ready' }],
    [{ type: 'turnstile', event: 'error' }, { event: 'error' }],
    [{ type: 'turnstile', event: 'expired', token: 'x' }, { event: 'expired' }],
    [{ type: 'turnstile', event: 'interactive' }, { event: 'interactive' }],
    [{ type: 'turnstile', event: 'done' }, { event: 'done' }],
    [{ type: 'turnstile', event: 'reset' }, null],
    [{ type: 'turnstile-reset' }, null],
    [{ type: 'other', event: 'token', token: 'abc' }, null],
    ['{"type":"turnstile","event":"ready"}', null],
    [null, null],
    [undefined, null],
  ])('%j -> %j', (data, expected) => {
    expect(parseCaptchaMessage(data)).toEqual(expected);
  });
});

describe('isFromCaptchaFrame', () => {
  const frame = {} as Window;
  const other = {} as Window;
  const origin = 'https://app.example';
  it.each([
    [{ source: frame, origin }, frame, true],
    [{ source: other, origin }, frame, false],
    [{ source: frame, origin: 'https://evil.example' }, frame, false],
    [{ source: frame, origin: 'https://app.example:444' }, frame, false],
    [{ source: null, origin }, null, false],
    [{ source: frame, origin }, undefined, false],
  ])('case %#', (message, frameWindow, expected) => {
    expect(isFromCaptchaFrame(message as unknown as MessageEvent, origin, frameWindow)).toBe(expected);
  });
});

it('puts the site key and theme in the page address', () => {
  const url = new URL(captchaPageUrl('http://127.0.0.1:54322/captcha.html', 'key&x=1', 'dark'));
  expect(url.pathname).toBe('/captcha.html');
  expect(url.searchParams.get('sitekey')).toBe('key&x=1');
  expect(url.searchParams.get('theme')).toBe('dark');
});
