// Start-up: process start to the launch page loaded and painted, against a
// minimal GTK 4 + WebKitGTK window loading a blank page, in the same run.
// The page side is the load event's end (the first frame follows it);
// WebKitGTK records no paint entry for a page without text or images.
// usage: node bench/startup.mjs
import { readFileSync, readdirSync, readlinkSync } from 'node:fs';
import { Driver, APP, MINIMAL, ensureDisplay, tempDataHome, median } from './lib/driver.mjs';

ensureDisplay(new URL(import.meta.url).pathname);
const TARGET_RATIO = 1.3;
const RUNS = 5;
const TICKS = 100; // USER_HZ on Linux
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

async function once(binary) {
  const home = tempDataHome();
  const driver = await Driver.start({ ...process.env, XDG_DATA_HOME: home.dir });
  try {
    await driver.open(binary);
    const loaded = await driver.waitFor(
      "return document.readyState === 'complete' && performance.timing.loadEventEnd > 0 && performance.timing.loadEventEnd");
    return loaded - processStartMs(binary);
  } finally {
    await driver.quit();
    home.remove();
  }
}

const app = [], ref = [];
for (let i = 0; i < RUNS; i++) {
  app.push(await once(APP));
  ref.push(await once(MINIMAL));
}
const ratio = median(app) / median(ref);
console.log(`start-up, process start to page loaded (median of ${RUNS}, process clock in 10 ms ticks):`);
console.log(`  app ${median(app).toFixed(0)} ms; minimal window on a blank page ${median(ref).toFixed(0)} ms; ratio ${ratio.toFixed(2)}x`);
console.log(`  reference: target ratio <= ${TARGET_RATIO}x -> ${ratio <= TARGET_RATIO ? 'met' : 'NOT met'}`);
