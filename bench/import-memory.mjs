// Host memory while importing the largest import the app takes: a file of
// just under 50,000,000 characters (the import's limit), its rows spread
// over all thirteen tables (none over the 100,000 rows a table may hold),
// imported through the settings screen as a user does. Two runs, each on a
// fresh start: the import as a whole (the host reads the file, then writes
// the rows), and its write alone (the page makes the same text itself, so
// only the rows travel to the host). Figures: the host's resident memory
// idle on the settings screen, and its peak (VmHWM, reset just before the
// import) until the import has answered.
// usage: node bench/import-memory.mjs
import { readFileSync, readdirSync, readlinkSync, realpathSync, writeFileSync, mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { Driver, APP, ensureDisplay, tempDataHome, sleep } from './lib/driver.mjs';
import { seedDataHome } from './lib/seed.mjs';

ensureDisplay(new URL(import.meta.url).pathname);
// Writing the rows may raise the host's peak by at most this much over its idle size.
const TARGET_WRITE_MIB = 50;

/**
 * The import text: all thirteen tables, as long as the limit allows. Runs in
 * Node and, as its source text, in the page: it uses nothing from outside.
 */
function largestImport(maxChars, maxRows) {
  const at = (i) => new Date(Date.UTC(2022, 0, 1) + i * 60_000).toISOString();
  const synced = (i) => ({ createdAt: at(i), updatedAt: at(i), dirty: true });
  // One record of each table, numbered; every field the table requires.
  const make = {
    spheres: (i) => ({ id: `sp-${i}`, name: `Sphere ${i}`, colorKey: 'blue', icon: 'star', isArchived: false, order: i, ...synced(i) }),
    calendars: (i) => ({ id: `ca-${i}`, name: `Calendar ${i}`, colorKey: 'green', googleCalendarId: '', ...synced(i) }),
    goals: (i) => ({ id: `go-${i}`, title: `Goal ${i}`, primarySphereId: 'sp-0', secondarySphereIds: [], difficulty: 'hard',
      bonusXp: 100, status: 'active', progressMode: 'auto', ...synced(i) }),
    plans: (i) => ({ id: `pl-${i}`, title: `Plan ${i}`, goalId: `go-${i % 2000}`, bonusXp: 50, status: 'active', ...synced(i) }),
    stages: (i) => ({ id: `st-${i}`, title: `Stage ${i}`, planId: `pl-${i % 4000}`, order: i % 5, bonusXp: 20, status: 'active',
      gating: 'sequential', ...synced(i) }),
    tasks: (i) => ({ id: `ta-${i}`, title: `Task number ${i}`, notes: 'Bring the receipts and the blue folder', kind: 'single',
      stageId: `st-${i % 12000}`, sphereId: 'sp-0', difficulty: 'easy', xp: 15, deadline: at(i), status: i % 3 ? 'open' : 'done',
      completedAt: i % 3 ? null : at(i), subtasks: [], currentCount: 0, checkIns: [], ...synced(i) }),
    habits: (i) => ({ id: `ha-${i}`, title: `Habit ${i}`, sphereId: 'sp-0', polarity: 'positive', cadence: { type: 'daily' },
      xpPerCheckIn: 5, coinPenalty: 0, currentStreak: 0, bestStreak: 0, freezesLeft: 0, checkIns: [at(i).slice(0, 10)],
      isArchived: false, ...synced(i) }),
    quests: (i) => ({ id: `qu-${i}`, scope: 'daily', title: `Quest ${i}`, kind: 'closeTasks', target: 3, bonusXp: 10,
      bonusCoins: 2, status: 'done', periodStart: at(i).slice(0, 10), periodEnd: at(i).slice(0, 10), rewardClaimed: true,
      ...synced(i) }),
    rewards: (i) => ({ id: `re-${i}`, title: `Reward ${i}`, category: 'bonus', cost: 50, icon: 'gift', isRepeatable: true,
      timesRedeemed: 0, ...synced(i) }),
    redemptions: (i) => ({ id: `rd-${i}`, rewardId: `re-${i % 300}`, rewardTitle: `Reward ${i % 300}`, category: 'bonus',
      coinsSpent: 50, xpEarned: 0, occurredAt: at(i), ...synced(i) }),
    blocks: (i) => ({ id: `bl-${i}`, start: at(i * 90), end: at(i * 90 + 60), type: 'task', taskId: `ta-${i}`,
      title: `Block ${i}`, isRecurring: false, ...synced(i) }),
    routines: (i) => ({ id: `ro-${i}`, title: `Routine ${i}`,
      blocks: [{ id: `rb-${i}`, startMinute: 420, endMinute: 480, type: 'free', title: 'Run' }], ...synced(i) }),
    ledger: (i) => ({ id: `le-${i}`, occurredAt: at(i), sourceType: 'task', sourceId: `ta-${i}`, xpDelta: 15, coinDelta: 3,
      status: 'paid', sphereId: 'sp-0', ...synced(i) }),
  };
  // A long history: small tables at a size a heavy user reaches, the
  // growing ones filled in turn until the text reaches the limit.
  const fixed = { spheres: 12, calendars: 5, goals: 2000, plans: 4000, stages: 12000, habits: 500, rewards: 300, routines: 100 };
  const growing = ['ledger', 'tasks', 'blocks', 'redemptions', 'quests'];
  const lists = Object.fromEntries(Object.keys(make).map((t) => [t, []]));
  let chars = 1000; // the braces, keys and profile
  const add = (table) => {
    const record = make[table](lists[table].length);
    const length = JSON.stringify(record).length + 1;
    if (chars + length > maxChars - 1000) return false;
    lists[table].push(record);
    chars += length;
    return true;
  };
  for (const [table, n] of Object.entries(fixed)) for (let i = 0; i < n; i++) add(table);
  for (let grew = true; grew; ) {
    grew = false;
    for (const table of growing) if (lists[table].length < maxRows && add(table)) grew = true;
  }
  const text = JSON.stringify({ schemaVersion: 1, profile: { name: 'Bench', createdAt: at(0) }, ...lists });
  if (text.length > maxChars) throw new Error(`the import text is ${text.length} characters, over the limit`);
  return { text, rows: Object.fromEntries(Object.entries(lists).map(([t, l]) => [t, l.length])) };
}
const LIMITS = [50_000_000, 100_000];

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

/**
 * One import on a fresh start. With `pageMadeText` the page answers the
 * file's read itself with the text it made, so the host sees only the rows.
 */
async function measureImport(text, pageMadeText) {
  const data = tempDataHome();
  let driver = null;
  try {
    await seedDataHome(APP, data.dir);
    // Files below the data folder may be read without a dialog's choice.
    const folder = join(data.dir, 'com.quorvane.velmarind', 'velmarind');
    mkdirSync(folder, { recursive: true });
    const file = join(folder, 'bench-import.json');
    if (!pageMadeText) writeFileSync(file, text);

    driver = await Driver.start({ ...process.env, XDG_DATA_HOME: data.dir });
    await driver.open(APP);
    // A WebDriver session keeps no website data: the welcome wizard, seen once more, is passed by a reload.
    await driver.waitFor(`return !!window.__KESTRIN_INTERNALS__ && document.readyState === 'complete'`, 60000);
    await driver.exec(`localStorage.setItem('velmarind-onboarding-seen', '1'); setTimeout(() => location.reload(), 0);`);
    await sleep(1000);
    await driver.waitFor(`return !!document.querySelector('[data-testid="rail"] a[href="/settings"]')`, 60000);
    await driver.exec(`document.querySelector('[data-testid="rail"] a[href="/settings"]').click()`);
    await driver.waitFor(`return !!document.querySelector('[data-testid="settings-screen"]')`, 30000);
    if (pageMadeText) await driver.exec(`window.__benchText = (${largestImport})(...arguments).text;`, LIMITS);
    // The open dialog answers with the file, as a user picking it would;
    // the page answers the file's read itself when it made the text.
    await driver.exec(`const [file, pageMade] = arguments;
      window.addEventListener('__kestrin_invoke__', (e) => {
        const request = JSON.parse(e.detail);
        const answer = request.cmd === 'plugin:dialog|open' ? file
          : pageMade && request.cmd === 'plugin:fs|read_file' ? window.__benchText : undefined;
        if (answer === undefined) return;
        e.stopImmediatePropagation();
        document.dispatchEvent(new CustomEvent('__kestrin_reply__', { detail: JSON.stringify({ id: request.id, ok: true, value: answer }) }));
      }, true);`, [file, pageMadeText]);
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
    return { idle, peak, seconds, toast, stored: stored?.[0]?.[0] };
  } finally {
    await driver?.quit();
    data.remove();
  }
}

const { text, rows } = largestImport(...LIMITS);
const total = Object.values(rows).reduce((a, b) => a + b, 0);
console.log(`import of ${(text.length / 1e6).toFixed(1)}M characters, ${total} rows in 13 tables (${JSON.stringify(rows)}):`);
for (const [name, pageMade] of [['the whole import (the host reads the file)', false], ['its write alone (the page makes the text)', true]]) {
  const r = await measureImport(pageMade ? null : text, pageMade);
  console.log(`  ${name}: "${r.toast}" after ${r.seconds.toFixed(1)} s, ${r.stored} ledger rows stored;`);
  console.log(`    host resident memory idle ${mib(r.idle)} MiB, peak during the import ${mib(r.peak)} MiB (+${mib(r.peak - r.idle)} MiB)`);
  if (pageMade) {
    const met = r.peak - r.idle <= TARGET_WRITE_MIB * 1024;
    console.log(`  reference: writing the rows at most ${TARGET_WRITE_MIB} MiB over idle -> ${met ? 'met' : 'NOT met'}`);
  }
}
