import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { startHarness, type AppOptions, type Harness } from './harness';
import { seen } from './progressSeed';
import { goalRow, habitRow, ledgerRow, profileRow, settingsRow, sphereRow, taskRow } from './seedRows';
import { NOW } from './taskScreens';

let h: Harness;
beforeAll(async () => {
  h = await startHarness();
});
afterAll(async () => {
  await h?.close();
});

const THIN = '\u2009';
const base = (name = '') => [settingsRow(), profileRow(name), sphereRow({ id: 'sp-health' })];
const open = (seed = base(), before?: AppOptions['before']) => h.openApp({ now: NOW, path: '/profile', seed, before });
type Page = Awaited<ReturnType<typeof open>>['page'];
const stat = (page: Page, id: string) => page.locator(`[data-stat="${id}"] [data-value]`).textContent();

describe('profile', () => {
  it('starts at level 1 with an empty growth card and zeros', async () => {
    const { page } = await open();
    await expect.poll(() => page.getByTestId('profile-level').textContent()).toBe('1');
    expect(await page.getByTestId('growth-card').textContent()).toContain('No stats yet');
    expect(await page.getByTestId('growth-card').textContent()).toContain('No XP yet');
    for (const id of ['total', 'coins', 'goals-done', 'tasks-done', 'goals-active', 'habits-active']) expect(await stat(page, id)).toBe('0');
    expect(await page.getByTestId('profile-name').textContent()).toContain('Add your name');
    expect(await seen(page.getByTestId('achievements').locator('h2').locator('..'))).toBe('Achievements0 / 8');
  });

  it('groups XP figures but not coins, and reads level, streak and what is left', async () => {
    const { page } = await open([
      ...base('Mira'),
      ledgerRow({ id: 'big', xpDelta: 12345, coinDelta: 12345, sphereId: 'sp-health', occurredAt: '2026-01-10T10:00:00.000Z' }),
      ledgerRow({ id: 'day', xpDelta: 45, coinDelta: 0, sphereId: 'sp-health', occurredAt: '2026-03-13T10:00:00.000Z' }),
      habitRow({ id: 'h1', checkIns: ['2026-03-14'] }),
      habitRow({ id: 'h2', polarity: 'negative' }),
      goalRow({ id: 'g1', status: 'completed' }),
      goalRow({ id: 'g2' }),
      taskRow({ id: 't1', status: 'done', completedAt: '2026-03-10T10:00:00.000Z' }),
    ]);
    // 12 390 XP: level 8 starts at 11 900 and spans 3 300.
    await expect.poll(() => page.getByTestId('profile-level').textContent()).toBe('8');
    expect(await page.getByTestId('profile-xp-line').textContent()).toBe(`490 / 3${THIN}300 XP`);
    expect(await page.getByTestId('profile-xp-left').textContent()).toBe(`2${THIN}810 XP to Lvl. 9`);
    expect(await seen(page.getByTestId('profile-card').locator('[data-rank]'))).toBe('Silver');
    expect(await stat(page, 'total')).toBe(`12${THIN}390`);
    expect(await stat(page, 'coins')).toBe('12345');
    expect(await stat(page, 'goals-done')).toBe('1');
    expect(await stat(page, 'tasks-done')).toBe('1');
    expect(await stat(page, 'goals-active')).toBe('1');
    expect(await stat(page, 'habits-active')).toBe('1');
    expect(await page.getByTestId('profile-total').textContent()).toBe(`12${THIN}390`);
    expect(await seen(page.getByTestId('profile-streak').locator('..'))).toBe('1day streak');
    // First goal and collector (1000 coins) are earned and come first, in their given order.
    const ids = await page.locator('[data-achievement]').evaluateAll((els) => els.map((e) => e.getAttribute('data-achievement')));
    expect(ids.slice(0, 3)).toEqual(['first-goal', 'collector', 'marathoner']);
    expect(await page.locator('[data-achievement="first-goal"]').getAttribute('data-earned')).toBe('true');
    expect(await page.locator('[data-achievement="early-bird"] [data-progress]').textContent()).toBe('0 / 20');
    expect(await page.locator('[data-achievement="early-bird"]').textContent()).toContain('20 tasks before 09:00');
  });

  it('draws the growth line with its own scale and moves to 7 days', async () => {
    const { page } = await open([...base(), ledgerRow({ id: 'day', xpDelta: 45, coinDelta: 0, occurredAt: '2026-03-13T10:00:00.000Z' })]);
    await expect.poll(() => page.locator('[data-grid-label]').allTextContents()).toEqual(['60', '30', '0']);
    expect(await page.locator('[data-peak-label]').textContent()).toBe('45 XP');
    expect(await page.locator('[data-growth-line]').getAttribute('d')).toMatch(/^M40 180( L[\d.]+ [\d.]+){29}$/);
    expect(await page.locator('[data-day-label]').allTextContents()).toEqual(['13 Feb', '27 Feb', '14 Mar']);
    expect(await page.getByRole('img', { name: 'XP by day, 13 Feb to 14 Mar: 45 XP in total, most on 13 Mar: 45 XP' }).count()).toBe(1);
    await page.getByRole('tab', { name: '7 days' }).click();
    await expect.poll(() => page.locator('[data-day-label]').first().textContent()).toBe('8 Mar');
    expect(await page.locator('[data-growth-line]').getAttribute('d')).toMatch(/^M40 180( L[\d.]+ [\d.]+){6}$/);
  });

  it('reads the early-bird hour in the twelve-hour form when the device prefers it', async () => {
    const { page } = await open(base(), (p) => p.addInitScript(() => localStorage.setItem('time-format', '12h')));
    await expect.poll(() => page.locator('[data-achievement="early-bird"]').textContent()).toContain('20 tasks before 9 AM');
  });

  it('edits the name in its dialog; Return saves, blanks clear it, Cancel keeps it', async () => {
    const { page } = await open(base('Mira'));
    await page.getByRole('button', { name: 'Edit profile' }).click();
    const entry = page.getByRole('textbox', { name: 'Name' });
    await expect.poll(() => entry.inputValue()).toBe('Mira');
    expect(await entry.evaluate((el) => el === document.activeElement)).toBe(true);
    await entry.fill('  Mira Stone ');
    await entry.press('Enter');
    await expect.poll(() => page.getByTestId('profile-name').textContent()).toContain('Mira Stone');

    await page.getByTestId('profile-name').click();
    await entry.fill('Someone else');
    await page.getByRole('button', { name: 'Cancel' }).click();
    await expect.poll(() => entry.count()).toBe(0);
    expect(await page.getByTestId('profile-name').textContent()).toContain('Mira Stone');

    await page.getByRole('button', { name: 'Edit profile' }).click();
    await entry.fill('   ');
    await page.getByRole('button', { name: 'Save' }).click();
    await expect.poll(() => page.getByTestId('profile-name').textContent()).toContain('Add your name');
  });
});
