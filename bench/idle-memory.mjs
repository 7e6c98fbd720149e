// Idle memory: proportional set size (PSS) of the host and its WebKit
// processes once settled, idle on Today, for the app and for a minimal
// GTK 4 + WebKitGTK window on a blank page, under each GSK renderer.
// usage: node bench/idle-memory.mjs [--tasks=N] [--renderer=NAME]...
//   --tasks=N        start on a database seeded with N tasks (default 0)
//   --renderer=NAME  measure only this renderer ("default" for none set); repeatable
import { spawn } from 'node:child_process';
import { readFileSync, readdirSync } from 'node:fs';
import { APP, MINIMAL, ensureDisplay, tempDataHome, sleep } from './lib/driver.mjs';
import { seedDataHome } from './lib/seed.mjs';

ensureDisplay(new URL(import.meta.url).pathname);
const TARGET_RATIO = 1.25;
const arg = (name) => process.argv.slice(2).filter((a) => a.startsWith(`--${name}=`)).map((a) => a.slice(name.length + 3));
const tasks = Number(arg('tasks')[0] ?? 0);
const renderers = arg('renderer').length ? arg('renderer').map((r) => (r === 'default' ? undefined : r)) : [undefined, 'cairo', 'gl', 'ngl'];

function tree(pid) {
  const out = [pid];
  let tasks = [];
  try {
    tasks = readdirSync(`/proc/${pid}/task`);
  } catch {} // gone meanwhile
  for (const task of tasks) {
    let kids = '';
    try {
      kids = readFileSync(`/proc/${pid}/task/${task}/children`, 'utf8').trim();
    } catch {} // a thread that ended meanwhile
    for (const k of kids ? kids.split(/\s+/) : []) out.push(...tree(Number(k)));
  }
  return out;
}
function pssKiB(pid) {
  const m = readFileSync(`/proc/${pid}/smaps_rollup`, 'utf8').match(/^Pss:\s+(\d+) kB/m);
  return m ? Number(m[1]) : 0;
}
// The web process starts late on a busy machine: wait for it, then until
// the total has held within 1 % for three samples a second apart, at least
// 8 s after the web process appeared.
const IDLE_AFTER_MS = 8000;
const total = (o) => Object.values(o).reduce((a, b) => a + b, 0);
function sample(pid) {
  const byName = {};
  for (const p of tree(pid)) {
    try {
      const name = readFileSync(`/proc/${p}/comm`, 'utf8').trim();
      byName[name] = (byName[name] ?? 0) + pssKiB(p);
    } catch {} // gone meanwhile
  }
  return byName;
}
async function measure(binary, renderer, dataHome) {
  const home = dataHome ? null : tempDataHome();
  const env = { ...process.env, XDG_DATA_HOME: dataHome ?? home.dir };
  if (renderer) env.GSK_RENDERER = renderer; else delete env.GSK_RENDERER;
  const child = spawn(binary, [], { env, stdio: 'ignore' });
  try {
    const end = Date.now() + 120_000;
    let webSince = null;
    const recent = [];
    for (;;) {
      if (Date.now() > end) throw new Error(`${binary} did not settle within 120 s`);
      await sleep(1000);
      const byName = sample(child.pid);
      if (webSince === null) {
        if ('WebKitWebProces' in byName) webSince = Date.now();
        continue;
      }
      recent.push(byName);
      if (recent.length > 3) recent.shift();
      const totals = recent.map(total);
      const steady = recent.length === 3 && Math.max(...totals) - Math.min(...totals) <= 0.01 * Math.max(...totals);
      if (steady && Date.now() - webSince >= IDLE_AFTER_MS) return byName;
    }
  } finally {
    child.kill();
    await sleep(500);
    home?.remove();
  }
}

// The app's data: the first-run wizard already seen, so it idles on Today.
const data = tempDataHome();
try {
  await seedDataHome(APP, data.dir, { tasks });
  const mib = (k) => (k / 1024).toFixed(1);
  console.log(`idle PSS in MiB (host + WebKit processes), settled, idle on Today, ${tasks} tasks:`);
  for (const renderer of renderers) {
    let app, ref;
    try {
      app = await measure(APP, renderer, data.dir);
      ref = await measure(MINIMAL, renderer);
    } catch (err) {
      // stderr is not shown under the virtual display
      console.log(`  GSK_RENDERER=${renderer ?? '(default)'}: failed: ${err.message}`);
      continue;
    }
    const parts = Object.entries(app).map(([n, k]) => `${n} ${mib(k)}`).join(', ');
    const ratio = total(app) / total(ref);
    console.log(`  GSK_RENDERER=${renderer ?? '(default)'}: app ${mib(total(app))} [${parts}]; reference minimal window ${mib(total(ref))}; ratio ${ratio.toFixed(2)}x -> ${ratio <= TARGET_RATIO ? 'met' : 'NOT met'}`);
  }
  console.log(`  reference: target ratio <= ${TARGET_RATIO}x the minimal window`);
} finally {
  data.remove();
}
