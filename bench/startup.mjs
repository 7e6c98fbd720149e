// Start-up: process start to the first paint of the launch page, against a
// minimal GTK 4 + WebKitGTK window painting a one-line page, in the same run.
// First paint is the page's first-contentful-paint entry (WebKit records it
// when the first frame with content is painted); the launch screen's mark
// is content, and the reference page holds one line of text so that it
// records the entry too (a blank page records none). The load event's end is
// printed beside it.
// usage: node bench/startup.mjs
import { Driver, APP, MINIMAL, ensureDisplay, tempDataHome, median } from './lib/driver.mjs';
import { processStartMs } from './lib/process.mjs';

ensureDisplay(new URL(import.meta.url).pathname);
const TARGET_RATIO = 1.3;
const RUNS = 7;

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
