/**
 * The settings screen in the browser build: rule rows, typed fields,
 * appearance, the reminders section and the data dialogs. Values are read
 * back after a reload, so they are checked where they are stored.
 */
import type { Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { startHarness, type AppOptions, type Harness } from './harness';
import { ledgerRow, taskRow } from './seedRows';
import { base, NOW, toast } from './taskScreens';

let h: Harness;
beforeAll(async () => {
  h = await startHarness();
});
afterAll(async () => {
  await h?.close();
});

const open = (settings: Record<string, unknown> = {}, extra: AppOptions = {}) =>
  h.openApp({ now: NOW, path: '/settings', ...extra, seed: [...base(settings), ...(extra.seed ?? [])] });

const field = (page: Page, name: string) => page.getByRole('textbox', { name, exact: true });
const toggle = (page: Page, name: string) => page.getByRole('switch', { name, exact: true });

async function reload(page: Page): Promise<void> {
  // Writes go out without waiting; give them a moment before the page goes.
  await page.waitForTimeout(400);
  await page.reload();
  await page.waitForSelector('[data-testid="settings-screen"]');
}

describe('gamification', () => {
  it('shows the penalty rows only while penalties are on; only a positive whole amount charges', async () => {
    const { page } = await open({ penaltiesEnabled: false });
    expect(await field(page, 'Manual penalty').count()).toBe(0);
    expect(await toggle(page, 'Hardcore balance').count()).toBe(0);
    await toggle(page, 'Penalties').click();
    await expect.poll(() => field(page, 'Manual penalty').inputValue()).toBe('20');
    expect(await page.getByText('Penalties take coins only, never XP').count()).toBe(1);

    for (const typed of ['0', 'abc', '-5']) {
      await field(page, 'Manual penalty').fill(typed);
      await page.getByRole('button', { name: 'Charge' }).click();
      await page.waitForTimeout(150);
      expect(await toast(page).count(), typed).toBe(0);
    }
    // No coins yet: the balance stays at zero.
    await field(page, 'Manual penalty').fill('5');
    await page.getByRole('button', { name: 'Charge' }).click();
    await expect.poll(() => toast(page).textContent()).toBe("Nothing charged: the balance is at zero or today's penalty limit is used up");
  });

  it('charges coins from the balance and says how many', async () => {
    const { page } = await open({ penaltiesEnabled: true }, { seed: [ledgerRow({ id: 'e1', occurredAt: '2026-03-13T10:00:00.000Z', sourceType: 'task', sourceId: 't', xpDelta: 100, coinDelta: 30, status: 'paid' })] });
    await field(page, 'Manual penalty').fill('12');
    await page.getByRole('button', { name: 'Charge' }).click();
    await expect.poll(() => toast(page).textContent()).toBe('-12 coins');
  });

  it('turning escrow off pays held XP out with a toast; the pills stay usable while off', async () => {
    const held = ledgerRow({ id: 'h1', occurredAt: '2026-03-13T10:00:00.000Z', sourceType: 'stage', sourceId: 'st', xpDelta: 40, coinDelta: 0, status: 'held' });
    const { page } = await open({ escrow: { enabled: true, payoutPercent: 50 } }, { seed: [held] });
    expect(await page.getByText('50% right away, the rest when the stage closes').count()).toBe(1);
    await toggle(page, 'Hold XP until the stage closes').click();
    await expect.poll(() => toast(page).textContent()).toBe('Held XP paid out: 40');
    await page.getByRole('button', { name: '70%' }).click();
    expect(await page.getByRole('button', { name: '70%' }).getAttribute('aria-pressed')).toBe('true');
    await reload(page);
    expect(await toggle(page, 'Hold XP until the stage closes').getAttribute('aria-checked')).toBe('false');
    expect(await page.getByRole('button', { name: '70%' }).getAttribute('aria-pressed')).toBe('true');
    // Off with nothing held: no toast.
    await toggle(page, 'Hold XP until the stage closes').click();
    await toggle(page, 'Hold XP until the stage closes').click();
    await page.waitForTimeout(200);
    expect(await toast(page).count()).toBe(0);
  });

  it('reads the day start in either clock and keeps a typed norm', async () => {
    const { page } = await open();
    const dayStart = field(page, 'Day start');
    expect(await dayStart.inputValue()).toBe('04:00');
    await dayStart.fill('24');
    await dayStart.fill('5');
    await field(page, 'Daily load norm').fill('22');
    await reload(page);
    expect(await dayStart.inputValue()).toBe('05:00');
    expect(await field(page, 'Daily load norm').inputValue()).toBe('22');

    await page.getByRole('tab', { name: '1:00 PM' }).click();
    await expect.poll(() => dayStart.inputValue()).toBe('5:00 AM');
    await dayStart.fill('11 pm');
    await reload(page);
    expect(await dayStart.inputValue()).toBe('11:00 PM');
    await dayStart.fill('12 am');
    await reload(page);
    expect(await dayStart.inputValue()).toBe('12:00 AM');
  });
});

describe('profile and appearance', () => {
  it('stores a cleared name at once', async () => {
    const { page } = await open();
    await field(page, 'Name').fill('Ada');
    await reload(page);
    expect(await field(page, 'Name').inputValue()).toBe('Ada');
    await field(page, 'Name').fill('');
    await reload(page);
    expect(await field(page, 'Name').inputValue()).toBe('');
  });

  it('scales the interface between 85 % and 140 %, and a new start is back at 100 %', async () => {
    const { page } = await open();
    const value = page.getByTestId('ui-scale-value');
    for (let i = 0; i < 10; i++) await page.getByRole('button', { name: 'Larger' }).click();
    await expect.poll(() => value.textContent()).toBe('140%');
    for (let i = 0; i < 15; i++) await page.getByRole('button', { name: 'Smaller' }).click();
    await expect.poll(() => value.textContent()).toBe('85%');
    const zoom = await page.evaluate(() => getComputedStyle(document.documentElement).getPropertyValue('--velmarind-ui-scale').trim());
    expect(zoom).toBe('0.85');
    await reload(page);
    expect(await value.textContent()).toBe('100%');
  });

  it('switches the theme and the language, whose texts follow', async () => {
    const { page } = await open({ theme: 'light' });
    await page.getByRole('button', { name: 'Dark', exact: true }).click();
    await expect.poll(() => page.evaluate(() => document.documentElement.style.colorScheme)).toBe('dark');
    expect(await page.getByText('Always dark').count()).toBe(1);
    await page.getByRole('button', { name: 'Language' }).click();
    await page.getByRole('menuitemradio', { name: 'Deutsch' }).click();
    await expect.poll(() => page.getByRole('heading', { name: 'Einstellungen' }).count()).toBe(1);
    expect(await page.getByText('Tagesbeginn').count()).toBe(1);
  });

  it('draws the language flags in the flag face the app serves, which the browser loads', async () => {
    const { page } = await open();
    await page.getByRole('button', { name: 'Language' }).click();
    await expect.poll(() => page.getByRole('menuitemradio').count()).toBe(7);
    const face = () => page.evaluate(() => [...document.fonts].find((f) => f.family.replace(/"/g, '') === 'VelmarindFlags')?.status ?? 'none');
    await expect.poll(face).toBe('loaded');
    const families = await page.getByRole('menuitemradio').evaluateAll((items) => items.map((i) => getComputedStyle(i.firstElementChild!).fontFamily.split(',')[0]));
    expect(families).toEqual(Array(7).fill('VelmarindFlags'));
  });

  it.each([1, 1.4])('at 1100x720 and scale %s the language menu opens where every choice can be seen and pressed', async (scale) => {
    const { page } = await open();
    await page.setViewportSize({ width: 1100, height: 720 });
    for (let i = 0; i < Math.round((scale - 1) / 0.05); i++) await page.getByRole('button', { name: 'Larger' }).click();
    const trigger = page.getByRole('button', { name: 'Language' });
    // The row at the foot of the window, as it is when one scrolls down to it.
    await trigger.evaluate((el) => el.scrollIntoView({ block: 'end' }));
    const scrolled = await page.getByTestId('screen-scroll').evaluate((el) => el.scrollTop);
    await trigger.click();
    const choices = page.getByRole('menuitemradio');
    await expect.poll(() => choices.count()).toBe(7);
    await page.waitForTimeout(200);
    // Each choice is the element drawn at its own centre: inside the window and not cut off by the scroller.
    const hits = await choices.evaluateAll((items) =>
      items.map((item) => {
        const r = item.getBoundingClientRect();
        const hit = document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2);
        return hit !== null && item.contains(hit);
      }),
    );
    expect(hits).toEqual(Array(7).fill(true));
    expect(await page.getByTestId('screen-scroll').evaluate((el) => el.scrollTop)).toBe(scrolled);
    await page.getByRole('menuitemradio', { name: 'Українська' }).click();
    await expect.poll(() => page.getByRole('heading', { name: 'Налаштування' }).count()).toBe(1);
  });
});

describe('reminders section', () => {
  it('stays off when permission is refused', async () => {
    const { page } = await open({}, { before: (p) => p.context().clearPermissions() });
    await page.evaluate(() => Object.defineProperty(Notification, 'requestPermission', { value: async () => 'denied' }));
    await toggle(page, 'Reminders').click();
    await page.waitForTimeout(200);
    expect(await toggle(page, 'Reminders').getAttribute('aria-checked')).toBe('false');
    expect(await toggle(page, 'Deadlines').count()).toBe(0);
  });

  it('with permission shows every row, stores typed times and hides the rows again when off', { timeout: 180_000 }, async () => {
    const { page } = await open({}, { before: (p) => p.context().grantPermissions(['notifications']) });
    await toggle(page, 'Reminders').click();
    await expect.poll(() => toggle(page, 'Deadlines').count()).toBe(1);
    for (const row of ['Before a task starts', 'When a task starts', 'Habits and streaks', 'Morning plan', 'Evening review', 'Almost done', 'Come back to the app']) {
      expect(await toggle(page, row).count(), row).toBe(1);
    }
    const deadline = field(page, 'Deadlines');
    await deadline.fill('930');
    await deadline.press('Enter');
    await expect.poll(() => deadline.inputValue()).toBe('09:30');
    await field(page, 'Morning plan').fill('7:5');
    await field(page, 'Morning plan').blur();
    await expect.poll(() => field(page, 'Morning plan').inputValue()).toBe('08:00');
    await page.getByRole('button', { name: '30', exact: true }).click();
    await reload(page);
    expect(await field(page, 'Deadlines').inputValue()).toBe('09:30');
    expect(await page.getByRole('button', { name: '30', exact: true }).getAttribute('aria-pressed')).toBe('true');
    const stored = await page.evaluate(() => JSON.parse(localStorage.getItem('velmarind-notification-prefs') ?? '{}'));
    expect(stored).toMatchObject({ enabled: true, deadline: { enabled: true, time: '09:30' }, task: { beforeMinutes: 30 } });

    await toggle(page, 'Reminders').click();
    await expect.poll(() => toggle(page, 'Deadlines').count()).toBe(0);
  });

  it('in the 12-hour clock reads the AM/PM choice', async () => {
    const { page } = await open({}, { before: (p) => p.context().grantPermissions(['notifications']) });
    await page.getByRole('tab', { name: '1:00 PM' }).click();
    await toggle(page, 'Reminders').click();
    const evening = field(page, 'Evening review');
    await expect.poll(() => evening.inputValue()).toBe('9:30');
    await evening.fill('12:30');
    await evening.blur();
    await page.getByRole('tab', { name: 'Evening review, AM' }).click();
    const stored = () => page.evaluate(() => JSON.parse(localStorage.getItem('velmarind-notification-prefs') ?? '{}').dailyReview?.time);
    await expect.poll(stored).toBe('00:30');
    await evening.fill('13:15');
    await evening.blur();
    await expect.poll(stored).toBe('13:15');
  });
});

describe('data', () => {
  it('keeps Export disabled for a seven-character password and enables it at eight', async () => {
    const { page } = await open();
    await page.getByRole('button', { name: 'Export JSON' }).click();
    await page.getByRole('switch', { name: 'Protect with password' }).click();
    const exportButton = page.getByRole('button', { name: 'Export', exact: true });
    await page.getByLabel('Password', { exact: true }).fill('1234567');
    expect(await exportButton.isDisabled()).toBe(true);
    expect(await page.getByText('Password must be at least 8 characters').count()).toBe(1);
    await page.getByLabel('Password', { exact: true }).fill('12345678');
    expect(await exportButton.isDisabled()).toBe(false);
    expect(await page.getByText('Password must be at least 8 characters').count()).toBe(0);
  });

  it('resets all data after the confirmation', async () => {
    const { page } = await open({}, { seed: [taskRow({ id: 'keep', title: 'Water the plants', deadline: '2026-03-15T02:59:00.000Z' })] });
    const rail = page.getByTestId('rail');
    await rail.getByRole('link', { name: 'Tasks' }).click();
    await expect.poll(() => page.getByText('Water the plants').count()).toBe(1);
    await rail.getByRole('link', { name: 'Settings' }).click();
    await page.getByRole('button', { name: 'Reset data' }).click();
    await page.getByRole('button', { name: 'Cancel' }).click();
    await page.getByRole('button', { name: 'Reset data' }).click();
    await page.getByRole('button', { name: 'Delete', exact: true }).click();
    await expect.poll(() => toast(page).textContent()).toBe('Data reset');
    await rail.getByRole('link', { name: 'Tasks' }).click();
    await expect.poll(() => new URL(page.url()).pathname).toBe('/tasks');
    await page.waitForTimeout(300);
    expect(await page.getByText('Water the plants').count()).toBe(0);
  });

  it('offers the folder reset only after a folder was chosen (none in the browser build)', async () => {
    const { page } = await open();
    expect(await page.getByText('Default app folder').count()).toBe(1);
    expect(await page.getByRole('button', { name: 'Reset', exact: true }).count()).toBe(0);
  });
});
