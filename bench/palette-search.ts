/**
 * Command palette search in Chromium. Run: npx vitest run --config bench/palette-search.config.ts
 * (after `./dev build-ui`). Seeds 10,000 tasks, 300 habits and 200 goals,
 * opens the palette and types queries one key at a time; each sample is the
 * time from the key press to the frame after the result list changed
 * (a task queued behind that frame's paint), in the page's own clock. The
 * same presses with no records are printed beside it: what the frame and the
 * machine cost alone.
 */
import { expect, it } from 'vitest';
import { startHarness, type SeedStatement } from '../tests/e2e/harness';

const TARGET_MS = 16;
const WORDS = ['pay', 'call', 'write', 'fix', 'plan', 'read', 'buy', 'clean', 'book', 'send'];
const THINGS = ['bills', 'report', 'garden', 'car', 'taxes', 'letter', 'kitchen', 'flights', 'invoice', 'notes'];
// No blanks: a trailing blank is trimmed away and leaves the list as it was.
const QUERIES = ['pay', 'report', 'kitchen', 'xyz', 'bills1', 'daily'];

function rows<T>(count: number, chunk: number, sql: (n: number) => string, params: (i: number) => unknown[]): SeedStatement[] {
  const out: SeedStatement[] = [];
  for (let start = 0; start < count; start += chunk) {
    const n = Math.min(chunk, count - start);
    out.push({ sql: sql(n), params: Array.from({ length: n }, (_, k) => params(start + k)).flat() });
  }
  return out;
}

const STAMP = "'2026-03-01T10:00:00.000Z'";
const seed: SeedStatement[] = [
  ...rows(
    10_000,
    500,
    (n) =>
      `INSERT INTO tasks (id, title, kind, difficulty, xp, deadline, status, subtasks, current_count, check_ins, created_at, updated_at, dirty) VALUES ` +
      Array(n).fill(`(?, ?, 'single', 'medium', 25, ?, ?, '[]', 0, '[]', ${STAMP}, ${STAMP}, 0)`).join(','),
    (i) => [`t${i}`, `${WORDS[i % 10]} the ${THINGS[Math.floor(i / 10) % 10]} ${i}`, i % 3 === 0 ? `2026-03-${String(1 + (i % 28)).padStart(2, '0')}T12:00:00.000Z` : null, i % 4 === 0 ? 'done' : 'open'],
  ),
  ...rows(
    300,
    100,
    (n) =>
      `INSERT INTO habits (id, title, sphere_id, polarity, cadence, xp_per_check_in, coin_penalty, current_streak, best_streak, freezes_left, check_ins, is_archived, created_at, updated_at, dirty) VALUES ` +
      Array(n).fill(`(?, ?, 'health', 'positive', '{"type":"daily"}', 10, 0, ?, 0, 0, '[]', 0, ${STAMP}, ${STAMP}, 0)`).join(','),
    (i) => [`h${i}`, `${WORDS[i % 10]} ${THINGS[(i + 3) % 10]} daily ${i}`, i % 7],
  ),
  ...rows(
    200,
    100,
    (n) =>
      `INSERT INTO goals (id, title, primary_sphere_id, secondary_sphere_ids, difficulty, bonus_xp, status, progress_mode, created_at, updated_at, dirty) VALUES ` +
      Array(n).fill(`(?, ?, 'career', '[]', 'medium', 100, 'active', 'auto', ${STAMP}, ${STAMP}, 0)`).join(','),
    (i) => [`g${i}`, `${THINGS[i % 10]} goal ${i}`],
  ),
];

/** Median and spread of key press to painted list with the given records. */
async function measure(rows: SeedStatement[]): Promise<number[]> {
  const h = await startHarness();
  try {
    const { page } = await h.openApp({ seed: rows });
    await page.waitForFunction(() => document.querySelector('[data-testid="rail"]') !== null);
    await page.keyboard.press('Control+k');
    await page.getByTestId('palette-results').waitFor();
    await page.evaluate(() => {
      const w = window as unknown as { pressAt: number; samples: number[] };
      w.samples = [];
      window.addEventListener('keydown', (e) => (w.pressAt = e.timeStamp), true);
      new MutationObserver(() => {
        const start = w.pressAt;
        if (!start) return;
        w.pressAt = 0;
        requestAnimationFrame(() => {
          const channel = new MessageChannel();
          channel.port1.onmessage = () => w.samples.push(performance.now() - start);
          channel.port2.postMessage(0);
        });
      }).observe(document.querySelector('[data-testid="palette-results"]')!, { childList: true, subtree: true, characterData: true });
    });
    const count = () => page.evaluate(() => (window as unknown as { samples: number[] }).samples.length);
    const press = async (key: string) => {
      const before = await count();
      await page.keyboard.press(key);
      await page.waitForFunction((n) => (window as unknown as { samples: number[] }).samples.length > n, before);
    };
    for (let round = 0; round < 3; round++) {
      for (const query of QUERIES) {
        for (const ch of query) await press(ch);
        for (let i = 0; i < query.length; i++) await press('Backspace');
      }
    }
    const samples = await page.evaluate(() => (window as unknown as { samples: number[] }).samples);
    return samples.sort((a, b) => a - b);
  } finally {
    await h.close();
  }
}

const at = (sorted: number[], q: number) => sorted[Math.floor(sorted.length * q)]!.toFixed(1);

it('palette search: key press to painted list', async () => {
  const empty = await measure([]);
  const full = await measure(seed);
  console.log(
    `palette search over 10,000 tasks, 300 habits, 200 goals: median ${at(full, 0.5)} ms, p90 ${at(full, 0.9)} ms over ${full.length} key presses; ` +
      `with no records: median ${at(empty, 0.5)} ms, p90 ${at(empty, 0.9)} ms - target under ${TARGET_MS} ms median`,
  );
  expect(full.length).toBe(empty.length);
});
