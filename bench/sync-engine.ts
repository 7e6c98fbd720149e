/**
 * Encrypted sync end to end. Run: npx vitest run --config bench/sync-engine.config.ts
 * (on PostgreSQL: VELMARIND_TEST_STORAGE=postgres backend/scripts/with-postgres.sh npx vitest run --config bench/sync-engine.config.ts)
 *
 * 1. Device A pushes 10,000 task rows of about 1 KB through the backend
 *    stand-in, device B pulls them, both through the sync engine: rows per
 *    second, against the same engine with the row cipher replaced by plain
 *    JSON in the same run. Reference: encryption costs at most 1.5x.
 * 2. Passphrase key derivation with the default parameters in Chromium, and
 *    the longest main-thread task meanwhile. Reference: under 50 ms.
 */
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { chromium } from 'playwright-core';
import { afterAll, beforeAll, expect, it, vi } from 'vitest';
import { startTestBackend, type TestBackend } from '../backend/src/testing';
import { CHROMIUM } from '../tests/e2e/harness';
import { serveDist } from '../tests/e2e/server';

const ROWS = 10_000;
const NOTE = 'x'.repeat(900);
const storage = process.env.VELMARIND_TEST_STORAGE === 'postgres' ? 'PostgreSQL' : 'PGlite';
let backend: TestBackend;

beforeAll(async () => {
  backend = await startTestBackend({ captchaRequired: false });
});
afterAll(() => backend?.close());

/** One push of every row from A and one full pull on B; the module graph decides the cipher. */
async function transfer(email: string): Promise<{ pushMs: number; pullMs: number }> {
  const devices = await import('../tests/support/syncDevices');
  const { tasks } = await import('../src/db');
  const { task } = await import('../src/testing/records');
  await devices.seedAccount(backend, email);
  const a = await devices.openDevice(backend, email, 'A');
  const b = await devices.openDevice(backend, email, 'B');
  // Both devices hold the key before timing starts.
  await a.engine.syncNow();
  await b.engine.syncNow();
  for (let i = 0; i < ROWS; i += 500) {
    const slice = Array.from({ length: Math.min(500, ROWS - i) }, (_, k) => ({
      ...task({ id: `${email}-${i + k}`, notes: NOTE }),
      deletedAt: null,
      syncedAt: null,
      dirty: true,
      userId: null,
    }));
    await a.db.insert(tasks).values(slice).run();
  }
  let start = performance.now();
  await a.engine.syncNow();
  const pushMs = performance.now() - start;
  start = performance.now();
  await b.engine.syncNow();
  const pullMs = performance.now() - start;
  for (const d of [a, b]) expect(d.engine.store.getState().error, d.name).toBeNull();
  expect((await b.db.select({ id: tasks.id }).from(tasks).all()).length).toBe(ROWS);
  return { pushMs, pullMs };
}

const rate = (ms: number) => Math.round((ROWS * 1000) / ms);

it(`pushes and pulls ${ROWS.toLocaleString('en')} rows of 1 KB between two devices on ${storage}`, async () => {
  vi.resetModules();
  vi.doMock('../src/sync/crypto', async (original) => {
    const actual = await original<typeof import('../src/sync/crypto')>();
    const encoder = new TextEncoder();
    return {
      ...actual,
      encryptRow: (record: Record<string, unknown>) =>
        Uint8Array.of(1, ...encoder.encode(JSON.stringify(actual.rowPlaintext(record)))),
      decryptRow: (bytes: Uint8Array) => JSON.parse(new TextDecoder().decode(bytes.subarray(1))) as Record<string, unknown>,
    };
  });
  const plain = await transfer('plain@example.com');
  vi.doUnmock('../src/sync/crypto');
  vi.resetModules();
  const sealed = await transfer('sealed@example.com');

  const total = (r: { pushMs: number; pullMs: number }) => r.pushMs + r.pullMs;
  console.log(
    [
      `sync of ${ROWS} rows of 1 KB, ${storage}:`,
      `  encrypted: push ${rate(sealed.pushMs)} rows/s, pull ${rate(sealed.pullMs)} rows/s, end to end ${rate(total(sealed))} rows/s`,
      `  plain:     push ${rate(plain.pushMs)} rows/s, pull ${rate(plain.pullMs)} rows/s, end to end ${rate(total(plain))} rows/s`,
      `  encryption costs ${(total(sealed) / total(plain)).toFixed(2)}x (reference: at most 1.5x)`,
    ].join('\n'),
  );
});

it('derives a passphrase key in Chromium without holding up the page', async () => {
  const out = mkdtempSync(join(tmpdir(), 'velmarind-kdf-'));
  execFileSync('npx', ['vite', 'build', '--config', 'bench/kdf-page/vite.config.ts', '--outDir', out], {
    stdio: 'ignore',
    env: { ...process.env, NODE_ENV: 'production' },
  });
  const server = await serveDist(out);
  const browser = await chromium.launch({ executablePath: CHROMIUM, headless: true, args: ['--no-sandbox', '--disable-gpu'] });
  try {
    const page = await browser.newPage();
    await page.goto(`${server.origin}/index.html`);
    await page.waitForFunction(() => 'runKdf' in window);
    const runs: { ms: number; longestTask: number; longestGap: number }[] = [];
    for (let i = 0; i < 5; i++) runs.push(await page.evaluate(() => (window as unknown as { runKdf(): Promise<never> }).runKdf()));
    const median = (xs: number[]) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)]!;
    console.log(
      [
        'passphrase key (Argon2id m=19456 KiB, t=2, p=1) in Chromium, 5 runs:',
        `  derivation: median ${median(runs.map((r) => r.ms)).toFixed(0)} ms (first ${runs[0]!.ms.toFixed(0)} ms)`,
        `  longest main-thread task: ${Math.max(...runs.map((r) => r.longestTask)).toFixed(0)} ms (0: none over 50 ms);` +
          ` longest gap between 1 ms timers: ${Math.max(...runs.map((r) => r.longestGap)).toFixed(0)} ms (reference: under 50 ms)`,
      ].join('\n'),
    );
  } finally {
    await browser.close();
    await server.close();
    rmSync(out, { recursive: true, force: true });
  }
});
