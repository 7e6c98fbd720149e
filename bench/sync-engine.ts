/**
 * Encrypted sync end to end. Run: npx vitest run --config bench/sync-engine.config.ts
 * (on PostgreSQL: VELMARIND_TEST_STORAGE=postgres backend/scripts/with-postgres.sh npx vitest run --config bench/sync-engine.config.ts;
 * one case alone: add -t "1 KB" or -t "history")
 *
 * 1. Device A pushes its rows through the backend stand-in, device B pulls
 *    them, both through the sync engine: rows per second, against the same
 *    engine with the row cipher replaced by plain JSON in the same run.
 *    Two sets of rows: 10,000 task rows of about 1 KB, and a user with years
 *    of history (10,000 tasks, 100,000 ledger entries). Reference: encrypted
 *    end to end at least 2,000 rows/s; encryption costs at most 1.5x.
 * 2. Passphrase key derivation with the default parameters in Chromium, and
 *    the longest main-thread task meanwhile. Reference: under 50 ms.
 */
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import type Database from 'better-sqlite3';
import { chromium } from 'playwright-core';
import { expect, it, vi } from 'vitest';
import { startTestBackend, type TestBackend } from '../backend/src/testing';
import { CHROMIUM } from '../tests/e2e/harness';
import { serveDist } from '../tests/e2e/server';

const storage = process.env.VELMARIND_TEST_STORAGE === 'postgres' ? 'PostgreSQL' : 'PGlite';

interface RowSet {
  name: string;
  /** Rows per synced table. */
  counts: Record<string, number>;
  /** Writes the rows, dirty, into device A's database. */
  fill(db: Database.Database, prefix: string): void;
}

const stamp = (i: number) => new Date(Date.UTC(2021, 0, 1) + i * 1_013_000).toISOString();

const ONE_KB: RowSet = {
  name: '10,000 task rows of 1 KB',
  counts: { tasks: 10_000 },
  fill(db, prefix) {
    const insert = db.prepare(`INSERT INTO tasks (id, title, notes, kind, difficulty, xp, status, subtasks, current_count, check_ins, created_at, updated_at)
      VALUES (?, 'Task', ?, 'single', 'medium', 25, 'open', '[]', 0, '[]', '2025-01-01T10:00:00.000Z', '2025-01-01T10:00:00.000Z')`);
    const note = 'x'.repeat(900);
    db.transaction(() => {
      for (let i = 0; i < 10_000; i++) insert.run(`${prefix}-${i}`, note);
    })();
  },
};

const WORDS = 'call book plan fix write send review clean buy check pay read finish draft order water renew update'.split(' ');
const text = (i: number, words: number) => Array.from({ length: words }, (_, k) => WORDS[(i * 7 + k * 13) % WORDS.length]).join(' ');

/** Years of use: tasks with notes and subtasks now and then, and the ledger every completion and check-in leaves. */
const HISTORY: RowSet = {
  name: 'a user with years of history (10,000 tasks, 100,000 ledger entries)',
  counts: { tasks: 10_000, ledger: 100_000 },
  fill(db, prefix) {
    const task = db.prepare(`INSERT INTO tasks (id, title, notes, kind, goal_id, sphere_id, difficulty, xp, deadline, estimated_minutes, status, completed_at, quality, subtasks, current_count, check_ins, created_at, updated_at)
      VALUES (?, ?, ?, 'single', ?, 'sp-career', ?, ?, ?, ?, ?, ?, ?, ?, 0, '[]', ?, ?)`);
    const entry = db.prepare(`INSERT INTO ledger (id, occurred_at, source_type, source_id, xp_delta, coin_delta, status, sphere_id, goal_id, note, updated_at)
      VALUES (?, ?, ?, ?, ?, ?, 'paid', 'sp-career', ?, ?, ?)`);
    db.transaction(() => {
      for (let i = 0; i < 10_000; i++) {
        const done = i % 3 !== 0;
        const subtasks = i % 4 === 0 ? JSON.stringify(Array.from({ length: 1 + (i % 5) }, (_, k) => ({ title: text(i + k, 3), done: done || k === 0 }))) : '[]';
        task.run(`${prefix}-t${i}`, `${text(i, 2 + (i % 5))} ${i}`, i % 3 === 0 ? text(i, 10 + (i % 60)) : null, `${prefix}-g${i % 200}`,
          ['easy', 'medium', 'hard'][i % 3], [15, 25, 40][i % 3], stamp(i + 40), i % 2 ? 30 + (i % 90) : null, done ? 'done' : 'open',
          done ? stamp(i + 20) : null, done ? 'great' : null, subtasks, stamp(i), stamp(i + 20));
      }
      for (let i = 0; i < 100_000; i++) {
        const reversal = i % 50 === 49;
        entry.run(`${prefix}-e${i}`, stamp(i / 10), reversal ? 'reversal' : i % 4 ? 'task' : 'habit', `${prefix}-t${i % 10_000}`,
          reversal ? -25 : 25, reversal ? -5 : 5, i % 3 ? `${prefix}-g${i % 200}` : null, reversal ? `reversal:${prefix}-e${i - 1}` : null, stamp(i / 10));
      }
    })();
  },
};

/**
 * Wall time during which a request to the backend is in flight. The stand-in
 * runs in this process, so this is the part of a sync the client does not
 * decide (the stand-in slows down as an account's stored rows grow).
 */
function backendClock() {
  const original = globalThis.fetch;
  let inFlight = 0;
  let since = 0;
  let ms = 0;
  globalThis.fetch = async (...args: Parameters<typeof fetch>) => {
    if (inFlight++ === 0) since = performance.now();
    try {
      return await original(...args);
    } finally {
      if (--inFlight === 0) ms += performance.now() - since;
    }
  };
  return { ms: () => ms, stop: () => void (globalThis.fetch = original) };
}

/**
 * PGlite runs no autovacuum, so without this the stand-in's push procedure
 * keeps planning with the statistics of a near-empty table and slows down as
 * the account grows (from about 3,500 to 550 rows/s by 40,000 rows), which a
 * hosted database does not. Analyze the sync table as autovacuum would, after
 * every 10,000 rows pushed.
 */
function autoAnalyze(backend: TestBackend) {
  const original = globalThis.fetch;
  let pushes = 0;
  globalThis.fetch = async (...args: Parameters<typeof fetch>) => {
    const [input] = args;
    const url = typeof input === 'string' ? input : input instanceof URL ? input.href : input.url;
    if (url.endsWith('/rpc/push_sync_rows') && ++pushes % 50 === 0) await backend.storage.query('analyze public.sync_rows');
    return original(...args);
  };
  return { stop: () => void (globalThis.fetch = original) };
}

interface Transfer {
  pushMs: number;
  pullMs: number;
  backendMs: number;
}

/**
 * One push of every row from A and one full pull on B, against a backend of
 * their own (so each run starts from an empty one); the module graph decides the cipher.
 */
async function transfer(rows: RowSet, email: string): Promise<Transfer> {
  const devices = await import('../tests/support/syncDevices');
  const backend = await startTestBackend({ captchaRequired: false });
  try {
    await devices.seedAccount(backend, email);
    const a = await devices.openDevice(backend, email, 'A');
    const b = await devices.openDevice(backend, email, 'B');
    // Both devices hold the key before timing starts.
    await a.engine.syncNow();
    await b.engine.syncNow();
    rows.fill(a.bridge.db!, email);
    const analyze = autoAnalyze(backend);
    const clock = backendClock();
    try {
      let start = performance.now();
      await a.engine.syncNow();
      const pushMs = performance.now() - start;
      start = performance.now();
      await b.engine.syncNow();
      const pullMs = performance.now() - start;
      for (const d of [a, b]) expect(d.engine.store.getState().error, d.name).toBeNull();
      for (const [table, n] of Object.entries(rows.counts)) {
        expect(b.bridge.db!.prepare(`SELECT count(*) FROM ${table} WHERE id LIKE ?`).pluck().get(`${email}-%`), table).toBe(n);
        expect(a.bridge.db!.prepare(`SELECT count(*) FROM ${table} WHERE dirty = 1`).pluck().get(), `${table} left dirty`).toBe(0);
      }
      return { pushMs, pullMs, backendMs: clock.ms() };
    } finally {
      // The wrapped fetch must not outlive a failed run and reach the next case's stand-in.
      clock.stop();
      analyze.stop();
    }
  } finally {
    await backend.close();
  }
}

async function compare(rows: RowSet, tag: string): Promise<void> {
  vi.resetModules();
  vi.doMock('../src/sync/crypto', async (original) => {
    const actual = await original<typeof import('../src/sync/crypto')>();
    const encoder = new TextEncoder();
    const decoder = new TextDecoder();
    return {
      ...actual,
      // The version byte, then the JSON text: the same layout without the cipher.
      encryptRow: (record: Record<string, unknown>) => {
        const json = encoder.encode(JSON.stringify(actual.rowPlaintext(record)));
        const out = new Uint8Array(json.length + 1);
        out[0] = 1;
        out.set(json, 1);
        return out;
      },
      decryptRow: (bytes: Uint8Array) => JSON.parse(decoder.decode(bytes.subarray(1))) as Record<string, unknown>,
    };
  });
  const plain = await transfer(rows, `plain-${tag}@example.com`);
  vi.doUnmock('../src/sync/crypto');
  vi.resetModules();
  const sealed = await transfer(rows, `sealed-${tag}@example.com`);

  const n = Object.values(rows.counts).reduce((a, b) => a + b, 0);
  const rate = (ms: number) => Math.round((n * 1000) / ms).toLocaleString('en');
  const total = (r: Transfer) => r.pushMs + r.pullMs;
  const line = (r: Transfer) =>
    `push ${rate(r.pushMs)} rows/s, pull ${rate(r.pullMs)} rows/s, end to end ${rate(total(r))} rows/s;` +
    ` ${((100 * r.backendMs) / total(r)).toFixed(0)}% of it with a request at the stand-in`;
  console.log(
    [
      `sync of ${rows.name}, ${storage} (reference: encrypted end to end at least 2,000 rows/s):`,
      `  encrypted: ${line(sealed)}`,
      `  plain:     ${line(plain)}`,
      `  encryption costs ${(total(sealed) / total(plain)).toFixed(2)}x (reference: at most 1.5x)`,
    ].join('\n'),
  );
}

it(`pushes and pulls 10,000 rows of 1 KB between two devices on ${storage}`, () => compare(ONE_KB, '1kb'));

it(`pushes and pulls a user's history of 110,000 rows between two devices on ${storage}`, () => compare(HISTORY, 'history'));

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
