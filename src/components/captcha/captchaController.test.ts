import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { CaptchaError, getCaptchaToken } from '../../auth';
import { startCaptchaController, type CaptchaController } from './captchaController';
import { CAPTCHA_LOAD_TIMEOUT_MS } from './captchaMessages';

const ORIGIN = 'https://app.example';

function fakeHost() {
  const listeners = new Set<(e: MessageEvent) => void>();
  return {
    addEventListener: (_: string, l: (e: MessageEvent) => void) => listeners.add(l),
    removeEventListener: (_: string, l: (e: MessageEvent) => void) => listeners.delete(l),
    send(data: unknown, source: unknown, origin = ORIGIN) {
      for (const l of [...listeners]) l({ data, source, origin } as MessageEvent);
    },
    get count() {
      return listeners.size;
    },
  };
}

describe('captcha controller', () => {
  let host: ReturnType<typeof fakeHost>;
  let frame: { postMessage: ReturnType<typeof vi.fn> };
  let failed: boolean[];
  let controller: CaptchaController;

  beforeEach(() => {
    vi.useFakeTimers();
    host = fakeHost();
    frame = { postMessage: vi.fn() };
    failed = [];
    controller = startCaptchaController({
      pageOrigin: ORIGIN,
      frameWindow: () => frame as unknown as Window,
      onFailedChange: (f) => failed.push(f),
      host: host as unknown as Window,
    });
  });
  afterEach(() => {
    controller.dispose();
    vi.useRealTimers();
  });

  it('hands a token posted before any request to the next request and resets the page', async () => {
    host.send({ type: 'turnstile', event: 'token', token: 't1' }, frame);
    await expect(getCaptchaToken()).resolves.toBe('t1');
    expect(frame.postMessage).toHaveBeenCalledWith({ type: 'turnstile-reset' }, ORIGIN);
    expect(failed).toEqual([false]);
  });

  it('makes a request wait for the next token', async () => {
    const waiting = getCaptchaToken();
    host.send({ type: 'turnstile', event: 'ready' }, frame);
    host.send({ type: 'turnstile', event: 'token', token: 't2' }, frame);
    await expect(waiting).resolves.toBe('t2');
    expect(frame.postMessage).toHaveBeenCalledTimes(1);
  });

  it.each([
    ['another window', { type: 'turnstile', event: 'token', token: 'x' }, 'other', ORIGIN],
    ['another origin', { type: 'turnstile', event: 'token', token: 'x' }, 'frame', 'https://evil.example'],
    ['a token event without a token', { type: 'turnstile', event: 'token' }, 'frame', ORIGIN],
  ])('ignores %s, and the load timer still runs', async (_name, data, from, origin) => {
    const waiting = getCaptchaToken();
    host.send(data, from === 'frame' ? frame : {}, origin);
    vi.advanceTimersByTime(CAPTCHA_LOAD_TIMEOUT_MS - 1);
    expect(failed).toEqual([]);
    vi.advanceTimersByTime(1);
    await expect(waiting).rejects.toBeInstanceOf(CaptchaError);
    expect(failed).toEqual([true]);
  });

  it('stops the load timer at the first valid message', () => {
    host.send({ type: 'turnstile', event: 'ready' }, frame);
    vi.advanceTimersByTime(CAPTCHA_LOAD_TIMEOUT_MS * 2);
    expect(failed).toEqual([]);
  });

  it('fails waiting requests when the page reports an error', async () => {
    const waiting = getCaptchaToken();
    host.send({ type: 'turnstile', event: 'error' }, frame);
    await expect(waiting).rejects.toBeInstanceOf(CaptchaError);
    expect(failed).toEqual([true]);
  });

  it('drops a held token when it expires', async () => {
    host.send({ type: 'turnstile', event: 'token', token: 'old' }, frame);
    host.send({ type: 'turnstile', event: 'expired' }, frame);
    const waiting = getCaptchaToken();
    host.send({ type: 'turnstile', event: 'token', token: 'new' }, frame);
    await expect(waiting).resolves.toBe('new');
  });

  it('rejects a waiting request when it goes away, and withdraws itself', async () => {
    const waiting = getCaptchaToken();
    controller.dispose();
    await expect(waiting).rejects.toBeInstanceOf(CaptchaError);
    expect(host.count).toBe(0);
    await expect(getCaptchaToken()).resolves.toBeUndefined();
  });
});
