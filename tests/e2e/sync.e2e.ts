/**
 * Two devices in Chromium, each with its own browser profile and database,
 * sign in to one account on the backend stand-in, edit, sync and converge.
 */
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { chromium, type Browser, type Page } from 'playwright-core';
import { afterAll, beforeAll, expect, it } from 'vitest';
import { START_TIMEOUT_MS, startTestBackend, type TestBackend } from '../../backend/src/testing';
import { CHROMIUM, CHROMIUM_FLAGS } from './harness';
import { serveDist, type StaticServer } from './server';

const PASSWORD = 'correct horse battery';
let backend: TestBackend;
let server: StaticServer;
let browser: Browser;
let out: string;

beforeAll(async () => {
  out = mkdtempSync(join(tmpdir(), 'velmarind-sync-page-'));
  execFileSync('npx', ['vite', 'build', '--config', 'tests/e2e/sync-page/vite.config.ts', '--outDir', out], {
    stdio: 'ignore',
    env: { ...process.env, NODE_ENV: 'production' },
  });
  backend = await startTestBackend();
  server = await serveDist(out);
  browser = await chromium.launch({ executablePath: CHROMIUM, headless: true, args: CHROMIUM_FLAGS });
}, START_TIMEOUT_MS * 2);

afterAll(async () => {
  await browser?.close();
  await server?.close();
  await backend?.close();
  rmSync(out, { recursive: true, force: true });
});

type Handle = {
  ready(): boolean;
  signIn(email: string, password: string): Promise<void>;
  addTask(title: string): string;
  renameTask(id: string, title: string): void;
  tasks(): string[];
  sync(): Promise<{ status: string; error: string | null }>;
};

/** A device: a fresh profile whose backend calls go through the page's origin to the stand-in. */
async function device(): Promise<Page> {
  const context = await browser.newContext();
  await context.route(`${server.origin}/backend/**`, async (route) => {
    const url = new URL(route.request().url());
    const response = await route.fetch({ url: backend.url + url.pathname.replace(/^\/backend/, '') + url.search });
    await route.fulfill({ response });
  });
  const page = await context.newPage();
  await page.goto(`${server.origin}/index.html?key=${backend.publishableKey}`);
  await page.waitForFunction(() => (window as unknown as { device?: Handle }).device?.ready());
  return page;
}

const call = <R>(page: Page, run: (d: Handle) => R | Promise<R>) =>
  page.evaluate(`(${run.toString()})(window.device)`) as Promise<R>;

it('converges two devices through the stand-in', async () => {
  await backend.control('POST', '/seed', { users: [{ email: 'web@example.com', password: PASSWORD }] });
  const a = await device();
  const b = await device();
  for (const page of [a, b]) {
    await page.evaluate(([email, password]) => (window as unknown as { device: Handle }).device.signIn(email!, password!), [
      'web@example.com',
      PASSWORD,
    ]);
    // The first sync with the account: a key, a full pull and a push.
    expect(await call(page, (d) => d.sync())).toEqual({ status: 'idle', error: null });
  }

  const id = await call(a, (d) => d.addTask('Water the plants'));
  await call(b, (d) => d.addTask('Call the bank'));
  for (const page of [a, b, a]) expect(await call(page, (d) => d.sync())).toEqual({ status: 'idle', error: null });
  const both = await call(a, (d) => d.tasks());
  expect(both).toHaveLength(2);
  expect(await call(b, (d) => d.tasks())).toEqual(both);

  await b.evaluate(([taskId]) => (window as unknown as { device: Handle }).device.renameTask(taskId!, 'Water the garden'), [id]);
  await call(b, (d) => d.sync());
  await call(a, (d) => d.sync());
  expect(await call(a, (d) => d.tasks())).toContain(`${id}:Water the garden`);
  expect(await call(a, (d) => d.tasks())).toEqual(await call(b, (d) => d.tasks()));
}, 120_000);
