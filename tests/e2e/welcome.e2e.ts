import type { Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { startHarness, type Harness } from './harness';
import { rewardRow } from './progressSeed';
import { blockRow, goalRow, habitRow, planRow, stageRow, taskRow } from './seedRows';
import { base, NOW, path } from './taskScreens';

let h: Harness;
beforeAll(async () => {
  h = await startHarness();
});
afterAll(async () => {
  await h?.close();
});

const SEEN = 'velmarind-onboarding-seen';
const flag = (page: Page, key: string) => page.evaluate((k) => localStorage.getItem(k), key);
/** The wizard's page being shown, not one still fading out. */
const current = (page: Page) => page.locator('[data-welcome-page="current"]');
const stepLabel = (page: Page) => current(page).getByTestId('welcome-step-label').textContent();
/** Presses a button of the page being shown. */
async function press(page: Page, id: string): Promise<void> {
  await current(page).getByTestId(id).click();
}
const sphereSwitch = (page: Page, name: string) => page.getByRole('switch', { name, exact: true });

describe('welcome wizard', () => {
  it('opens on the language page of a fresh database and walks through to the frame', async () => {
    const { page } = await h.openApp({ firstStart: true, waitForReady: false });
    await page.getByTestId('welcome-language').waitFor();
    expect(await page.getByTestId('frame').count()).toBe(0);
    expect(await page.getByText('From what you want out of life to what you do today').count()).toBe(1);

    // A language switches the interface at once and moves on.
    await page.getByTestId('welcome-locale-de').click();
    await expect.poll(() => stepLabel(page)).toBe('Schritt 1 von 4');
    await press(page, 'welcome-back');
    await page.getByTestId('welcome-language').waitFor();
    expect(await page.getByTestId('welcome-locale-de').getAttribute('aria-pressed')).toBe('true');
    await page.getByTestId('welcome-locale-en').click();

    // Sync is configured, nobody is signed in and nothing exists: the account step comes first.
    await expect.poll(() => stepLabel(page)).toBe('Step 1 of 4');
    expect(await page.getByRole('heading', { name: 'Welcome to velmarind' }).count()).toBe(1);
    await press(page, 'welcome-skip');

    // The name step on page 2 has its own title, no welcome paragraph and the short placeholder.
    await expect.poll(() => stepLabel(page)).toBe('Step 2 of 4');
    expect(await page.getByRole('heading', { name: 'What should we call you?' }).count()).toBe(1);
    expect(await current(page).getByText('Nothing here is mandatory', { exact: false }).count()).toBe(0);
    const name = page.getByTestId('welcome-name');
    expect(await name.getAttribute('placeholder')).toBe('Your name');
    expect(await name.getAttribute('autocomplete')).toBe('nickname');
    await name.fill('   ');
    await press(page, 'welcome-next');

    // Rest stays on; the others can go, down to the last visible one.
    await expect.poll(() => stepLabel(page)).toBe('Step 3 of 4');
    expect(await sphereSwitch(page, 'Rest').getAttribute('aria-disabled')).toBe('true');
    for (const sphere of ['Career', 'Health', 'Finance', 'Relationships']) {
      await sphereSwitch(page, sphere).click();
      await expect.poll(() => sphereSwitch(page, sphere).getAttribute('aria-checked')).toBe('false');
    }
    expect(await sphereSwitch(page, 'Growth').getAttribute('aria-disabled')).toBe('true');
    await sphereSwitch(page, 'Growth').click({ force: true });
    expect(await sphereSwitch(page, 'Growth').getAttribute('aria-checked')).toBe('true');
    await sphereSwitch(page, 'Health').click();
    await expect.poll(() => sphereSwitch(page, 'Growth').getAttribute('aria-disabled')).toBe('false');
    await press(page, 'welcome-next');

    await expect.poll(() => stepLabel(page)).toBe('Step 4 of 4');
    expect(await flag(page, SEEN)).toBeNull();
    await press(page, 'welcome-not-now');

    // Closing stores the flag and hands over to the frame and the tour-start dialog.
    await page.getByTestId('frame').waitFor();
    expect(await flag(page, SEEN)).toBe('1');
    const tourStart = page.getByRole('dialog', { name: 'A quick tour' });
    await tourStart.waitFor();
    await tourStart.getByRole('button', { name: 'Not now' }).click();
    await expect.poll(() => tourStart.count()).toBe(0);
    await page.reload();
    await page.getByTestId('frame').waitFor();
    expect(await page.getByTestId('welcome').count()).toBe(0);
  });

  it('saves a trimmed name, grants reminders and closes from any step', async () => {
    const { page, context } = await h.openApp({ firstStart: true, waitForReady: false });
    await context.grantPermissions(['notifications']);
    await page.getByTestId('welcome-locale-en').click();
    await press(page, 'welcome-skip');
    await page.getByTestId('welcome-name').fill('  Ada  ');
    await press(page, 'welcome-next');
    await press(page, 'welcome-next');
    await press(page, 'welcome-turn-on');
    await expect.poll(() => page.getByTestId('welcome-reminders-result').textContent()).toBe('Reminders are on.');
    expect(JSON.parse((await flag(page, 'velmarind-notification-prefs')) ?? '{}')).toMatchObject({ enabled: true });
    // Back and forth keeps the answer while the wizard shows.
    await press(page, 'welcome-back');
    await press(page, 'welcome-next');
    expect(await page.getByTestId('welcome-turn-on').count()).toBe(0);
    await press(page, 'welcome-close');
    await page.getByTestId('frame').waitFor();
    await page.goto(new URL('/profile', page.url()).href);
    await page.getByTestId('frame').waitFor();
    await expect.poll(() => page.getByTestId('profile-name').textContent()).toContain('Ada');
  });

  it.each([
    ['a goal', { seed: [...base(), goalRow({ id: 'g1', title: 'Run' })] }],
    ['a task', { seed: [...base(), taskRow({ id: 't1', title: 'Call' })] }],
    ['the delete-account page', { path: '/delete-account' }],
  ])('stays closed on a first start with %s', async (_name, options) => {
    const { page } = await h.openApp({ firstStart: true, ...options });
    await page.waitForTimeout(300);
    expect(await page.getByTestId('welcome').count()).toBe(0);
    expect(await flag(page, SEEN)).toBeNull();
  });

  it('opens again from the settings screen and closes back to it', async () => {
    const { page } = await h.openApp({ path: '/settings' });
    await page.getByText('Take the intro again').click();
    await page.getByTestId('welcome-language').waitFor();
    await page.getByTestId('welcome-locale-en').click();
    await press(page, 'welcome-close');
    await page.getByTestId('frame').waitFor();
    expect(path(page)).toBe('/settings');
  });
});

describe('first-steps card', () => {
  const seed = () => [
    ...base(),
    goalRow({ id: 'g1', title: 'Run a marathon' }),
    planRow({ id: 'p1', goalId: 'g1' }),
    stageRow({ id: 's1', planId: 'p1', title: 'First 10 km' }),
    taskRow({ id: 't1', title: 'Shoes', status: 'done' }),
  ];
  const card = (page: Page) => page.getByTestId('first-steps');

  it('counts, collapses, remembers and hides for good', async () => {
    const { page } = await h.openApp({ now: NOW, path: '/today', seed: seed() });
    await card(page).waitFor();
    expect(await page.getByTestId('first-steps-count').textContent()).toBe('3 of 7');
    expect(await page.getByTestId('first-step-goal').getAttribute('data-done')).toBe('true');
    expect(await page.getByTestId('first-step-show-goal').count()).toBe(0);
    expect(await page.getByTestId('first-step-show-habit').count()).toBe(1);

    await page.getByRole('button', { name: 'Collapse first steps' }).click();
    expect(await page.getByTestId('first-step-habit').count()).toBe(0);
    expect(await page.getByTestId('first-steps-count').textContent()).toBe('3 of 7');
    await page.reload();
    await card(page).waitFor();
    expect(await page.getByRole('button', { name: 'Show first steps' }).getAttribute('aria-expanded')).toBe('false');
    await page.getByRole('button', { name: 'Show first steps' }).click();

    await page.getByTestId('first-step-habit').click();
    await expect.poll(() => path(page)).toBe('/habits');
    await page.goBack();
    await card(page).waitFor();

    await page.getByTestId('first-steps-hide').click();
    expect(await card(page).count()).toBe(0);
    await page.reload();
    await page.getByTestId('today-screen').waitFor();
    expect(await card(page).count()).toBe(0);
  });

  it('"Show me" starts the tour at the item\'s section without opening the row', async () => {
    const { page } = await h.openApp({ now: NOW, path: '/today', seed: seed() });
    await page.getByTestId('first-step-show-habit').click();
    const run = JSON.parse((await flag(page, 'velmarind-tour')) ?? 'null') as { sections: string[]; stepId: string } | null;
    expect(run?.sections).toContain('finish');
    expect(run?.stepId.startsWith('habits.')).toBe(true);
    expect(path(page)).toBe('/today');
  });

  it('dismisses itself for good once all seven are done', async () => {
    const allDone = [
      ...seed(),
      habitRow({ id: 'h1', title: 'Stretch', checkIns: ['2026-03-13'] }),
      rewardRow({ id: 'r1', title: 'Cinema', cost: 30 }),
      blockRow({ id: 'b1', start: '2026-03-14T17:00:00.000Z', end: '2026-03-14T19:00:00.000Z' }),
    ];
    const { page } = await h.openApp({ now: NOW, path: '/today', seed: allDone });
    await page.getByTestId('today-screen').waitFor();
    await expect.poll(() => flag(page, 'velmarind-first-steps-dismissed')).toBe('1');
    expect(await card(page).count()).toBe(0);
    await page.reload();
    await page.getByTestId('today-screen').waitFor();
    expect(await card(page).count()).toBe(0);
  });
});
