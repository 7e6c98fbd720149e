import { describe, expect, it, vi } from 'vitest';
import { parseLoopbackCallback, runLoopbackAuth, type LoopbackHost } from './loopback';

describe('parseLoopbackCallback', () => {
  it.each([
    ['http://127.0.0.1:5000/?code=abc&state=s1', 'abc'],
    ['http://127.0.0.1:5000/?state=s1&code=a%2Fb', 'a/b'],
  ])('takes the code from %s', (address, code) => {
    expect(parseLoopbackCallback(address, 's1')).toBe(code);
  });

  it.each([
    ['http://127.0.0.1:5000/?code=abc', 'loopback callback state mismatch'],
    ['http://127.0.0.1:5000/?code=abc&state=other', 'loopback callback state mismatch'],
    ['not an address', 'loopback callback state mismatch'],
    ['http://127.0.0.1:5000/?error=access_denied&state=s1', 'access_denied'],
    ['http://127.0.0.1:5000/?state=s1', 'loopback callback carried neither a code nor an error'],
  ])('refuses %s', (address, message) => {
    expect(() => parseLoopbackCallback(address, 's1')).toThrow(message);
  });
});

/** A host whose listener "receives" the given addresses once the page is opened. */
function fakeHost(addresses: string[], openError?: Error) {
  let handler: ((address: string) => void) | null = null;
  const host: LoopbackHost & { opened: string[] } = {
    opened: [],
    start: vi.fn(async () => 5123),
    cancel: vi.fn(async () => undefined),
    onAddress: vi.fn(async (h: (address: string) => void) => {
      handler = h;
      return () => (handler = null);
    }),
    openUrl: vi.fn(async (url: string) => {
      host.opened.push(url);
      if (openError) throw openError;
      setTimeout(() => addresses.forEach((a) => handler?.(a)), 0);
    }),
  };
  return host;
}

const builder = (redirectUri: string) => ({ url: `https://consent.example/?redirect_uri=${redirectUri}`, state: 's1' });

describe('runLoopbackAuth', () => {
  it('ignores stray requests, takes the first real redirect and cancels the listener', async () => {
    const host = fakeHost([
      'http://127.0.0.1:5123/favicon.ico',
      'http://127.0.0.1:5123/',
      'http://127.0.0.1:5123/?code=the-code&state=s1',
      'http://127.0.0.1:5123/?code=late&state=s1',
    ]);
    await expect(runLoopbackAuth(builder, host, 1000)).resolves.toEqual({
      code: 'the-code',
      redirectUri: 'http://127.0.0.1:5123',
    });
    expect(host.opened).toEqual(['https://consent.example/?redirect_uri=http://127.0.0.1:5123']);
    expect(host.cancel).toHaveBeenCalledWith(5123);
  });

  it.each([
    ['a redirect with another state', ['http://127.0.0.1:5123/?code=x&state=forged'], 'loopback callback state mismatch'],
    ['a refused consent', ['http://127.0.0.1:5123/?error=access_denied&state=s1'], 'access_denied'],
    ['no redirect in time', ['http://127.0.0.1:5123/favicon.ico'], 'Timed out waiting for the Google consent screen - the tab may have been closed'],
  ])('fails on %s and still cancels the listener', async (_, addresses, message) => {
    const host = fakeHost(addresses);
    await expect(runLoopbackAuth(builder, host, 50)).rejects.toThrow(message);
    expect(host.cancel).toHaveBeenCalledWith(5123);
  });

  it('fails when the browser cannot be opened', async () => {
    const host = fakeHost([], new Error('no browser'));
    await expect(runLoopbackAuth(builder, host, 1000)).rejects.toThrow('no browser');
    expect(host.cancel).toHaveBeenCalled();
  });
});
