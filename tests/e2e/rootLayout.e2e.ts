import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { breakDatabaseEngine, holdDatabaseEngine, rootVariable, settingsRow, startHarness, TIME_ZONE, type Harness } from './harness';

let h: Harness;
beforeAll(async () => {
  h = await startHarness();
});
afterAll(async () => {
  await h?.close();
});

const hasBoot = (page: Page) => page.evaluate(() => document.getElementById('boot') !== null);
const rootIsEmpty = (page: Page) => page.evaluate(() => document.getElementById('root')!.childElementCount === 0);

/** Records when the frame first shows and when the launch screen starts fading and is gone. */
async function recordLaunch(page: Page) {
  await page.addInitScript(() => {
    const marks: Record<string, number> = {};
    (window as unknown as { marks: Record<string, number> }).marks = marks;
    new MutationObserver(() => {
      const boot = document.getElementById('boot');
      if (!marks.frame && document.querySelector('[data-testid="frame"]')) marks.frame = performance.now();
      if (!marks.out && boot?.classList.contains('out')) marks.out = performance.now();
      if (!marks.removed && marks.frame && !boot) marks.removed = performance.now();
    }).observe(document, { subtree: true, childList: true, attributes: true });
  });
}
const marks = (page: Page) => page.evaluate(() => (window as unknown as { marks: Record<string, number> }).marks);

describe('root layout', () => {
  it('keeps the launch screen and renders nothing while the database is opening', async () => {
    const { page } = await h.openApp({ waitForReady: false, before: holdDatabaseEngine });
    await page.waitForTimeout(2500);
    expect(await hasBoot(page)).toBe(true);
    expect(await rootIsEmpty(page)).toBe(true);
    // An early crash removes the launch screen at once; resize-observer notices do not.
    await page.evaluate(() => window.dispatchEvent(new ErrorEvent('error', { message: 'ResizeObserver loop completed with undelivered notifications.' })));
    expect(await hasBoot(page)).toBe(true);
    await page.evaluate(() => window.dispatchEvent(new ErrorEvent('error', { message: 'boom' })));
    expect(await hasBoot(page)).toBe(false);
  });

  it('shows the frame at /today once ready, in the harness time zone and frozen time', async () => {
    const { page } = await h.openApp({ now: '2025-03-30T01:30:00.000Z' });
    expect(new URL(page.url()).pathname).toBe('/today');
    await expect.poll(() => hasBoot(page), { timeout: 30_000 }).toBe(false);
    // Today's heading is its greeting.
    expect(await page.locator('main h1').first().textContent()).toMatch(/, friend$/);
    expect(await page.title()).toBe('Today · velmarind');
    const clock = await page.evaluate(() => ({ now: Date.now(), zone: Intl.DateTimeFormat().resolvedOptions().timeZone, hour: new Date().getHours() }));
    expect(clock).toEqual({ now: Date.parse('2025-03-30T01:30:00.000Z'), zone: TIME_ZONE, hour: 3 });
  });

  it('shows the error screen with the detail, and Try again reloads from the launch screen', async () => {
    const { page } = await h.openApp({ waitForReady: false, before: breakDatabaseEngine });
    const alert = page.getByRole('alert');
    await alert.waitFor();
    expect(await alert.locator('p').first().textContent()).toBe(
      'velmarind could not open its local database. Press Try again. If it keeps failing, the message below says what went wrong.',
    );
    const detail = (await page.getByTestId('db-error-detail').textContent()) ?? '';
    expect(detail.length).toBeGreaterThan(0);
    expect(detail.length).toBeLessThanOrEqual(300);
    await expect.poll(() => hasBoot(page), { timeout: 30_000 }).toBe(false);

    // The reload opens the database again; hold it this time so the launch screen stays in view.
    await page.unroute('**/*.wasm');
    await holdDatabaseEngine(page);
    await Promise.all([page.waitForEvent('load'), page.getByRole('button', { name: 'Try again' }).click()]);
    expect(await hasBoot(page)).toBe(true);
    expect(await rootIsEmpty(page)).toBe(true);

    await page.unroute('**/*.wasm');
    await page.reload();
    await page.waitForSelector('[data-testid="frame"]');
  });

  it('starts clean: no warnings or errors on the console, one inline script, and an icon that exists', async () => {
    const messages: string[] = [];
    const { page } = await h.openApp({
      path: '/tasks',
      before: async (p) => p.on('console', (m) => (m.type() === 'warning' || m.type() === 'error' ? messages.push(m.text()) : undefined)),
    });
    await expect.poll(() => hasBoot(page), { timeout: 30_000 }).toBe(false);
    // A nested route and an overlay route as well as the first screen.
    await page.evaluate(() => history.pushState(null, '', '/tasks/new'));
    await page.evaluate(() => window.dispatchEvent(new PopStateEvent('popstate')));
    await page.locator('[role="dialog"]').first().waitFor();
    expect(messages).toEqual([]);
    expect(await page.evaluate(() => document.querySelectorAll('script:not([src])').length)).toBe(1);
    const icon = await page.evaluate(() => document.querySelector<HTMLLinkElement>('link[rel~="icon"]')?.href ?? null);
    expect(icon).not.toBeNull();
    const response = await page.request.get(icon!);
    expect(response.headers()['content-type']).toMatch(/^image\//);
  });

  it('follows the system appearance without a reload while the theme is "system"', async () => {
    const { page } = await h.openApp({ colorScheme: 'light' });
    await page.evaluate(() => ((window as unknown as { marker: number }).marker = 1));
    expect(await rootVariable(page, '--velmarind-surface-canvas')).toBe('#F5F5F7');
    expect(await page.evaluate(() => document.documentElement.style.colorScheme)).toBe('light');

    await page.emulateMedia({ colorScheme: 'dark' });
    await expect.poll(() => rootVariable(page, '--velmarind-surface-canvas')).toBe('#1C1C1E');
    expect(await rootVariable(page, '--velmarind-accent-translucent')).toBe('rgba(100, 174, 255, 0.55)');
    expect(await page.evaluate(() => document.documentElement.style.colorScheme)).toBe('dark');
    expect(await page.evaluate(() => (window as unknown as { marker?: number }).marker)).toBe(1);
  });

  it('draws a seeded theme whatever the system appearance', async () => {
    const { page } = await h.openApp({ colorScheme: 'light', seed: [settingsRow('amber')] });
    expect(await rootVariable(page, '--velmarind-surface-canvas')).toBe('#211B15');
    expect(await page.evaluate(() => document.documentElement.style.colorScheme)).toBe('dark');
    await page.emulateMedia({ colorScheme: 'dark' });
    expect(await rootVariable(page, '--velmarind-surface-canvas')).toBe('#211B15');
  });

  it('inside the desktop host talks only to its bridge and never loads the browser database', async () => {
    const requests: string[] = [];
    const { page } = await h.openApp({
      before: async (p) => {
        p.on('request', (r) => requests.push(new URL(r.url()).pathname));
        await p.addInitScript(() => {
          const calls: unknown[] = [];
          (window as unknown as { calls: unknown[] }).calls = calls;
          (window as unknown as { __KESTRIN_INTERNALS__: unknown }).__KESTRIN_INTERNALS__ = {
            invoke: async (cmd: string, args: unknown) => {
              calls.push([cmd, args]);
              return cmd === 'db_query' ? [] : null;
            },
            listen: () => () => undefined,
          };
        });
      },
    });
    const calls = await page.evaluate(() => (window as unknown as { calls: [string, unknown][] }).calls);
    expect(calls[0]).toEqual(['db_init', { customDir: null }]);
    // Records go through the host's own database commands; platform services are named plugin:; the title strip seats the window buttons.
    const names = new Set(calls.slice(1).map(([cmd]) => cmd));
    expect([...names].filter((cmd) => !/^(db_query|db_execute|seat_traffic_lights|plugin:[a-z]+\|[a-z_]+)$/.test(cmd))).toEqual([]);
    expect(names.has('db_execute')).toBe(true);
    expect(requests.filter((r) => /dbWorker|sqlite3|browserDatabase/.test(r))).toEqual([]);
  });

  // The exact waits are pinned on a fake clock in src/root/launchScreen.test.ts; here only
  // the order of events, and no fade before its time (a timer never fires early).
  it('fades the launch screen after the frame shows and then removes it', async () => {
    const { page } = await h.openApp({ waitForReady: false, before: recordLaunch });
    await expect.poll(() => hasBoot(page), { timeout: 30_000 }).toBe(false);
    const m = await marks(page);
    expect(m.out).toBeGreaterThanOrEqual(m.frame!);
    expect(m.removed).toBeGreaterThanOrEqual(m.out!);
  });

  it('fades the launch screen 1500 ms after the first render when the fonts never arrive', async () => {
    const { page } = await h.openApp({
      waitForReady: false,
      before: async (p) => {
        await recordLaunch(p);
        await p.route('**/fonts/**', () => undefined);
      },
    });
    await expect.poll(() => hasBoot(page), { timeout: 30_000 }).toBe(false);
    const m = await marks(page);
    expect(m.out! - m.frame!).toBeGreaterThanOrEqual(1400);
    expect(m.removed).toBeGreaterThanOrEqual(m.out!);
  });
});
