// Start-up: process start to the first paint of the launch page, against a
// minimal GTK 4 + WebKitGTK window painting a one-line page, in the same run.
// First paint is the page's first-contentful-paint entry (WebKit records it
// when the first frame with content is painted); the launch screen's mark
// is content, and the reference page holds one line of text so that it
// records the entry too (a blank page records none). The load event's end is
// printed beside it.
// usage: node bench/startup.mjs
import { readFileSync, readdirSync, readlinkSync } from 'node:fs';
import { Driver, APP, MINIMAL, ensureDisplay, tempDataHome, median } from './lib/driver.mjs';

ensureDisplay(new URL(import.meta.url).pathname);
const TARGET_RATIO = 1.3;
const RUNS = 7;
const TICKS = 100; // USER_HZ on Linux
const REFERENCE_PAGE = 'data:text/html,<!doctype html><title>reference</title><p>velmarind</p>';
const bootEpochMs = Number(readFileSync('/proc/stat', 'utf8').match(/^btime (\d+)/m)[1]) * 1000;

// Start time (epoch ms) of the newest process running `binary`.
function processStartMs(binary) {
  let best = null;
  for (const pid of readdirSync('/proc').filter((p) => /^\d+$/.test(p))) {
    try {
      if (readlinkSync(`/proc/${pid}/exe`) !== binary) continue;
      const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
      const start = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[19]);
      if (best === null || start > best) best = start;
    } catch {}
  }
  return best === null ? null : bootEpochMs + (best * 1000) / TICKS;
}

async function once(binary, args) {
  const home = tempDataHome();
  const driver = await Driver.start({ ...process.env, XDG_DATA_HOME: home.dir });
  try {
    await driver.open(binary, args);
    const t = await driver.waitFor(`
      const paint = performance.getEntriesByName('first-contentful-paint')[0];
      const loaded = document.readyState === 'complete' && performance.timing.loadEventEnd > 0;
      return paint && loaded && { paint: performance.timeOrigin + paint.startTime, load: performance.timing.loadEventEnd };`);
    const start = processStartMs(binary);
    return { paint: t.paint - start, load: t.load - start };
  } finally {
    await driver.quit();
    home.remove();
  }
}

const app = [], ref = [];
for (let i = 0; i < RUNS; i++) {
  app.push(await once(APP, []));
  ref.push(await once(MINIMAL, [`--page=${REFERENCE_PAGE}`]));
}
const m = (xs, key) => median(xs.map((x) => x[key]));
const ratio = m(app, 'paint') / m(ref, 'paint');
console.log(`start-up, process start to first paint (median of ${RUNS}, process clock in 10 ms ticks):`);
console.log(`  app ${m(app, 'paint').toFixed(0)} ms (load event ${m(app, 'load').toFixed(0)} ms); ` +
  `minimal window ${m(ref, 'paint').toFixed(0)} ms (load event ${m(ref, 'load').toFixed(0)} ms); ratio ${ratio.toFixed(2)}x`);
console.log(`  reference: target ratio <= ${TARGET_RATIO}x -> ${ratio <= TARGET_RATIO ? 'met' : 'NOT met'}`);
