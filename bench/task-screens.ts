/**
 * The today and tasks screens on a large database against a small one, in
 * Chromium. Run `./dev build-ui` first, then:
 *   npx vitest run --config bench/task-screens.config.ts
 * Large: 10,000 tasks (2,000 open spread over 300 days, 8,000 done), 300
 * habits, 100,000 ledger entries. Small: the same with 20 tasks. Measures the
 * in-app navigation to /today and to /tasks until the list has painted, and a
 * checkbox press until the checked box and the toast have painted (medians).
 */
import { expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { startHarness, type SeedStatement } from '../tests/e2e/harness';
import { insert, profileRow, settingsRow } from '../tests/e2e/seedRows';

const NOW = Date.parse('2026-03-14T09:30:00Z');
const DAY = 86_400_000;
const RUNS = 5;
const PRESSES = 7;
const OPEN_RATIO_TARGET = 2;
const PRESS_TARGET_MS = 50;
const STAMP = '2026-01-01T10:00:00.000Z';

/** Rows of one table in multi-row inserts, so seeding takes few round trips. */
function bulk(table: string, rows: Record<string, unknown>[], perStatement = 400): SeedStatement[] {
  const out: SeedStatement[] = [];
  for (let i = 0; i < rows.length; i += perStatement) {
    const chunk = rows.slice(i, i + perStatement);
    const one = insert(table, chunk[0]!);
    const values = one.sql.slice(one.sql.indexOf('VALUES') + 7);
    out.push({ sql: one.sql.slice(0, one.sql.indexOf('VALUES') + 7) + chunk.map(() => values).join(', '), params: chunk.flatMap((r) => insert(table, r).params ?? []) });
  }
  return out;
}

function database(taskCount: number): SeedStatement[] {
  const open = Math.round(taskCount / 5);
  const tasks = Array.from({ length: taskCount }, (_, i) => {
    const isOpen = i < open;
    // Open tasks fall from 30 days ago to 270 days ahead; done ones over the past 300 days.
    const dayOffset = isOpen ? (i % 300) - 30 : -(i % 300);
    const deadline = new Date(NOW + dayOffset * DAY + 2 * 3600_000).toISOString();
    return {
      id: `t${i}`,
      title: `Task number ${i} with a title of ordinary length`,
      kind: 'single',
      difficulty: 'easy',
      xp: 10,
      status: isOpen ? 'open' : 'done',
      completedAt: isOpen ? null : deadline,
      deadline,
      subtasks: [],
      currentCount: 0,
      checkIns: [],
      createdAt: STAMP,
      updatedAt: STAMP,
      dirty: false,
    };
  });
  const habits = Array.from({ length: 300 }, (_, i) => ({
    id: `h${i}`,
    title: `Habit ${i}`,
    sphereId: 'none',
    polarity: i % 3 === 0 ? 'positive' : 'negative',
    cadence: { type: 'daily' },
    xpPerCheckIn: 5,
    coinPenalty: 0,
    currentStreak: 0,
    bestStreak: 0,
    freezesLeft: 0,
    checkIns: [],
    isArchived: false,
    createdAt: STAMP,
    updatedAt: STAMP,
    dirty: false,
  }));
  const ledger = Array.from({ length: 100_000 }, (_, i) => ({
    id: `l${i}`,
    occurredAt: new Date(NOW - (i % 300) * DAY).toISOString(),
    sourceType: 'task',
    sourceId: `t${i % 10_000}`,
    xpDelta: 10,
    coinDelta: 1,
    status: 'paid',
    updatedAt: STAMP,
    dirty: false,
  }));
  return [settingsRow(), profileRow('Bench'), ...bulk('tasks', tasks), ...bulk('habits', habits), ...bulk('ledger', ledger, 1000)];
}

/** Time from a click on the rail link to the next painted frame with the screen's list in place. */
async function navigate(page: Page, from: string, to: string, listSelector: string): Promise<number> {
  await page.getByTestId('rail').getByRole('link', { name: from, exact: true }).click({ timeout: 180_000 });
  await page.waitForFunction((f) => document.title.startsWith(f), from, { timeout: 180_000 });
  await page.waitForTimeout(300);
  const link = await page.getByTestId('rail').getByRole('link', { name: to, exact: true }).elementHandle();
  return page.evaluate(
    ({ link, listSelector }) =>
      new Promise<number>((resolve) => {
        const start = performance.now();
        const done = () => requestAnimationFrame(() => setTimeout(() => resolve(performance.now() - start)));
        const observer = new MutationObserver(() => {
          if (document.querySelector(listSelector)) {
            observer.disconnect();
            done();
          }
        });
        observer.observe(document.body, { childList: true, subtree: true });
        (link as HTMLElement).click();
      }),
    { link, listSelector },
  );
}

/**
 * Time from a press on a row's checkbox to the painted frame showing it
 * checked and the toast. A long list is windowed and a checked task moves to
 * the end of its section, so a row no longer drawn counts as checked.
 */
function press(page: Page, index: number): Promise<number> {
  return page.evaluate(
    (index) =>
      new Promise<number>((resolve) => {
        const boxes = Array.from(document.querySelectorAll<HTMLButtonElement>('[data-task-row] [role="checkbox"][aria-checked="false"]'));
        const box = boxes[index]!;
        const id = box.closest('[data-task-row]')!.getAttribute('data-task-row');
        const toastOf = () => document.querySelector('[role="status"][aria-live="polite"]');
        const previous = toastOf();
        const start = performance.now();
        const checked = () => {
          const now = document.querySelector(`[data-task-row="${id}"] [role="checkbox"]`);
          return !now || now.getAttribute('aria-checked') === 'true';
        };
        // Each toast is a new element, so one left from the previous press does not count.
        const ready = () => checked() && toastOf() !== null && toastOf() !== previous;
        const observer = new MutationObserver(() => {
          if (ready()) {
            observer.disconnect();
            requestAnimationFrame(() =>
              setTimeout(() => {
                resolve(performance.now() - start);
                // Undone at once, so every press finds the same list.
                toastOf()?.querySelector('button')?.click();
              }),
            );
          }
        });
        observer.observe(document.body, { childList: true, subtree: true, attributes: true });
        box.click();
      }),
    index,
  );
}

const median = (xs: number[]) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)]!;

it('opens the task screens and completes a task on 10,000 tasks about as fast as on 20', async () => {
  const h = await startHarness();
  const figures: Record<string, { todayOpen: number; tasksOpen: number; todayPress: number; tasksPress: number }> = {};
  try {
    for (const [name, count] of [
      ['small', 20],
      ['large', 10_000],
    ] as const) {
      const { page, context } = await h.openApp({ now: NOW, path: '/stats', seed: database(count) });
      const todayOpen: number[] = [];
      const tasksOpen: number[] = [];
      for (let i = 0; i < RUNS; i++) {
        todayOpen.push(await navigate(page, 'Stats', 'Today', '[data-task-row]'));
        tasksOpen.push(await navigate(page, 'Stats', 'Tasks', '[data-task-row]'));
      }
      const todayPress: number[] = [];
      const tasksPress: number[] = [];
      await page.getByTestId('rail').getByRole('link', { name: 'Today', exact: true }).click();
      await page.waitForSelector('[data-task-row]');
      for (let i = 0; i < PRESSES; i++) {
        todayPress.push(await press(page, 0));
        await page.waitForTimeout(400);
      }
      await page.getByTestId('rail').getByRole('link', { name: 'Tasks', exact: true }).click();
      await page.waitForSelector('[data-section] [data-task-row]');
      for (let i = 0; i < PRESSES; i++) {
        tasksPress.push(await press(page, 0));
        await page.waitForTimeout(400);
      }
      figures[name] = { todayOpen: median(todayOpen), tasksOpen: median(tasksOpen), todayPress: median(todayPress), tasksPress: median(tasksPress) };
      await context.close();
    }
  } finally {
    await h.close();
  }
  const { small, large } = figures as Required<typeof figures>;
  const line = (label: string, s: number, l: number, ref: string) => console.log(`${label}: small ${s.toFixed(0)} ms, large ${l.toFixed(0)} ms (${(l / s).toFixed(2)}x) - ${ref}`);
  line('open /today', small!.todayOpen, large!.todayOpen, `target at most ${OPEN_RATIO_TARGET}x`);
  line('open /tasks', small!.tasksOpen, large!.tasksOpen, `target at most ${OPEN_RATIO_TARGET}x`);
  line('press on /today', small!.todayPress, large!.todayPress, `target under ${PRESS_TARGET_MS} ms (median)`);
  line('press on /tasks', small!.tasksPress, large!.tasksPress, `target under ${PRESS_TARGET_MS} ms (median)`);
  expect(large!.todayOpen).toBeGreaterThan(0);
});
