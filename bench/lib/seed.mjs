// Seeds a data folder for the benchmarks that start the app on a real
// database: the app opens (and so creates) its database once, the rows are
// written through its own bridge, the first-run wizard is marked as seen,
// and the app is closed. Later starts with the same XDG_DATA_HOME load them.
import { Driver } from './driver.mjs';

// Row counts of the "large" database of the start-up benchmark.
export const LARGE = { tasks: 10_000, ledger: 100_000, blocks: 5_000 };

// A recursive series 0..n-1 that each INSERT ... SELECT draws its rows from.
const series = (n) => `WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < ${n - 1})`;
// A stamp spread over the 450 days before and after now, by row number.
const stamp = (expr) => `strftime('%Y-%m-%dT%H:%M:%fZ', 'now', '-450 days', '+' || ((${expr}) % 900) || ' days', '+' || ((${expr}) % 12) || ' hours')`;

/** The statements that add the given numbers of rows (a third of the tasks done, a reversal every 50th entry). */
export function seedStatements({ tasks = 0, ledger = 0, blocks = 0 }) {
  const out = [];
  const goals = tasks > 0 ? 200 : 0;
  if (goals) {
    out.push(`${series(goals)} INSERT INTO goals (id, title, primary_sphere_id, secondary_sphere_ids, difficulty, bonus_xp, status, progress_mode, created_at, updated_at)
      SELECT 'g' || i, 'Goal ' || i, 'sp', '[]', 'hard', 100, 'active', 'auto', ${stamp('i')}, ${stamp('i')} FROM n`);
  }
  if (tasks) {
    out.push(`${series(tasks)} INSERT INTO tasks (id, title, kind, goal_id, difficulty, xp, deadline, status, completed_at, subtasks, current_count, check_ins, created_at, updated_at)
      SELECT 't' || i, 'Task ' || i, 'single', 'g' || (i % ${goals}), 'easy', 15, ${stamp('i')},
        CASE WHEN i % 3 = 0 THEN 'done' ELSE 'open' END, CASE WHEN i % 3 = 0 THEN ${stamp('i')} END, '[]', 0, '[]', ${stamp('i')}, ${stamp('i')} FROM n`);
  }
  if (blocks) {
    out.push(`${series(blocks)} INSERT INTO blocks (id, start, "end", type, is_recurring, created_at, updated_at)
      SELECT 'b' || i, ${stamp('i')}, ${stamp('i + 1')}, 'task', 0, ${stamp('i')}, ${stamp('i')} FROM n`);
  }
  if (ledger) {
    out.push(`${series(ledger)} INSERT INTO ledger (id, occurred_at, source_type, source_id, xp_delta, coin_delta, status, sphere_id, note, updated_at)
      SELECT 'e' || i, ${stamp('i')}, CASE WHEN i % 50 = 49 THEN 'reversal' ELSE 'task' END, 't' || (i % 10000),
        CASE WHEN i % 50 = 49 THEN -15 ELSE 15 END, CASE WHEN i % 50 = 49 THEN -3 ELSE 3 END, 'paid', 'sp',
        CASE WHEN i % 50 = 49 THEN 'reversal:e' || (i - 1) END, ${stamp('i')} FROM n`);
  }
  return out;
}

/** Starts the app once on XDG_DATA_HOME `dataHome`, adds the rows, and closes it. */
export async function seedDataHome(app, dataHome, counts = {}) {
  const driver = await Driver.start({ ...process.env, XDG_DATA_HOME: dataHome });
  try {
    await driver.open(app);
    // The store has opened the database once the launch screen is gone.
    await driver.waitFor(`return !document.getElementById('boot');`, 30000);
    for (const sql of seedStatements(counts)) {
      const r = await driver.invoke('db_execute', { sql, params: [] });
      if (r && r.error) throw new Error(`seeding failed: ${JSON.stringify(r.error)}`);
    }
    await driver.exec(`localStorage.setItem('velmarind-onboarding-seen', '1'); return true;`);
  } finally {
    await driver.quit();
  }
}
