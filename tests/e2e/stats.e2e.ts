import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { startHarness, type Harness } from './harness';
import { seen } from './progressSeed';
import { goalRow, ledgerRow, sphereRow, taskRow } from './seedRows';
import { base, NOW } from './taskScreens';

let h: Harness;
beforeAll(async () => {
  h = await startHarness();
});
afterAll(async () => {
  await h?.close();
});

const open = (seed = base()) => h.openApp({ now: NOW, path: '/stats', seed });
const THIN = '\u2009';
type Page = Awaited<ReturnType<typeof open>>['page'];
const figure = (page: Page, block: string, id: string) => page.getByTestId(block).locator(`[data-figure="${id}"] [data-value]`).textContent();

describe('statistics', () => {
  it('shows only the empty state with neither ledger nor tasks', async () => {
    const { page } = await open();
    await expect.poll(() => page.getByText('No stats yet').count()).toBe(1);
    expect(await page.getByText('Sphere balance', { exact: true }).count()).toBe(0);
    expect(await page.getByTestId('xp-block').count()).toBe(0);
  });

  it('shows every block with its own empty text when there are tasks but no ledger', async () => {
    const { page } = await open([...base(), taskRow({ id: 't1', title: 'Only task', createdAt: '2026-03-13T10:00:00.000Z' })]);
    await expect.poll(() => page.getByTestId('sphere-balance').textContent()).toContain('No XP yet');
    expect(await page.getByTestId('deadlines').textContent()).toContain('No finished tasks with a deadline yet: on time vs late shows up here');
    expect(await page.getByTestId('quality').textContent()).toContain('No ratings yet');
    expect(await seen(page.getByTestId('period-xp'))).toBe('0');
    expect(await figure(page, 'task-figures', 'created')).toBe('1');
    expect(await figure(page, 'task-figures', 'ratio')).toBe('0%');
    expect(await figure(page, 'currency', 'total')).toBe('0');
  });

  it('follows the period switch only where the period applies', async () => {
    const done = (id: string, over: Record<string, unknown> = {}) =>
      taskRow({ id, status: 'done', difficulty: 'hard', createdAt: '2026-02-01T10:00:00.000Z', completedAt: '2026-03-12T10:00:00.000Z', ...over });
    const { page } = await open([
      ...base(),
      sphereRow({ id: 'sp-career', name: 'Career', colorKey: 'career', order: 1 }),
      sphereRow({ id: 'sp-growth', name: 'Growth', colorKey: 'growth', order: 2 }),
      goalRow({ id: 'g1', primarySphereId: 'sp-career' }),
      goalRow({ id: 'g2', primarySphereId: 'sp-growth', status: 'archived' }),
      ledgerRow({ id: 'l1', xpDelta: 45, coinDelta: 9, sphereId: 'sp-health', occurredAt: '2026-03-14T08:00:00.000Z' }),
      ledgerRow({ id: 'l2', xpDelta: 20, coinDelta: 4, sphereId: 'sp-health', occurredAt: '2026-03-04T08:00:00.000Z' }),
      ledgerRow({ id: 'l3', xpDelta: 12345, coinDelta: 0, sphereId: 'sp-health', occurredAt: '2025-12-01T08:00:00.000Z' }),
      ledgerRow({ id: 'l4', xpDelta: 30, coinDelta: 0, status: 'held', occurredAt: '2026-03-14T08:00:00.000Z' }),
      done('d1', { deadline: '2026-03-12T10:00:00.000Z', quality: 'rough' }),
      done('d2', { deadline: '2026-03-13T10:00:00.000Z', quality: 'great' }),
      done('d3', { deadline: '2026-03-11T10:00:00.000Z', quality: 'great' }),
      done('d4'),
      done('d5'),
      taskRow({ id: 'new', createdAt: '2026-02-20T10:00:00.000Z' }),
    ]);
    await expect.poll(() => seen(page.getByTestId('period-xp'))).toBe('65');
    expect(await page.locator('[data-peak-label]').textContent()).toBe('45 XP');
    expect(await page.locator('[data-grid-label]').allTextContents()).toEqual(['100', '75', '50', '25', '0']);
    expect(await page.locator('[data-bar]').count()).toBe(30);
    // The chart is read aloud as its figures.
    expect(await page.getByRole('img', { name: 'XP by day, 13 Feb to 14 Mar: 65 XP in total, most on 14 Mar: 45 XP' }).count()).toBe(1);
    expect(await figure(page, 'task-figures', 'created')).toBe('1');
    expect(await figure(page, 'task-figures', 'done')).toBe('5');
    expect(await figure(page, 'task-figures', 'ratio')).toBe('500%');
    expect(await figure(page, 'task-figures', 'difficulty')).toBe('Hard');

    const fixed = async () => [
      await seen(page.getByTestId('sphere-balance')),
      await seen(page.getByTestId('deadlines')),
      await seen(page.getByTestId('quality')),
      await seen(page.getByTestId('currency')),
    ];
    const before = await fixed();
    expect(before[0]).toContain('Health65 XP');
    expect(before[0]).toContain('Career: untouched for 30 days');
    expect(before[0]).not.toContain('Growth');
    expect(before[1]).toContain('2 on time, 1 late67%');
    expect(before[2]).toContain('Rough 33%·Rating does not affect XP');
    expect(before[3]).toBe(`CurrencyTotal XP12${THIN}410Coins13Held30`);

    await page.getByRole('tab', { name: '7 days' }).click();
    await expect.poll(() => seen(page.getByTestId('period-xp'))).toBe('45');
    expect(await page.locator('[data-bar]').count()).toBe(7);
    expect(await page.getByRole('img', { name: 'XP by day, 8 Mar to 14 Mar: 45 XP in total, most on 14 Mar: 45 XP' }).count()).toBe(1);
    expect(await figure(page, 'task-figures', 'created')).toBe('0');
    expect(await figure(page, 'task-figures', 'done')).toBe('5');
    expect(await figure(page, 'task-figures', 'ratio')).toBe('-');
    expect(await fixed()).toEqual(before);
  });
});
