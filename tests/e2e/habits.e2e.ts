import type { Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it, vi } from 'vitest';
import { startHarness, type Harness } from './harness';
import { habitRow, ledgerRow, sphereRow } from './seedRows';
import { base, NOW, path, recordWrites, toast, writesSoFar } from './taskScreens';

// Each scenario opens a fresh browser; on a loaded machine that alone can take most of a minute.
vi.setConfig({ testTimeout: 120_000 });

let h: Harness;
beforeAll(async () => {
  h = await startHarness();
});
afterAll(async () => {
  await h?.close();
});

type Open = NonNullable<Parameters<Harness['openApp']>[0]>;
const open = (seed = base(), extra: Open = {}) => h.openApp({ now: NOW, path: '/habits', seed, ...extra });

// NOW is Saturday 14 March 2026, 10:30 in Berlin.
const TODAY = '2026-03-14';
const row = (page: Page, id: string) => page.locator(`[data-habit-row="${id}"]`);
const section = (page: Page, id: string) => page.locator(`[data-section="${id}"]`);
const form = (page: Page) => page.getByTestId('habit-form');
const ledgerWrites = async (page: Page) => (await writesSoFar(page)).filter((s) => /insert into [`"]?ledger/i.test(s)).length;

describe('habits list', () => {
  it('shows the empty state only when there is no habit at all, archived ones included', async () => {
    const empty = await open();
    await expect.poll(() => empty.page.getByText('No habits yet').count()).toBe(1);
    await empty.page.getByTestId('habits-screen').getByRole('button', { name: 'New habit' }).last().click();
    await expect.poll(() => path(empty.page)).toBe('/habits/new');

    const archived = await open([...base(), habitRow({ id: 'a', title: 'Old habit', isArchived: true })]);
    await expect.poll(() => archived.page.getByRole('heading', { name: 'Habits' }).count()).toBe(1);
    expect(await archived.page.getByText('No habits yet').count()).toBe(0);
    expect(await archived.page.locator('[data-section]').count()).toBe(0);
    expect(await archived.page.getByTestId('habits-today').count()).toBe(0);
  });

  it('checks in with the XP and streak, and un-checks with its own toast', async () => {
    const seed = [
      ...base(),
      habitRow({ id: 'r', title: 'Read', checkIns: ['2026-03-12', '2026-03-13'], bestStreak: 9 }),
      habitRow({ id: 'w', title: 'Walk', cadence: { type: 'weekdays' } }),
    ];
    const { page } = await open(seed);
    const box = row(page, 'r').getByRole('checkbox', { name: 'Read' });
    await expect.poll(() => page.getByTestId('habits-today').textContent()).toBe('Done today 0 of 1');
    // Saturday: the weekdays habit is listed but not due.
    expect(await section(page, 'positive').locator('[data-habit-row]').count()).toBe(2);
    expect(await row(page, 'r').textContent()).toContain('2 daysRecord: 9');

    await box.click();
    await expect.poll(() => toast(page).textContent()).toBe('+5 XP, streak 3');
    expect(await box.getAttribute('aria-checked')).toBe('true');
    expect(await page.getByTestId('habits-today').textContent()).toBe('Done today 1 of 1');
    expect(await page.getByTestId('habits-today').getByRole('progressbar').getAttribute('aria-valuenow')).toBe('100');

    await box.click();
    await expect.poll(() => toast(page).textContent()).toBe('Check-in undone');
    expect(await box.getAttribute('aria-checked')).toBe('false');
    expect(await page.getByTestId('habits-today').textContent()).toBe('Done today 0 of 1');
  });

  it('draws 30 days ending with today, ringed', async () => {
    const { page } = await open([...base(), habitRow({ id: 'r', title: 'Read', checkIns: ['2026-02-13', '2026-02-12', TODAY] })]);
    const cells = row(page, 'r').locator('[data-day]');
    await expect.poll(() => cells.count()).toBe(30);
    const keys = await cells.evaluateAll((els) => els.map((e) => e.getAttribute('data-day')));
    expect([keys[0], keys[29]]).toEqual(['2026-02-13', TODAY]);
    expect(await row(page, 'r').locator('[data-today]').getAttribute('data-day')).toBe(TODAY);
    expect(await cells.evaluateAll((els) => els.filter((e) => e.getAttribute('data-state') === 'checked').length)).toBe(2);
    // Today is ringed in the accent (the colour of the header's action); other filled days are not.
    const border = (sel: string) => row(page, 'r').locator(sel).evaluate((el) => `${getComputedStyle(el).borderTopStyle} ${getComputedStyle(el).borderTopColor}`);
    const accent = await page.getByRole('button', { name: 'New habit' }).first().evaluate((el) => getComputedStyle(el).backgroundColor);
    expect(await border('[data-today]')).toBe(`solid ${accent}`);
    expect((await border('[data-day="2026-02-13"]')).startsWith('none')).toBe(true);
  });
});

describe('slips', () => {
  const slips = [habitRow({ id: 'n', title: 'Doomscrolling', polarity: 'negative', coinPenalty: 15 })];

  it('while penalties are off, the marked-disabled button only explains', async () => {
    const { page } = await open([...base(), ...slips, ledgerRow({ id: 'l1', coinDelta: 100 })], { before: recordWrites });
    const button = row(page, 'n').getByRole('button', { name: 'Mark a slip' });
    expect(await button.getAttribute('aria-disabled')).toBe('true');
    expect(await row(page, 'n').textContent()).toContain('Penalties off');
    // Marked disabled for assistive technology, still pressable by pointer.
    await button.click({ force: true });
    await expect.poll(() => toast(page).textContent()).toBe('Penalties are off. Turn them on in Settings > Gamification');
    expect(await ledgerWrites(page)).toBe(0);
  });

  it('charges the penalty with an undo, and says when nothing could be charged', async () => {
    const { page } = await open([...base({ penaltiesEnabled: true }), ...slips, ledgerRow({ id: 'l1', coinDelta: 100 })], { before: recordWrites });
    expect(await row(page, 'n').textContent()).toContain('-15 coins for a slip');
    const button = row(page, 'n').getByRole('button', { name: 'Mark a slip' });
    expect(await button.getAttribute('aria-disabled')).toBeNull();
    await button.click();
    await expect.poll(() => toast(page).textContent()).toBe('-15 coinsUndo');
    await toast(page).getByRole('button', { name: 'Undo' }).click();
    await expect.poll(() => toast(page).textContent()).toBe('Slip undone, coins returned');
    // The penalty and its reversal.
    expect(await ledgerWrites(page)).toBe(2);

    const broke = await open([...base({ penaltiesEnabled: true }), ...slips], { before: recordWrites });
    await row(broke.page, 'n').getByRole('button', { name: 'Mark a slip' }).click();
    await expect.poll(() => toast(broke.page).textContent()).toBe("Nothing charged: the balance is at zero or today's penalty limit is used up");
    expect(await ledgerWrites(broke.page)).toBe(0);
  });
});

describe('new habit form', () => {
  const openForm = async (seed = base()) => {
    const opened = await open(seed);
    await opened.page.getByRole('button', { name: 'New habit' }).first().click();
    await expect.poll(() => form(opened.page).count()).toBe(1);
    return opened;
  };

  it('creates with the fallbacks for 0 and out-of-range numbers, and they are stored', async () => {
    const { page } = await openForm();
    const create = form(page).getByRole('button', { name: 'Create' });
    expect(await create.isDisabled()).toBe(true);
    await form(page).getByLabel('Name').fill('  Gym  ');
    expect(await create.isDisabled()).toBe(false);
    await form(page).getByRole('button', { name: 'N per week' }).click();
    const perWeek = form(page).getByRole('textbox', { name: 'N per week' });
    expect(await perWeek.inputValue()).toBe('3');
    await perWeek.fill('12');
    await form(page).getByRole('textbox', { name: 'XP per check-in' }).fill('0');
    await create.click();
    await expect.poll(() => path(page)).toBe('/habits');
    expect(await form(page).count()).toBe(0);
    await expect.poll(() => page.locator('[data-habit-row]').filter({ hasText: 'Gym' }).textContent()).toContain('7 times a week');

    // After a reload the store reads the database.
    await page.reload();
    const gym = page.locator('[data-habit-row]').filter({ hasText: 'Gym' });
    await expect.poll(() => gym.textContent()).toContain('7 times a week');
    expect(await gym.textContent()).toContain('+5 XP');
    await gym.locator('[data-habit-open]').click();
    await expect.poll(() => page.getByTestId('habit-detail').textContent()).toContain('+5 XPper check-in');
  });

  it.each([
    ['Custom days with no day chosen is Monday only', 'custom', 'Mon'],
    ['an empty weekly count is 3', 'perWeek', '3 times a week'],
  ])('%s', async (_, kind, expected) => {
    const { page } = await openForm();
    await form(page).getByLabel('Name').fill('Stretch');
    if (kind === 'custom') {
      await form(page).getByRole('button', { name: 'Custom days' }).click();
      for (const d of ['Mon', 'Tue', 'Wed', 'Thu', 'Fri']) await form(page).getByRole('button', { name: d, exact: true }).click();
    } else {
      await form(page).getByRole('button', { name: 'N per week' }).click();
      await form(page).getByRole('textbox', { name: 'N per week' }).fill('');
    }
    await form(page).getByRole('button', { name: 'Create' }).click();
    await expect.poll(() => page.locator('[data-habit-row]').filter({ hasText: 'Stretch' }).locator('[data-habit-meta]').textContent()).toContain(expected);
  });

  it('a negative habit sends its penalty, 10 for 0', async () => {
    const { page } = await openForm([...base({ penaltiesEnabled: true })]);
    await form(page).getByLabel('Name').fill('Sugar');
    await form(page).getByRole('button', { name: 'Negative' }).click();
    expect(await form(page).getByText('How often').count()).toBe(0);
    await form(page).getByRole('textbox', { name: 'Penalty, coins' }).fill('0');
    await form(page).getByRole('button', { name: 'Create' }).click();
    await expect.poll(() => section(page, 'negative').textContent()).toContain('-10 coins for a slip');
  });

  it('leaves at once when only spaces were typed, else asks first (buttons, scrim and Escape)', async () => {
    const { page } = await openForm();
    await form(page).getByLabel('Name').fill('   ');
    await form(page).getByRole('button', { name: 'Cancel' }).last().click();
    await expect.poll(() => path(page)).toBe('/habits');
    expect(await page.getByTestId('discard-question').count()).toBe(0);

    await page.getByRole('button', { name: 'New habit' }).first().click();
    await form(page).getByLabel('Description').fill('why');
    await page.getByTestId('form-scrim').click({ position: { x: 10, y: 10 } });
    const question = page.getByTestId('discard-question');
    await expect.poll(() => question.count()).toBe(1);
    expect(await question.textContent()).toContain('Discard this habit?');
    await question.getByRole('button', { name: 'Keep editing' }).click();
    expect(await question.count()).toBe(0);
    expect(await form(page).getByLabel('Description').inputValue()).toBe('why');

    await page.keyboard.press('Escape');
    await expect.poll(() => question.count()).toBe(1);
    await page.keyboard.press('Escape');
    await expect.poll(() => question.count()).toBe(0);
    expect(path(page)).toBe('/habits/new');

    await form(page).getByRole('button', { name: 'Cancel', exact: true }).last().click();
    await question.getByRole('button', { name: 'Discard' }).click();
    await expect.poll(() => path(page)).toBe('/habits');
    expect(await page.locator('[data-habit-row]').count()).toBe(0);
  });

  it('offers an archived sphere only to the habit that uses it', async () => {
    const seed = [...base(), sphereRow({ id: 'sp-old', name: 'Music', colorKey: 'growth', isArchived: true, order: 2 }), habitRow({ id: 'm', title: 'Piano', sphereId: 'sp-old' })];
    const { page } = await openForm(seed);
    await form(page).getByRole('button', { name: /Sphere/ }).click();
    await expect.poll(() => form(page).getByRole('option').count()).toBe(1);
    expect(await form(page).getByRole('option', { name: 'Music' }).count()).toBe(0);

    await page.goto(`${h.server.origin}/habits/m`);
    await page.getByRole('button', { name: 'Edit habit' }).click();
    const edit = page.getByTestId('habit-edit-form');
    await edit.getByRole('button', { name: /Sphere/ }).click();
    await expect.poll(() => edit.getByRole('option').count()).toBe(2);
    expect(await edit.getByRole('option', { name: 'Music' }).getAttribute('aria-selected')).toBe('true');
  });
});

describe('habit detail', () => {
  const detail = (page: Page) => page.getByTestId('habit-detail');

  /** The colour a bar marked done is filled with. */
  const successColour = (page: Page) =>
    page.evaluate(() => {
      const probe = document.createElement('div');
      probe.style.background = 'var(--velmarind-functional-success)';
      document.body.append(probe);
      const colour = getComputedStyle(probe).backgroundColor;
      probe.remove();
      return colour;
    });

  it.each([
    ['a daily habit created today', { createdAt: '2026-03-14T09:00:00.000Z' }, '0%· 0 of 1 day', false],
    ['a daily habit done both days since yesterday', { createdAt: '2026-03-13T09:00:00.000Z', checkIns: ['2026-03-13', TODAY] }, '100%· 2 of 2 days', true],
    ['three a week, created nine days ago', { cadence: { type: 'xPerWeek', n: 3 }, createdAt: '2026-03-05T09:00:00.000Z', checkIns: ['2026-03-06'] }, '25%· 1 of 4 check-ins', false],
    ['custom days that did not occur yet', { cadence: { type: 'custom', days: [0] }, createdAt: '2026-03-14T09:00:00.000Z' }, '0%· 0 of 0 days', false],
  ])('target of %s', async (_, fields, label, done) => {
    const { page } = await open([...base(), habitRow({ id: 'x', title: 'Habit', ...fields })], { path: '/habits/x' });
    const bar = detail(page).locator('[data-section="last-days"]').getByRole('progressbar');
    await expect.poll(() => bar.locator('..').textContent()).toBe(label);
    const fill = await bar.locator('div').evaluate((el) => getComputedStyle(el).backgroundColor);
    expect(fill === (await successColour(page))).toBe(done);
  });

  it('checks in and undoes from the action button, with the day square following', async () => {
    const { page } = await open([...base(), habitRow({ id: 'x', title: 'Read', checkIns: ['2026-03-13'] })], { path: '/habits/x' });
    const today = detail(page).locator(`[data-day="${TODAY}"]`);
    expect(await today.getAttribute('data-state')).toBe('due');
    await detail(page).getByRole('button', { name: 'Check in' }).click();
    await expect.poll(() => toast(page).textContent()).toBe('+5 XP, streak 2');
    await expect.poll(() => today.getAttribute('data-state')).toBe('checked');
    expect(await detail(page).locator('[data-section="streaks"]').textContent()).toMatch(/Current streak\D*2 days/);

    await detail(page).getByRole('button', { name: 'Done today · tap to undo' }).click();
    await expect.poll(() => toast(page).textContent()).toBe('Check-in undone');
    await expect.poll(() => detail(page).getByRole('button', { name: 'Check in' }).count()).toBe(1);
    expect(await today.getAttribute('data-state')).toBe('due');
  });

  it('a negative habit shows no streaks nor days, and its slip button explains while penalties are off', async () => {
    const { page } = await open([...base(), habitRow({ id: 'n', title: 'Sugar', polarity: 'negative', coinPenalty: 5 })], { path: '/habits/n' });
    await expect.poll(() => detail(page).textContent()).toContain('PenaltyPenalties off');
    expect(await detail(page).locator('[data-section]').count()).toBe(0);
    const slip = detail(page).getByRole('button', { name: 'Mark a slip' });
    expect(await slip.getAttribute('aria-disabled')).toBe('true');
    await slip.click({ force: true });
    await expect.poll(() => toast(page).textContent()).toBe('Penalties are off. Turn them on in Settings > Gamification');
  });

  it('edits: saved values show at once, and a closed form reopens with the stored ones', async () => {
    const { page } = await open([...base(), habitRow({ id: 'x', title: 'Read', description: 'Books', xpPerCheckIn: 7 })], { path: '/habits/x' });
    const edit = page.getByTestId('habit-edit-form');
    await detail(page).getByRole('button', { name: 'Edit habit' }).click();
    await expect.poll(() => edit.getByLabel('Name').inputValue()).toBe('Read');
    expect(await edit.getByRole('textbox', { name: 'XP per check-in' }).inputValue()).toBe('7');
    await edit.getByLabel('Name').fill('Read more');
    await edit.getByRole('button', { name: 'Cancel' }).last().click();
    expect(await edit.count()).toBe(0);

    await detail(page).getByRole('button', { name: 'Edit habit' }).click();
    await expect.poll(() => edit.getByLabel('Name').inputValue()).toBe('Read');
    await edit.getByLabel('Name').fill(' ');
    expect(await edit.getByRole('button', { name: 'Save' }).isDisabled()).toBe(true);
    await edit.getByLabel('Name').fill('Read more');
    await edit.getByRole('button', { name: 'Weekdays' }).click();
    await edit.getByRole('button', { name: 'Save' }).click();
    expect(await edit.count()).toBe(0);
    await expect.poll(() => detail(page).locator('h1').textContent()).toBe('Read more');
    expect(await detail(page).textContent()).toContain('Cadenceon weekdays');

    // Escape closes without asking.
    await detail(page).getByRole('button', { name: 'Edit habit' }).click();
    await edit.getByLabel('Name').fill('Something else');
    await page.keyboard.press('Escape');
    await expect.poll(() => edit.count()).toBe(0);
    expect(await detail(page).locator('h1').textContent()).toBe('Read more');
  });

  it('deletes after asking and returns to the list', async () => {
    const { page } = await open([...base(), habitRow({ id: 'x', title: 'Read' }), habitRow({ id: 'y', title: 'Walk' })], { path: '/habits/x' });
    await detail(page).getByRole('button', { name: 'Delete habit' }).click();
    const dialog = page.getByTestId('dialog-card');
    expect(await dialog.textContent()).toContain('Delete this habit?This cannot be undone');
    await dialog.getByRole('button', { name: 'Delete' }).click();
    await expect.poll(() => path(page)).toBe('/habits');
    await expect.poll(() => page.locator('[data-habit-row]').count()).toBe(1);
  });

  it('the route of a deleted habit says it is not found, with the way back', async () => {
    // A habit deleted earlier, possibly on another device, is a tombstone in the database.
    const later = await open([...base(), habitRow({ id: 'x', title: 'Read', deletedAt: '2026-03-02T10:00:00.000Z' })], { path: '/habits/x' });
    await expect.poll(() => later.page.getByText('Habit not found').count()).toBe(1);
    await later.page.getByRole('button', { name: 'Go back' }).click();
    await expect.poll(() => path(later.page)).toBe('/habits');
  });
});

describe('odd records', () => {
  it('render with fallbacks on the list and the detail', async () => {
    const seed = [
      ...base(),
      habitRow({ id: 'odd', title: '', cadence: { type: 'often' }, checkIns: { yesterday: true }, polarity: 'sideways', sphereId: 'nowhere', xpPerCheckIn: 'lots', createdAt: 'soon' }),
      habitRow({ id: 'ok', title: 'Fine' }),
    ];
    const { page } = await open(seed);
    await expect.poll(() => row(page, 'odd').textContent()).toContain('Untitled habit');
    expect(await row(page, 'odd').textContent()).toContain('every day');
    expect(await row(page, 'ok').count()).toBe(1);
    await row(page, 'odd').locator('[data-habit-open]').click();
    await expect.poll(() => page.getByTestId('habit-detail').locator('h1').textContent()).toBe('Untitled habit');
    expect(await page.getByTestId('screen-fault').count()).toBe(0);
  });
});
