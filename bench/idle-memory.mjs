// Idle memory: proportional set size (PSS) of the host and its WebKit
// processes 8 s after start, for the app and for a minimal GTK 4 + WebKitGTK
// window on a blank page, under each GSK renderer.
// usage: node bench/idle-memory.mjs
import { spawn } from 'node:child_process';
import { readFileSync, readdirSync } from 'node:fs';
import { APP, MINIMAL, ensureDisplay, tempDataHome, sleep } from './lib/driver.mjs';

ensureDisplay(new URL(import.meta.url).pathname);

function tree(pid) {
  const out = [pid];
  for (const task of readdirSync(`/proc/${pid}/task`)) {
    const kids = readFileSync(`/proc/${pid}/task/${task}/children`, 'utf8').trim();
    for (const k of kids ? kids.split(/\s+/) : []) out.push(...tree(Number(k)));
  }
  return out;
}
function pssKiB(pid) {
  const m = readFileSync(`/proc/${pid}/smaps_rollup`, 'utf8').match(/^Pss:\s+(\d+) kB/m);
  return m ? Number(m[1]) : 0;
}
async function measure(binary, renderer) {
  const home = tempDataHome();
  const env = { ...process.env, XDG_DATA_HOME: home.dir };
  if (renderer) env.GSK_RENDERER = renderer; else delete env.GSK_RENDERER;
  const child = spawn(binary, [], { env, stdio: 'ignore' });
  await sleep(8000);
  const pids = tree(child.pid);
  const byName = {};
  for (const p of pids) {
    const name = readFileSync(`/proc/${p}/comm`, 'utf8').trim();
    byName[name] = (byName[name] ?? 0) + pssKiB(p);
  }
  child.kill();
  await sleep(500);
  home.remove();
  return byName;
}
const mib = (k) => (k / 1024).toFixed(1);
console.log('idle PSS in MiB (host + WebKit processes), 8 s after start:');
for (const renderer of [undefined, 'cairo', 'gl', 'ngl']) {
  const app = await measure(APP, renderer);
  const ref = await measure(MINIMAL, renderer);
  const total = (o) => Object.values(o).reduce((a, b) => a + b, 0);
  const parts = Object.entries(app).map(([n, k]) => `${n} ${mib(k)}`).join(', ');
  console.log(`  GSK_RENDERER=${renderer ?? '(default)'}: app ${mib(total(app))} [${parts}]; reference minimal window ${mib(total(ref))}; ratio ${(total(app) / total(ref)).toFixed(2)}x`);
}
console.log('  reference: reported against the minimal window (no target)');
