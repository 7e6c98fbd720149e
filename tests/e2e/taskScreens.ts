/** Shared pieces of the today and tasks scenarios. */
import type { Page } from 'playwright-core';
import type { SeedStatement } from './harness';
import { profileRow, settingsRow, sphereRow } from './seedRows';

/** Saturday 14 March 2026, 10:30 in Berlin; the logical day starts at 04:00. */
export const NOW = '2026-03-14T09:30:00Z';
/** End of the logical 14 March: 03:59 on the 15th in Berlin. */
export const END_OF_TODAY = '2026-03-15T02:59:00.000Z';

export const base = (settings: Record<string, unknown> = {}): SeedStatement[] => [settingsRow(settings), profileRow(''), sphereRow({ id: 'sp-health' })];

export const row = (page: Page, id: string) => page.locator(`[data-task-row="${id}"]`);
export const section = (page: Page, id: string) => page.locator(`[data-section="${id}"]`);
export const sectionRows = (page: Page, id: string) => section(page, id).locator('[data-task-row]');
export const rowIds = async (page: Page, id: string) => sectionRows(page, id).evaluateAll((els) => els.map((e) => e.getAttribute('data-task-row')));
export const toast = (page: Page) => page.locator('[role="status"][aria-live="polite"]');
export const checked = (page: Page, id: string) => row(page, id).getByRole('checkbox').getAttribute('aria-checked');
export const path = (page: Page) => new URL(page.url()).pathname;

/** Moves the frozen clock on, as a screen left open overnight sees it once the app is shown again. */
export async function moveClock(page: Page, to: string): Promise<void> {
  await page.clock.setFixedTime(to);
  await page.evaluate(() => document.dispatchEvent(new Event('visibilitychange')));
}

/** The next day, 10:30 in Berlin. */
export const NEXT_DAY = '2026-03-15T09:30:00Z';

/** Records every statement the page sends to its database worker. */
export async function recordWrites(page: Page): Promise<void> {
  await page.addInitScript(() => {
    const sent: string[] = [];
    (window as unknown as { sentSql: string[] }).sentSql = sent;
    const post = Worker.prototype.postMessage;
    Worker.prototype.postMessage = function (this: Worker, message: unknown, ...rest: unknown[]) {
      const sql = (message as { args?: { sql?: unknown } } | null)?.args?.sql;
      if (typeof sql === 'string') sent.push(sql);
      return (post as (...a: unknown[]) => void).call(this, message, ...rest);
    } as typeof post;
  });
}

export const writesSoFar = (page: Page) =>
  page.evaluate(() => (window as unknown as { sentSql: string[] }).sentSql.filter((s) => /^\s*(insert|update|delete|replace)/i.test(s)));
