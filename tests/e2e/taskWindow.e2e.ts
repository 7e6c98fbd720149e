/** A long task section holds only the rows near the view, yet scrolls, reads and tabs like the whole list. */
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { startHarness, type Harness } from './harness';
import { taskRow } from './seedRows';
import { base, NOW, row, sectionRows } from './taskScreens';

const COUNT = 400;

let h: Harness;
beforeAll(async () => {
  h = await startHarness();
});
afterAll(async () => {
  await h?.close();
});

/** Undated open tasks, in creation order, so the no-date section lists them as numbered. */
const seed = () => [
  ...base(),
  ...Array.from({ length: COUNT }, (_, i) =>
    taskRow({ id: `t${i}`, title: `Task ${String(i).padStart(3, '0')}`, createdAt: new Date(Date.parse('2026-01-01T00:00:00Z') + i * 60_000).toISOString() }),
  ),
];

const drawnIds = (page: Page) => sectionRows(page, 'noDate').evaluateAll((els) => els.map((e) => Number(e.getAttribute('data-task-row')!.slice(1))));
const scrollTo = (page: Page, top: number) => page.getByTestId('screen-scroll').evaluate((el, top) => el.scrollTo({ top, behavior: 'instant' }), top);
const scrollHeight = (page: Page) => page.getByTestId('screen-scroll').evaluate((el) => el.scrollHeight);

/** The drawn rows are consecutive, in list order, and one of them sits in the middle of the view. */
async function expectConsecutiveAndVisible(page: Page) {
  const ids = await drawnIds(page);
  expect(ids.length).toBeGreaterThan(5);
  expect(ids.length).toBeLessThan(COUNT / 2);
  expect(ids).toEqual(ids.map((_, i) => ids[0]! + i));
  const hit = await page.evaluate(() => document.elementFromPoint(900, 500)?.closest('[data-task-row]')?.getAttribute('data-task-row') ?? null);
  expect(hit).not.toBeNull();
}

describe('a long section', () => {
  it.each([1, 1.4])('draws only the rows near the view and keeps the whole height, at scale %s', async (scale) => {
    const { page } = await h.openApp({ now: NOW, path: '/tasks', seed: seed() });
    if (scale !== 1) {
      // Ctrl+= steps the interface scale up; it stops at its largest size.
      for (let i = 0; i < 10; i++) await page.keyboard.press('Control+Equal');
      await expect.poll(() => page.getByTestId('frame').evaluate((el) => getComputedStyle(el).zoom)).toBe('1.4');
    }
    await expect.poll(() => drawnIds(page).then((ids) => ids[0])).toBe(0);
    await expectConsecutiveAndVisible(page);
    // The spacers stand for the rows not drawn: the list is as tall as all its rows.
    expect(await scrollHeight(page)).toBeGreaterThan(COUNT * 50);

    for (const fraction of [0.5, 1]) {
      await scrollTo(page, (await scrollHeight(page)) * fraction);
      await page.waitForTimeout(200);
      await expectConsecutiveAndVisible(page);
    }
    await expect(row(page, `t${COUNT - 1}`).isVisible()).resolves.toBe(true);
  });

  it('shown again in a taller window, draws the rows down to the new bottom of the view', async () => {
    const { page } = await h.openApp({ now: NOW, path: '/tasks', seed: seed() });
    await page.setViewportSize({ width: 1440, height: 600 });
    await expect.poll(() => drawnIds(page).then((ids) => ids[0])).toBe(0);
    await expectConsecutiveAndVisible(page);
    const rail = page.getByTestId('rail');
    await rail.getByRole('link', { name: 'Stats', exact: true }).click();
    await expect.poll(() => drawnIds(page).then((ids) => ids.length)).toBe(0);
    await page.setViewportSize({ width: 1440, height: 1000 });
    await rail.getByRole('link', { name: 'Tasks', exact: true }).click();
    await expect.poll(() => drawnIds(page).then((ids) => ids[0])).toBe(0);
    await expectConsecutiveAndVisible(page);
    // Near the bottom of the taller view, below what the shorter one held.
    const low = await page.evaluate(() => document.elementFromPoint(900, 960)?.closest('[data-task-row]')?.getAttribute('data-task-row') ?? null);
    expect(low).not.toBeNull();
    await scrollTo(page, (await scrollHeight(page)) / 2);
    await page.waitForTimeout(200);
    await expectConsecutiveAndVisible(page);
  });

  it('hands Tab from row to row past the edge of the drawn rows', async () => {
    const { page } = await h.openApp({ now: NOW, path: '/tasks', seed: seed() });
    await expect.poll(() => drawnIds(page).then((ids) => ids.length)).toBeGreaterThan(5);
    const lastDrawn = (await drawnIds(page)).at(-1)!;
    await row(page, `t${lastDrawn - 1}`).getByRole('checkbox').focus();
    const visited: number[] = [];
    for (let i = 0; i < 12; i++) {
      await page.keyboard.press('Tab');
      const id = await page.evaluate(() => document.activeElement?.closest('[data-task-row]')?.getAttribute('data-task-row'));
      const n = Number(id?.slice(1));
      if (visited.at(-1) !== n) visited.push(n);
    }
    // Row after row, across the edge of what was drawn when the walk began.
    // The first press moves within the focused row.
    expect(visited.slice(0, 4)).toEqual([lastDrawn - 1, lastDrawn, lastDrawn + 1, lastDrawn + 2]);
  });

  it('draws the row after a focused last row at once, so Tab reaches it before any scroll', async () => {
    const { page } = await h.openApp({ now: NOW, path: '/tasks', seed: seed() });
    await expect.poll(() => drawnIds(page).then((ids) => ids.length)).toBeGreaterThan(5);
    // Focus moved without scrolling, as a press can outrun the frame whose scroll would move the window:
    // the next row is in the document before that frame.
    const lastDrawn = (await drawnIds(page)).at(-1)!;
    const drawnAtOnce = await row(page, `t${lastDrawn}`)
      .getByRole('checkbox')
      .evaluate(async (el, next) => {
        (el as HTMLElement).focus({ preventScroll: true });
        await new Promise<void>((resolve) => queueMicrotask(resolve));
        return document.querySelector(`[data-task-row="${next}"]`) !== null;
      }, `t${lastDrawn + 1}`);
    expect(drawnAtOnce).toBe(true);
    await page.keyboard.press('Tab');
    await page.keyboard.press('Tab');
    expect(await page.evaluate(() => document.activeElement?.closest('[data-task-row]')?.getAttribute('data-task-row'))).toBe(`t${lastDrawn + 1}`);
  });

  it('completes a task far down the list and keeps it drawn at the end of its list', async () => {
    const { page } = await h.openApp({ now: NOW, path: '/tasks', seed: seed() });
    await scrollTo(page, 12_000);
    await expect.poll(() => drawnIds(page).then((ids) => ids[0] ?? 0)).toBeGreaterThan(50);
    const target = (await drawnIds(page))[10]!;
    await row(page, `t${target}`).getByRole('checkbox').click();
    await expect.poll(() => page.locator('[role="status"][aria-live="polite"]').textContent()).toBe('+10 XPUndo');
    await scrollTo(page, await scrollHeight(page));
    await expect.poll(() => drawnIds(page).then((ids) => ids.at(-1))).toBe(target);
    expect(await row(page, `t${target}`).getByRole('checkbox').getAttribute('aria-checked')).toBe('true');
  });
});
