import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { startHarness, type Harness } from './harness';
import { coins, redemptionRow, rewardRow, seen } from './progressSeed';
import { sphereRow } from './seedRows';
import { base, NOW, path, toast } from './taskScreens';

let h: Harness;
beforeAll(async () => {
  h = await startHarness();
});
afterAll(async () => {
  await h?.close();
});

const open = (seed = base(), at = '/rewards') => h.openApp({ now: NOW, path: at, seed });
const rest = sphereRow({ id: 'sp-rest', name: 'Rest', colorKey: 'rest', order: 5 });
const row = (page: Awaited<ReturnType<typeof open>>['page'], id: string) => page.locator(`[data-reward-row="${id}"]`);

describe('the shop', () => {
  it('shows only the empty state when no reward is left, even with past redemptions', async () => {
    const { page } = await open([...base(), redemptionRow({ id: 'old' })]);
    await expect.poll(() => page.getByText('No rewards yet').count()).toBe(1);
    expect(await page.getByText('History').count()).toBe(0);
    expect(await seen(page.getByTestId('coin-balance'))).toBe('0 coins');
    await page.getByRole('button', { name: 'New reward' }).last().click();
    await expect.poll(() => path(page)).toBe('/rewards/new');
  });

  it('dims a bonus short of coins, never a recovery reward, and credits rest XP', async () => {
    const { page } = await open([
      ...base(),
      rest,
      coins('c1', 25),
      rewardRow({ id: 'film', title: 'Cinema', cost: 30 }),
      rewardRow({ id: 'walk', title: 'Long walk', category: 'recovery', cost: 0 }),
    ]);
    await expect.poll(() => row(page, 'film').textContent()).toContain('Need 5 more');
    const buy = row(page, 'film').getByRole('button', { name: 'Buy for 30 coins' });
    expect(await buy.isDisabled()).toBe(true);
    expect(await row(page, 'walk').textContent()).toContain('Recovery, free+8 XP to the Rest sphere');
    expect(await page.locator('section').filter({ hasText: 'Recovery' }).first().locator('h2 + span').textContent()).toBe('1');

    await row(page, 'walk').getByRole('button', { name: 'Check off' }).click();
    await expect.poll(() => toast(page).textContent()).toBe('Credited, +8 XP');
    const history = page.locator('[data-history-row]');
    await expect.poll(() => history.count()).toBe(1);
    expect(await history.first().textContent()).toBe('Long walk14 March+8XP');
    expect(await seen(page.getByTestId('coin-balance'))).toBe('25 coins');
  });

  it('buys with coins, says so in the singular, and marks a one-off reward used', async () => {
    const { page } = await open([...base(), coins('c1', 2), rewardRow({ id: 'tea', title: 'Fancy tea', cost: 1, isRepeatable: false }), rewardRow({ id: 'cake', title: 'Cake', cost: 2 })]);
    await row(page, 'tea').getByRole('button', { name: 'Buy for 1 coin' }).click();
    await expect.poll(() => toast(page).textContent()).toBe('-1 coin, Fancy tea');
    await expect.poll(() => seen(page.getByTestId('coin-balance'))).toBe('1 coin');
    expect(await row(page, 'tea').getByRole('button', { name: /Buy/ }).count()).toBe(0);
    expect(await row(page, 'tea').textContent()).toContain('Used');
    // The cake now costs more than is left.
    expect(await row(page, 'cake').getByRole('button', { name: 'Buy for 2 coins' }).isDisabled()).toBe(true);
    expect(await row(page, 'cake').textContent()).toContain('Need 1 more');
  });

  it('lists the ten newest redemptions, dated with a day starting at 4', async () => {
    const seed = Array.from({ length: 12 }, (_, i) => redemptionRow({ id: `r${i}`, rewardTitle: `Treat ${i}`, occurredAt: `2026-03-${String(i + 1).padStart(2, '0')}T12:00:00.000Z` }));
    // 02:00 in Berlin on the 14th belongs to the 13th.
    seed.push(redemptionRow({ id: 'late', rewardTitle: 'Night snack', occurredAt: '2026-03-14T01:00:00.000Z', coinsSpent: 3 }));
    const { page } = await open([...base(), rewardRow({ id: 'x', title: 'Something' }), ...seed.reverse()]);
    const history = page.locator('[data-history-row]');
    await expect.poll(() => history.count()).toBe(10);
    const ids = await history.evaluateAll((els) => els.map((e) => e.getAttribute('data-history-row')));
    expect(ids).toEqual(['late', 'r11', 'r10', 'r9', 'r8', 'r7', 'r6', 'r5', 'r4', 'r3']);
    expect(await seen(history.first())).toBe('Night snack13 March-3');
  });

  it('deletes only after confirming, and keeps the deleted reward in the history', async () => {
    const { page } = await open([...base(), coins('c1', 50), rewardRow({ id: 'film', title: 'Cinema', cost: 30 }), rewardRow({ id: 'book', title: 'Book', cost: 5 })]);
    await row(page, 'film').getByRole('button', { name: 'Buy for 30 coins' }).click();
    await expect.poll(() => page.locator('[data-history-row]').count()).toBe(1);
    await row(page, 'film').getByRole('button', { name: 'Delete' }).click();
    await expect.poll(() => page.getByText('Delete this reward?').count()).toBe(1);
    await page.getByRole('button', { name: 'Cancel' }).click();
    await expect.poll(() => page.getByText('Delete this reward?').count()).toBe(0);
    expect(await row(page, 'film').count()).toBe(1);

    await row(page, 'film').getByRole('button', { name: 'Delete' }).click();
    await page.getByTestId('dialog-card').getByRole('button', { name: 'Delete' }).click();
    await expect.poll(() => row(page, 'film').count()).toBe(0);
    expect(await row(page, 'book').count()).toBe(1);
    expect(await seen(page.locator('[data-history-row]'))).toBe('Cinema14 March-30');
  });
});

describe('the new reward form', () => {
  it('switches the cost between free and an entry, and creates a free recovery reward', async () => {
    const { page } = await open(base(), '/rewards');
    await page.getByRole('button', { name: 'New reward' }).last().click();
    const form = page.getByTestId('reward-form');
    await form.getByRole('button', { name: 'Bonus' }).click();
    expect(await form.getByRole('textbox', { name: 'Cost, coins' }).inputValue()).toBe('50');
    expect(await form.textContent()).toContain('Balance: 0');
    await form.getByRole('textbox', { name: 'Cost, coins' }).fill('75');
    await form.getByRole('button', { name: 'Recovery' }).click();
    expect(await form.textContent()).toContain('Free');
    expect(await form.getByRole('textbox', { name: 'Cost, coins' }).count()).toBe(0);
    await form.getByRole('textbox', { name: 'Name' }).fill('  Nap  ');
    await form.getByRole('button', { name: 'Create' }).click();
    await expect.poll(() => path(page)).toBe('/rewards');
    const created = page.locator('[data-reward-row]');
    await expect.poll(() => created.count()).toBe(1);
    expect(await created.textContent()).toContain('Nap');
    expect(await created.getByRole('button', { name: 'Check off' }).count()).toBe(1);
  });

  it('reads the cost from its leading digits, 0 when there are none', async () => {
    const { page } = await open(base(), '/rewards');
    for (const [name, cost, shown] of [
      ['Board game', '120 coins', '120'],
      ['Gadget', 'lots', '0'],
    ] as const) {
      await page.getByRole('button', { name: 'New reward' }).last().click();
      const form = page.getByTestId('reward-form');
      await form.getByRole('textbox', { name: 'Name' }).fill(name);
      await form.getByRole('button', { name: 'Bonus' }).click();
      await form.getByRole('textbox', { name: 'Cost, coins' }).fill(cost);
      await form.getByRole('button', { name: 'Create' }).click();
      await expect.poll(() => page.locator('[data-reward-row]').filter({ hasText: name }).count()).toBe(1);
      expect(await page.locator('[data-reward-row]').filter({ hasText: name }).getByRole('button', { name: /Buy for/ }).getAttribute('aria-label')).toBe(`Buy for ${shown} coins`);
    }
  });

  it('asks before discarding a typed name, by button, scrim or Escape, and never for blanks', async () => {
    const { page } = await open(base(), '/rewards');
    await page.getByRole('button', { name: 'New reward' }).last().click();
    const form = page.getByTestId('reward-form');
    const name = form.getByRole('textbox', { name: 'Name' });
    await name.fill('   ');
    expect(await form.getByRole('button', { name: 'Create' }).isDisabled()).toBe(true);
    await form.getByRole('button', { name: 'Cancel' }).first().click();
    await expect.poll(() => path(page)).toBe('/rewards');

    await page.getByRole('button', { name: 'New reward' }).last().click();
    await name.fill('Spa day');
    await page.getByTestId('reward-form-scrim').click({ position: { x: 5, y: 5 } });
    const confirm = page.getByTestId('discard-confirm');
    await expect.poll(() => confirm.count()).toBe(1);
    await page.getByRole('button', { name: 'Keep editing' }).click();
    await expect.poll(() => confirm.count()).toBe(0);
    expect(await name.inputValue()).toBe('Spa day');

    await name.press('Escape');
    await expect.poll(() => confirm.count()).toBe(1);
    // Escape on the confirmation keeps editing.
    await page.keyboard.press('Escape');
    await expect.poll(() => confirm.count()).toBe(0);
    expect(path(page)).toBe('/rewards/new');

    await form.getByRole('button', { name: 'Cancel' }).first().click();
    await page.getByRole('button', { name: 'Discard' }).click();
    await expect.poll(() => path(page)).toBe('/rewards');
    expect(await page.locator('[data-reward-row]').count()).toBe(0);
  });
});
