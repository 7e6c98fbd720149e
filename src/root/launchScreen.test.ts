// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';

type FontsReady = { ready: Promise<unknown> };

/** A fresh module (its run-once flag reset) and a page holding the launch screen. */
async function launch(fonts: FontsReady | undefined) {
  vi.resetModules();
  const { startLaunchFade } = await import('./launchScreen');
  document.body.innerHTML = '<div id="boot"></div>';
  const boot = document.getElementById('boot')!;
  Object.defineProperty(document, 'fonts', { value: fonts, configurable: true });
  startLaunchFade(document);
  return { boot, startLaunchFade };
}

const fading = (boot: HTMLElement) => boot.classList.contains('out');
const present = (boot: HTMLElement) => boot.isConnected;

beforeEach(() => {
  vi.useFakeTimers();
  // A frame every 16 ms, on the faked clock.
  vi.stubGlobal('requestAnimationFrame', (frame: FrameRequestCallback) => setTimeout(() => frame(Date.now()), 16));
});
afterEach(() => {
  vi.unstubAllGlobals();
  vi.useRealTimers();
});

describe('the launch screen fade', () => {
  it('fades after the first frame once the fonts are ready, and is gone 400 ms after that', async () => {
    const { boot } = await launch({ ready: Promise.resolve() });
    await vi.advanceTimersByTimeAsync(15);
    expect(fading(boot)).toBe(false);
    await vi.advanceTimersByTimeAsync(5);
    expect(fading(boot)).toBe(true);
    await vi.advanceTimersByTimeAsync(390);
    expect(present(boot)).toBe(true);
    await vi.advanceTimersByTimeAsync(10);
    expect(present(boot)).toBe(false);
  });

  it('waits 1500 ms at most for fonts that never arrive', async () => {
    const { boot } = await launch({ ready: new Promise(() => undefined) });
    await vi.advanceTimersByTimeAsync(1499);
    expect(fading(boot)).toBe(false);
    await vi.advanceTimersByTimeAsync(1);
    expect(fading(boot)).toBe(true);
  });

  it('is removed as soon as its fade ends', async () => {
    const { boot } = await launch(undefined);
    await vi.advanceTimersByTimeAsync(0);
    expect(fading(boot)).toBe(true);
    boot.dispatchEvent(new Event('transitionend'));
    expect(present(boot)).toBe(false);
  });

  it('runs once per page', async () => {
    const { boot, startLaunchFade } = await launch({ ready: new Promise(() => undefined) });
    await vi.advanceTimersByTimeAsync(1000);
    document.body.innerHTML = '<div id="boot"></div>';
    startLaunchFade(document);
    await vi.advanceTimersByTimeAsync(5000);
    expect(present(boot)).toBe(false);
    expect(fading(document.getElementById('boot')!)).toBe(false);
  });
});
