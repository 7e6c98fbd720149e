// Host memory while importing the largest import the app takes: a file of
// just under 50,000,000 characters (the import's limit), its rows spread
// over all thirteen tables (none over the 100,000 rows a table may hold),
// imported through the settings screen as a user does. Figures: the host's
// resident memory idle on the settings screen, and its peak (VmHWM, reset
// just before the import) until the import has answered.
// usage: node bench/import-memory.mjs
import { readFileSync, readdirSync, readlinkSync, realpathSync, writeFileSync, mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { Driver, APP, ensureDisplay, tempDataHome, sleep } from './lib/driver.mjs';
import { seedDataHome } from './lib/seed.mjs';

ensureDisplay(new URL(import.meta.url).pathname);
// The import may raise the host's peak by at most this much over its idle size.
const TARGET_EXTRA_MIB = 100;
const MAX_CHARS = 50_000_000;
const MAX_ROWS = 100_000;

const at = (i) => new Date(Date.UTC(2022, 0, 1) + i * 60_000).toISOString();
const synced = (i) => ({ createdAt: at(i), updatedAt: at(i), dirty: true });
// One record of each table, numbered; every field the table requires.
const MAKE = {
  spheres: (i) => ({ id: `sp-${i}`, name: `Sphere ${i}`, colorKey: 'blue', icon: 'star', isArchived: false, order: i, ...synced(i) }),
  calendars: (i) => ({ id: `ca-${i}`, name: `Calendar ${i}`, colorKey: 'green', googleCalendarId: '', ...synced(i) }),
  goals: (i) => ({ id: `go-${i}`, title: `Goal ${i}`, primarySphereId: 'sp-0', secondarySphereIds: [], difficulty: 'hard', bonusXp: 100,
    status: 'active', progressMode: 'auto', ...synced(i) }),
  plans: (i) => ({ id: `pl-${i}`, title: `Plan ${i}`, goalId: `go-${i % 2000}`, bonusXp: 50, status: 'active', ...synced(i) }),
  stages: (i) => ({ id: `st-${i}`, title: `Stage ${i}`, planId: `pl-${i % 4000}`, order: i % 5, bonusXp: 20, status: 'active',
    gating: 'sequential', ...synced(i) }),
  tasks: (i) => ({ id: `ta-${i}`, title: `Task number ${i}`, notes: 'Bring the receipts and the blue folder', kind: 'single',
    stageId: `st-${i % 12000}`, sphereId: 'sp-0', difficulty: 'easy', xp: 15, deadline: at(i), status: i % 3 ? 'open' : 'done',
    completedAt: i % 3 ? null : at(i), subtasks: [], currentCount: 0, checkIns: [], ...synced(i) }),
  habits: (i) => ({ id: `ha-${i}`, title: `Habit ${i}`, sphereId: 'sp-0', polarity: 'positive', cadence: { type: 'daily' },
    xpPerCheckIn: 5, coinPenalty: 0, currentStreak: 0, bestStreak: 0, freezesLeft: 0, checkIns: [at(i).slice(0, 10)],
    isArchived: false, ...synced(i) }),
  quests: (i) => ({ id: `qu-${i}`, scope: 'daily', title: `Quest ${i}`, kind: 'closeTasks', target: 3, bonusXp: 10, bonusCoins: 2,
    status: 'done', periodStart: at(i).slice(0, 10), periodEnd: at(i).slice(0, 10), rewardClaimed: true, ...synced(i) }),
  rewards: (i) => ({ id: `re-${i}`, title: `Reward ${i}`, category: 'bonus', cost: 50, icon: 'gift', isRepeatable: true,
    timesRedeemed: 0, ...synced(i) }),
  redemptions: (i) => ({ id: `rd-${i}`, rewardId: `re-${i % 300}`, rewardTitle: `Reward ${i % 300}`, category: 'bonus',
    coinsSpent: 50, xpEarned: 0, occurredAt: at(i), ...synced(i) }),
  blocks: (i) => ({ id: `bl-${i}`, start: at(i * 90), end: at(i * 90 + 60), type: 'task', taskId: `ta-${i}`, title: `Block ${i}`,
    isRecurring: false, ...synced(i) }),
  routines: (i) => ({ id: `ro-${i}`, title: `Routine ${i}`, blocks: [{ id: `rb-${i}`, startMinute: 420, endMinute: 480, type: 'free', title: 'Run' }], ...synced(i) }),
  ledger: (i) => ({ id: `le-${i}`, occurredAt: at(i), sourceType: 'task', sourceId: `ta-${i}`, xpDelta: 15, coinDelta: 3,
    status: 'paid', sphereId: 'sp-0', ...synced(i) }),
};
// A long history: small tables at a size a heavy user reaches, the growing
// ones filled in turn until the text reaches the limit.
const FIXED = { spheres: 12, calendars: 5, goals: 2000, plans: 4000, stages: 12000, habits: 500, rewards: 300, routines: 100 };
const GROWING = ['ledger', 'tasks', 'blocks', 'redemptions', 'quests'];

/** The import text: all thirteen tables, as long as the limit allows. */
function largestImport() {
  const lists = Object.fromEntries(Object.keys(MAKE).map((t) => [t, []]));
  let chars = 1000; // the braces, keys and settings
  const add = (table) => {
    const text = JSON.stringify(MAKE[table](lists[table].length));
    if (chars + text.length + 1 > MAX_CHARS - 1000) return false;
    lists[table].push(JSON.parse(text));
    chars += text.length + 1;
    return true;
  };
  for (const [table, n] of Object.entries(FIXED)) for (let i = 0; i < n; i++) add(table);
  for (let grew = true; grew; ) {
    grew = false;
    for (const table of GROWING) if (lists[table].length < MAX_ROWS && add(table)) grew = true;
  }
  const text = JSON.stringify({ schemaVersion: 1, profile: { name: 'Bench', createdAt: at(0) }, ...lists });
  if (text.length > MAX_CHARS) throw new Error(`the import text is ${text.length} characters, over the limit`);
  return { text, rows: Object.fromEntries(Object.entries(lists).map(([t, l]) => [t, l.length])) };
}

const kib = (pid, field) => Number(readFileSync(`/proc/${pid}/status`, 'utf8').match(new RegExp(`^${field}:\\s+(\\d+) kB`, 'm'))[1]);
const mib = (k) => (k / 1024).toFixed(0);

/** The host process running on this data folder. */
function hostPid(dataHome) {
  const app = realpathSync(APP);
  for (const pid of readdirSync('/proc').filter((p) => /^\d+$/.test(p))) {
    try {
      if (readlinkSync(`/proc/${pid}/exe`) !== app) continue;
      if (readFileSync(`/proc/${pid}/environ`, 'utf8').split('\0').includes(`XDG_DATA_HOME=${dataHome}`)) return Number(pid);
    } catch {} // gone, or another user's
  }
  throw new Error('the host process was not found');
}

const data = tempDataHome();
let driver = null;
try {
  await seedDataHome(APP, data.dir);
  driver = await Driver.start({ ...process.env, XDG_DATA_HOME: data.dir });
  const { text, rows } = largestImport();
  // Files below the data folder may be read without a dialog's choice.
  const folder = join(data.dir, 'com.quorvane.velmarind', 'velmarind');
  mkdirSync(folder, { recursive: true });
  const file = join(folder, 'bench-import.json');
  writeFileSync(file, text);

  await driver.open(APP);
  // A WebDriver session keeps no website data: the welcome wizard, seen once more, is passed by a reload.
  await driver.waitFor(`return !!window.__KESTRIN_INTERNALS__ && document.readyState === 'complete'`, 60000);
  await driver.exec(`localStorage.setItem('velmarind-onboarding-seen', '1'); setTimeout(() => location.reload(), 0);`);
  await sleep(1000);
  await driver.waitFor(`return !!document.querySelector('[data-testid="rail"] a[href="/settings"]')`, 60000);
  await driver.exec(`document.querySelector('[data-testid="rail"] a[href="/settings"]').click()`);
  await driver.waitFor(`return !!document.querySelector('[data-testid="settings-screen"]')`, 30000);
  // The open dialog answers with the file, as a user picking it would.
  await driver.exec(`window.addEventListener('__kestrin_invoke__', (e) => {
      const request = JSON.parse(e.detail);
      if (request.cmd !== 'plugin:dialog|open') return;
      e.stopImmediatePropagation();
      document.dispatchEvent(new CustomEvent('__kestrin_reply__', { detail: JSON.stringify({ id: request.id, ok: true, value: arguments[0] }) }));
    }, true);`, [file]);
  const pid = hostPid(data.dir);
  await sleep(5000);
  const idle = kib(pid, 'VmRSS');
  writeFileSync(`/proc/${pid}/clear_refs`, '5'); // the peak starts again from here
  const started = Date.now();
  await driver.exec(`Array.from(document.querySelectorAll('button')).find((b) => b.textContent === 'Import').click()`);
  const toast = await driver.waitFor(
    `const t = document.querySelector('[role="status"][aria-live="polite"]'); return t && t.textContent`, 600_000);
  const seconds = (Date.now() - started) / 1000;
  const peak = kib(pid, 'VmHWM');
  const stored = await driver.invoke('db_query', { sql: 'SELECT count(*) FROM ledger', params: [] });
  const total = Object.values(rows).reduce((a, b) => a + b, 0);
  console.log(`import of ${(text.length / 1e6).toFixed(1)}M characters, ${total} rows in 13 tables (${JSON.stringify(rows)}):`);
  console.log(`  answered "${toast}" after ${seconds.toFixed(1)} s; ledger rows stored: ${JSON.stringify(stored)}`);
  console.log(`  host resident memory: idle ${mib(idle)} MiB, peak during the import ${mib(peak)} MiB (+${mib(peak - idle)} MiB)`);
  console.log(`  reference: at most ${TARGET_EXTRA_MIB} MiB over idle -> ${peak - idle <= TARGET_EXTRA_MIB * 1024 ? 'met' : 'NOT met'}`);
} finally {
  await driver?.quit();
  data.remove();
}
