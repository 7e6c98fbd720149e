// Start-up on a real database: process start until the launch screen is
// gone (so the store has loaded, the daily upkeep has run and Today is
// painted under it), for an empty database and for one with 10,000 tasks,
// 100,000 ledger entries and 5,000 blocks, in the same run. A mutation
// observer, set up as soon as the page has loaded, stamps the launch
// screen's removal (the store is still loading then).
// usage: node bench/startup-data.mjs [--runs=N]
import { Driver, APP, ensureDisplay, tempDataHome, median } from './lib/driver.mjs';
import { processStartMs } from './lib/process.mjs';
import { LARGE, seedDataHome } from './lib/seed.mjs';

ensureDisplay(new URL(import.meta.url).pathname);
const TARGET_RATIO = 1.5;
const RUNS = Number(process.argv.find((a) => a.startsWith('--runs='))?.slice(7) ?? 7);

async function once(dataHome) {
  const driver = await Driver.start({ ...process.env, XDG_DATA_HOME: dataHome });
  try {
    await driver.open(APP);
    const watching = await driver.exec(`
      if (!document.getElementById('boot')) return false;
      new MutationObserver((_, observer) => {
        if (document.getElementById('boot')) return;
        window.__bootGoneAt = performance.timeOrigin + performance.now();
        observer.disconnect();
      }).observe(document.body, { childList: true });
      return true;`);
    if (!watching) throw new Error('the launch screen was gone before it could be watched');
    const t = await driver.waitFor(`return window.__bootGoneAt && { gone: window.__bootGoneAt, path: location.pathname };`, 90000);
    if (t.path !== '/today') throw new Error(`the app opened ${t.path}, not Today`);
    return t.gone - processStartMs(APP);
  } finally {
    await driver.quit();
  }
}

const cases = [
  { name: 'empty database', counts: {} },
  { name: `${LARGE.tasks} tasks, ${LARGE.ledger} ledger entries, ${LARGE.blocks} blocks`, counts: LARGE },
];
const homes = [];
try {
  for (const c of cases) {
    const home = tempDataHome();
    homes.push(home);
    await seedDataHome(APP, home.dir, c.counts);
    await once(home.dir); // the first start after seeding makes the day's quests
    c.times = [];
  }
  // Alternate the two so that machine load falls on both alike.
  for (let i = 0; i < RUNS; i++) for (const [k, c] of cases.entries()) c.times.push(await once(homes[k].dir));
} finally {
  for (const h of homes) h.remove();
}
console.log(`start-up to the launch screen's removal over Today (median of ${RUNS}, process clock in 10 ms ticks):`);
for (const c of cases) console.log(`  ${c.name}: ${median(c.times).toFixed(0)} ms [${c.times.map((t) => t.toFixed(0)).join(', ')}]`);
const ratio = median(cases[1].times) / median(cases[0].times);
console.log(`  ratio ${ratio.toFixed(2)}x; reference: target ratio <= ${TARGET_RATIO}x -> ${ratio <= TARGET_RATIO ? 'met' : 'NOT met'}`);
