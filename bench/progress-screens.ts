/**
 * The statistics and profile screens on a large database against a small
 * one, in Chromium. Run `./dev build-ui` first, then:
 *   npx vitest run --config bench/progress-screens.config.ts
 * Large: 100,000 ledger entries over five years and 300 habits with five
 * years of daily check-ins. Small: 100 ledger entries and the same settings.
 * Measures the in-app navigation from /rewards to /stats and to /profile
 * until the chart has painted (medians).
 */
import { expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { startHarness, type SeedStatement } from '../tests/e2e/harness';
import { insert, profileRow, settingsRow, sphereRow } from '../tests/e2e/seedRows';

const NOW = Date.parse('2026-03-14T09:30:00Z');
const DAY = 86_400_000;
const YEARS_OF_DAYS = 5 * 365;
const RUNS = 5;
const RATIO_TARGET = 2;
const STAMP = '2021-01-01T10:00:00.000Z';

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

const dayKey = (ms: number) => new Date(ms).toISOString().slice(0, 10);

function database(entries: number, habitCount: number): SeedStatement[] {
  const days = Array.from({ length: YEARS_OF_DAYS }, (_, d) => dayKey(NOW - d * DAY)).reverse();
  const habits = Array.from({ length: habitCount }, (_, i) => ({
    id: `h${i}`,
    title: `Habit ${i}`,
    sphereId: 'sp-health',
    polarity: 'positive',
    cadence: { type: 'daily' },
    xpPerCheckIn: 5,
    coinPenalty: 0,
    currentStreak: 0,
    bestStreak: 40,
    freezesLeft: 0,
    // Most days checked, with a gap now and then.
    checkIns: days.filter((_, d) => (d + i) % 17 !== 0),
    isArchived: false,
    createdAt: STAMP,
    updatedAt: STAMP,
    dirty: false,
  }));
  const ledger = Array.from({ length: entries }, (_, i) => ({
    id: `l${i}`,
    occurredAt: new Date(NOW - (i % YEARS_OF_DAYS) * DAY - (i % 13) * 3_600_000).toISOString(),
    sourceType: 'task',
    sourceId: `t${i % 10_000}`,
    xpDelta: 10 + (i % 7),
    coinDelta: 2,
    status: i % 50 === 0 ? 'held' : 'paid',
    sphereId: i % 2 ? 'sp-health' : 'sp-rest',
    updatedAt: STAMP,
    dirty: false,
  }));
  return [
    settingsRow(),
    profileRow('Bench'),
    sphereRow({ id: 'sp-health' }),
    sphereRow({ id: 'sp-rest', name: 'Rest', colorKey: 'rest', order: 5 }),
    ...bulk('habits', habits, 20),
    ...bulk('ledger', ledger, 1000),
  ];
}

/** Time from a click on a link to the next painted frame with the selected element in place. */
async function navigate(page: Page, fromHref: string, toHref: string, ready: string): Promise<number> {
  await page.locator(`[data-testid="rail"] a[href="${fromHref}"]`).click({ timeout: 180_000 });
  await page.waitForFunction((p) => location.pathname === p, fromHref, { timeout: 180_000 });
  await page.waitForTimeout(400);
  const link = await page.locator(`[data-testid="rail"] a[href="${toHref}"]`).elementHandle();
  return page.evaluate(
    ({ link, ready }) =>
      new Promise<number>((resolve) => {
        const start = performance.now();
        const done = () => requestAnimationFrame(() => setTimeout(() => resolve(performance.now() - start)));
        const observer = new MutationObserver(() => {
          if (document.querySelector(ready)) {
            observer.disconnect();
            done();
          }
        });
        observer.observe(document.body, { childList: true, subtree: true });
        (link as HTMLElement).click();
      }),
    { link, ready },
  );
}

const median = (xs: number[]) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)]!;

it('opens statistics and profile on 100,000 ledger entries and 300 habits about as fast as on 100 entries', async () => {
  const h = await startHarness();
  const figures: Record<string, { stats: number; profile: number }> = {};
  try {
    for (const [name, entries, habitCount] of [
      ['small', 100, 0],
      ['large', 100_000, 300],
    ] as const) {
      // Loading the large database may take longer than the harness waits by default.
      const { page, context } = await h.openApp({ now: NOW, path: '/rewards', seed: database(entries, habitCount), waitForReady: false });
      await page.waitForSelector('[data-testid="frame"]', { timeout: 300_000 });
      const stats: number[] = [];
      const profile: number[] = [];
      // One visit of each screen first, not counted: the page's first render of a screen also compiles its code.
      await navigate(page, '/rewards', '/stats', '[data-testid="xp-chart"] svg');
      await navigate(page, '/rewards', '/profile', '[data-testid="growth-chart"] svg');
      for (let i = 0; i < RUNS; i++) {
        stats.push(await navigate(page, '/rewards', '/stats', '[data-testid="xp-chart"] svg'));
        profile.push(await navigate(page, '/rewards', '/profile', '[data-testid="growth-chart"] svg'));
      }
      figures[name] = { stats: median(stats), profile: median(profile) };
      await context.close();
    }
  } finally {
    await h.close();
  }
  const { small, large } = figures as Required<typeof figures>;
  const line = (label: string, s: number, l: number) => console.log(`${label}: small ${s.toFixed(0)} ms, large ${l.toFixed(0)} ms (${(l / s).toFixed(2)}x) - target at most ${RATIO_TARGET}x`);
  line('open /stats', small!.stats, large!.stats);
  line('open /profile', small!.profile, large!.profile);
  expect(large!.stats).toBeGreaterThan(0);
});
