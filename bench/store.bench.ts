/**
 * Central store speed.  Run:  npx vitest bench --run bench/store.bench.ts
 *
 * Prints, before vitest's own table: the load (`hydrate`) of a database with
 * 10,000 tasks, 100,000 ledger entries, 5,000 blocks, 300 habits and 200
 * goals through the test bridge, beside the same rows read by plain SQL
 * through the same bridge, and their ratio (target at most 2x); then the
 * task sections and quest progress of that state (target under 5 ms each).
 */
import { bench, describe } from 'vitest';
import { createTestBridge, installTestBridge } from '../tests/support/testBridge';
import { initDb } from '../src/db';
import { createAppStore } from '../src/store/createStore';
import { questsWithProgress, taskSections } from '../src/store/selectors';

const bridge = installTestBridge(createTestBridge());
await initDb();
const db = bridge.db!;

function fill(): void {
  const day = (i: number) => new Date(Date.UTC(2024, 0, 1) + (i % 900) * 86_400_000 + 3_600_000 * (i % 12)).toISOString();
  const goal = db.prepare(`INSERT INTO goals (id, title, primary_sphere_id, secondary_sphere_ids, difficulty, bonus_xp, status, progress_mode, created_at, updated_at)
    VALUES (?, ?, 'sp', '[]', 'hard', 100, 'active', 'auto', ?, ?)`);
  const task = db.prepare(`INSERT INTO tasks (id, title, kind, goal_id, difficulty, xp, deadline, status, completed_at, subtasks, current_count, check_ins, created_at, updated_at)
    VALUES (?, ?, 'single', ?, 'easy', 15, ?, ?, ?, '[]', 0, '[]', ?, ?)`);
  const habit = db.prepare(`INSERT INTO habits (id, title, sphere_id, polarity, cadence, xp_per_check_in, coin_penalty, current_streak, best_streak, freezes_left, check_ins, is_archived, created_at, updated_at)
    VALUES (?, ?, 'sp', 'positive', '{"type":"daily"}', 5, 10, 0, 0, 1, ?, 0, ?, ?)`);
  const block = db.prepare(`INSERT INTO blocks (id, start, "end", type, is_recurring, created_at, updated_at) VALUES (?, ?, ?, 'task', 0, ?, ?)`);
  const entry = db.prepare(`INSERT INTO ledger (id, occurred_at, source_type, source_id, xp_delta, coin_delta, status, sphere_id, note, updated_at)
    VALUES (?, ?, ?, ?, ?, ?, 'paid', 'sp', ?, ?)`);
  db.transaction(() => {
    for (let i = 0; i < 200; i += 1) goal.run(`g${i}`, `Goal ${i}`, day(i), day(i));
    for (let i = 0; i < 10_000; i += 1) {
      const done = i % 3 === 0;
      task.run(`t${i}`, `Task ${i}`, `g${i % 200}`, day(i), done ? 'done' : 'open', done ? day(i) : null, day(i), day(i));
    }
    const checkIns = JSON.stringify(Array.from({ length: 60 }, (_, d) => new Date(Date.UTC(2025, 0, 1 + d)).toISOString().slice(0, 10)));
    for (let i = 0; i < 300; i += 1) habit.run(`h${i}`, `Habit ${i}`, checkIns, day(i), day(i));
    for (let i = 0; i < 5_000; i += 1) block.run(`b${i}`, day(i), day(i + 1), day(i), day(i));
    for (let i = 0; i < 100_000; i += 1) {
      const reversal = i % 50 === 49;
      entry.run(`e${i}`, day(i), reversal ? 'reversal' : 'task', `t${i % 10_000}`, reversal ? -15 : 15, reversal ? -3 : 3, reversal ? `reversal:e${i - 1}` : null, day(i));
    }
  })();
}
fill();

const TABLES = ['profile', 'settings', 'spheres', 'calendars', 'goals', 'plans', 'stages', 'tasks', 'habits', 'quests', 'rewards', 'redemptions', 'blocks', 'routines', 'ledger'];

async function plainRead(): Promise<number> {
  const results = await Promise.all(
    TABLES.map((t) => bridge.invoke('db_query', { sql: `SELECT * FROM ${t} WHERE deleted_at IS NULL`, params: [] }) as Promise<unknown[]>),
  );
  return results.reduce((n, rows) => n + rows.length, 0);
}

const store = createAppStore();
const load = () => store.getState().hydrate();

async function medianMs(fn: () => Promise<unknown> | unknown, runs: number): Promise<number> {
  await fn();
  const times: number[] = [];
  for (let i = 0; i < runs; i += 1) {
    const t0 = performance.now();
    await fn();
    times.push(performance.now() - t0);
  }
  times.sort((a, b) => a - b);
  return times[Math.floor(times.length / 2)]!;
}

const hydrateMs = await medianMs(load, 7);
const plainMs = await medianMs(plainRead, 7);
const ratio = hydrateMs / plainMs;
console.log(`hydrate, 10,000 tasks / 100,000 entries / 5,000 blocks / 300 habits / 200 goals: median ${hydrateMs.toFixed(1)} ms`);
console.log(`plain SQL read of the same rows through the bridge: median ${plainMs.toFixed(1)} ms`);
console.log(`ratio ${ratio.toFixed(2)}x (target at most 2x) ${ratio <= 2 ? 'ok' : 'TOO SLOW'}`);

const state = store.getState();
const sections = () => taskSections(state.tasks, state.settings.dayStartHour, Date.now());
const quests = () => questsWithProgress(state, Date.now());
for (const [name, fn] of [
  ['selectTaskSections', sections],
  ['selectQuestsWithProgress', quests],
] as const) {
  const ms = await medianMs(fn, 50);
  console.log(`${name} on that state: median ${ms.toFixed(2)} ms (target under 5 ms) ${ms < 5 ? 'ok' : 'TOO SLOW'}`);
}

describe('store', () => {
  bench('selectTaskSections, 10,000 tasks', () => void sections());
  bench('selectQuestsWithProgress, 100,000 entries', () => void quests());
});
