/**
 * Interface start-up cost. Run: npx vitest run --config bench/ui-bundle.config.ts
 * Builds the interface, then prints the gzip size of the entry page's initial
 * script and stylesheet and the time from navigation to the launch screen's
 * removal in Chromium with an empty database (median of fresh profiles).
 */
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';
import { expect, it } from 'vitest';
import { startHarness } from '../tests/e2e/harness';
import { DIST } from '../tests/e2e/server';

const JS_TARGET_KB = 300;
const RUNS = 5;

const gzipKb = (files: string[]) => files.reduce((sum, f) => sum + gzipSync(readFileSync(join(DIST, f))).length, 0) / 1024;

it('initial bundle size and launch time', async () => {
  // The test runner's NODE_ENV would give a development build of React.
  execFileSync('npx', ['vite', 'build'], { stdio: 'ignore', env: { ...process.env, NODE_ENV: 'production' } });
  const html = readFileSync(join(DIST, 'index.html'), 'utf8');
  const scripts = [...html.matchAll(/<script type="module"[^>]*src="([^"]+)"/g), ...html.matchAll(/<link rel="modulepreload"[^>]*href="([^"]+)"/g)].map((m) => m[1]!);
  const styles = [...html.matchAll(/<link rel="stylesheet"[^>]*href="([^"]+)"/g)].map((m) => m[1]!);
  const js = gzipKb(scripts);
  const css = gzipKb(styles);

  const h = await startHarness();
  const times: number[] = [];
  try {
    for (let i = 0; i < RUNS; i++) {
      const { page, context } = await h.openApp({
        waitForReady: false,
        before: (p) =>
          p.addInitScript(() => {
            new MutationObserver((_, observer) => {
              if (document.body && !document.getElementById('boot')) {
                (window as unknown as { bootGone: number }).bootGone = performance.now();
                observer.disconnect();
              }
            }).observe(document, { subtree: true, childList: true });
          }),
      });
      await page.waitForFunction(() => (window as unknown as { bootGone?: number }).bootGone !== undefined, undefined, { timeout: 15000 });
      times.push(await page.evaluate(() => (window as unknown as { bootGone: number }).bootGone));
      await context.close();
    }
  } finally {
    await h.close();
  }
  times.sort((a, b) => a - b);
  const median = times[Math.floor(times.length / 2)]!;

  console.log(`initial JS:  ${js.toFixed(1)} KB gzip (${scripts.length} file) - target under ${JS_TARGET_KB} KB`);
  console.log(`initial CSS: ${css.toFixed(1)} KB gzip (${styles.length} file)`);
  console.log(
    `navigation to launch screen removed, empty database: median ${median.toFixed(0)} ms of ${RUNS} fresh profiles ` +
      `(all: ${times.map((t) => t.toFixed(0)).join(', ')} ms) - reference: the fade may wait up to 1500 ms for fonts plus the 300 ms fade`,
  );
  expect(js).toBeLessThan(JS_TARGET_KB);
}, 180_000);
