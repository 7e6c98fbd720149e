// Bulk read: one db_query answering 100,000 ledger rows, page to page,
// against the same query answered in C++ alone (same database, same run).
// Each side makes one untimed warm-up read first (page cache, the page's
// heap growing to the answer's size).
// usage: node bench/bridge-bulk.mjs
import { execFileSync } from 'node:child_process';
import { Driver, APP, BUILD, ensureDisplay, tempDataHome } from './lib/driver.mjs';
import { join } from 'node:path';

ensureDisplay(new URL(import.meta.url).pathname);
const TARGET_RATIO = 3;
const ROWS = 100_000;
const REPEATS = 5;
const home = tempDataHome();
const env = { ...process.env, XDG_DATA_HOME: home.dir };
const driver = await Driver.start(env);
try {
  await driver.open(APP);
  await driver.waitFor('return !!window.__KESTRIN_INTERNALS__');
  for (const [cmd, args] of [
    ['db_init', {}],
    ['db_execute', { sql: `INSERT INTO ledger (id, occurred_at, source_type, source_id, xp_delta, coin_delta, status,
        release_of, sphere_id, goal_id, note, updated_at, deleted_at, synced_at, dirty, user_id)
      WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?)
      SELECT printf('%08d-1c2e-4f3a-9b7d-%012d', i, i), strftime('%Y-%m-%dT%H:%M:%fZ', 1700000000 + i * 60, 'unixepoch'),
        'task', printf('task-%08d-5e6f-7a8b-9c0d', i), 25, 5, 'paid', NULL, 'sphere-health', NULL, 'stage:abc',
        strftime('%Y-%m-%dT%H:%M:%fZ', 1700000000 + i * 60, 'unixepoch'), NULL, NULL, 1, NULL FROM n`, params: [ROWS] }],
  ]) {
    const r = await driver.invoke(cmd, args);
    if (r?.error) throw new Error(`${cmd}: ${r.error}`);
  }
  const page = await driver.execAsync(`
    const [repeats, done] = arguments;
    (async () => {
      const times = []; let rows = 0;
      await window.__KESTRIN_INTERNALS__.invoke('db_query', { sql: 'SELECT * FROM ledger', params: [] });
      for (let i = 0; i < repeats; i++) {
        const t0 = performance.now();
        const answer = await window.__KESTRIN_INTERNALS__.invoke('db_query', { sql: 'SELECT * FROM ledger', params: [] });
        times.push(performance.now() - t0); rows = answer.length;
      }
      times.sort((a, b) => a - b);
      done({ rows, median: times[times.length >> 1] });
    })();`, [REPEATS]);
  await driver.close();
  const cpp = JSON.parse(execFileSync(join(BUILD, 'bench_bulk_query'), [String(REPEATS)], { env }).toString());
  const ratio = page.median / cpp.median_ms;
  console.log(`bulk read, one db_query of ${page.rows} ledger rows (median of ${REPEATS}):`);
  console.log(`  page to page ${page.median.toFixed(1)} ms; C++ alone (${cpp.rows} rows) ${cpp.median_ms.toFixed(1)} ms; ratio ${ratio.toFixed(2)}x`);
  console.log(`  reference: target ratio <= ${TARGET_RATIO}x -> ${ratio <= TARGET_RATIO ? 'met' : 'NOT met'}`);
} finally {
  await driver.quit();
  home.remove();
}
