// Bridge round trip: median time of one invoke over 10,000 sequential
// db_query calls of a one-row select, timed in the page.
// usage: node bench/bridge-invoke.mjs
import { Driver, APP, ensureDisplay, tempDataHome } from './lib/driver.mjs';

ensureDisplay(new URL(import.meta.url).pathname);
const TARGET_MS = 0.4;
const CALLS = 10_000;
const home = tempDataHome();
const driver = await Driver.start({ ...process.env, XDG_DATA_HOME: home.dir });
try {
  await driver.open(APP);
  await driver.waitFor('return !!window.__KESTRIN_INTERNALS__');
  const init = await driver.invoke('db_init');
  if (init?.error) throw new Error(init.error);
  // The page's clock ticks in whole milliseconds, so calls are timed in
  // batches of 100 and the median is taken over the batches' per-call means.
  const r = await driver.execAsync(`
    const [calls, done] = arguments;
    const k = window.__KESTRIN_INTERNALS__;
    const BATCH = 100;
    (async () => {
      for (let i = 0; i < 200; i++) await k.invoke('db_query', { sql: 'SELECT 1, ?', params: [i] });
      const perCall = [];
      const start = performance.now();
      for (let b = 0; b < calls / BATCH; b++) {
        const t0 = performance.now();
        for (let i = 0; i < BATCH; i++) await k.invoke('db_query', { sql: 'SELECT 1, ?', params: [i] });
        perCall.push((performance.now() - t0) / BATCH);
      }
      const total = performance.now() - start;
      perCall.sort((a, b) => a - b);
      done({ median: perCall[perCall.length >> 1], p95: perCall[Math.floor(perCall.length * 0.95)], mean: total / calls });
    })();`, [CALLS]);
  console.log(`bridge invoke, ${CALLS} sequential one-row db_query calls from the page:`);
  console.log(`  median ${r.median.toFixed(3)} ms per call (batches of 100), mean ${r.mean.toFixed(3)} ms, p95 batch ${r.p95.toFixed(3)} ms`);
  console.log(`  reference: target median <= ${TARGET_MS} ms -> ${r.median <= TARGET_MS ? 'met' : 'NOT met'}`);
} finally {
  await driver.quit();
  home.remove();
}
