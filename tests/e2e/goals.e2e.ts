import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { BUILD } from './buildSettings';
import { startHarness, type Harness, type SeedStatement } from './harness';
import { goalRow, planRow, sphereRow, stageRow, taskRow } from './seedRows';
import { base, NOW, path, toast } from './taskScreens';

let h: Harness;
beforeAll(async () => {
  h = await startHarness();
});
afterAll(async () => {
  await h?.close();
});

const open = (p: string, seed: SeedStatement[]) => h.openApp({ now: NOW, path: p, seed });
const groupNames = (page: Page) => page.locator('[data-goal-group] h2').allTextContents();
const cardIds = (page: Page) => page.locator('[data-goal-card]').evaluateAll((els) => els.map((e) => e.getAttribute('data-goal-card')));
const tab = (page: Page, name: string) => page.getByRole('tab', { name, exact: true });
const archiveRow = (page: Page, id: string) => page.locator(`[data-archive-row="${id}"]`);

describe('goals list', () => {
  it('groups by sphere name in any case, keeps goals of hidden spheres and puts goals without a sphere last', async () => {
    const { page } = await open('/goals', [
      ...base(),
      sphereRow({ id: 'sp-work', name: 'Work', colorKey: 'career', order: 1 }),
      sphereRow({ id: 'sp-h2', name: ' health ', colorKey: 'growth', order: 2 }),
      sphereRow({ id: 'sp-old', name: 'Old', colorKey: 'finance', isArchived: true, order: 3 }),
      goalRow({ id: 'g-orphan', title: 'Orphan', primarySphereId: 'gone', createdAt: '2026-01-01T00:00:00.000Z' }),
      goalRow({ id: 'g-h2', title: 'Second health', primarySphereId: 'sp-h2', createdAt: '2026-03-02T00:00:00.000Z' }),
      goalRow({ id: 'g-h1', title: 'First health', primarySphereId: 'sp-health', createdAt: '2026-02-01T00:00:00.000Z' }),
      goalRow({ id: 'g-old', title: 'Under a hidden sphere', primarySphereId: 'sp-old' }),
      goalRow({ id: 'g-odd', title: '  ', primarySphereId: 'sp-work', difficulty: 'galactic', deadline: 'someday', bonusXp: 25 }),
      goalRow({ id: 'g-done', title: 'Done one', status: 'completed', completedAt: '2026-03-10T10:00:00.000Z' }),
    ]);
    await expect.poll(() => groupNames(page)).toEqual(['Health', 'Work', 'Old', 'No sphere']);
    expect(await cardIds(page)).toEqual(['g-h2', 'g-h1', 'g-odd', 'g-old', 'g-orphan']);
    // The hidden sphere has no chip; both visible health spheres do.
    expect(await page.locator('[aria-pressed]').allTextContents()).toEqual(['All', 'Health', 'Work', ' health ']);
    // A record with odd fields still draws, with fallbacks.
    const odd = page.locator('[data-goal-card="g-odd"]');
    expect(await odd.locator('[data-goal-title]').textContent()).toBe('Untitled goal');
    expect(await odd.textContent()).toContain('no deadline');
    expect(await odd.textContent()).toContain('+25 XPbonus');

    await page.getByRole('button', { name: 'Work', exact: true }).click();
    await expect.poll(() => cardIds(page)).toEqual(['g-odd']);
    await page.getByRole('button', { name: 'All', exact: true }).click();
    await page.locator('[data-goal-card="g-h1"]').click();
    await expect.poll(() => path(page)).toBe('/goals/g-h1');
  });

  it('shows completed goals done, without a chevron and inert; an empty view says so for All too', async () => {
    const { page } = await open('/goals', [...base(), goalRow({ id: 'g-done', title: 'Done one', status: 'completed', completedAt: '2026-03-10T10:00:00.000Z' })]);
    await expect.poll(() => page.getByTestId('goals-none').textContent()).toBe('No active goals in this sphere');
    await tab(page, 'Completed').click();
    const card = page.locator('[data-goal-card="g-done"]');
    await expect.poll(() => card.getAttribute('data-done')).toBe('true');
    expect(await card.evaluate((el) => el.tagName)).toBe('DIV');
    await card.click();
    expect(path(page)).toBe('/goals');

  });

  it('says no completed goals with the filter All', async () => {
    const { page } = await open('/goals', [...base(), goalRow({ id: 'g1', title: 'Live' })]);
    await page.locator('[data-goal-card="g1"]').waitFor();
    await tab(page, 'Completed').click();
    await expect.poll(() => page.getByTestId('goals-none').textContent()).toBe('No completed goals in this sphere');
  });

  it('with no goals at all offers the first one', async () => {
    const { page } = await open('/goals', base());
    await page.getByText('No goals yet').waitFor();
    await page.getByRole('button', { name: 'New goal' }).last().click();
    await expect.poll(() => path(page)).toBe('/goals/new');
  });
});

describe('archive', () => {
  const seed = () => [
    ...base(),
    goalRow({ id: 'g-arch', title: 'Never finished', status: 'archived', updatedAt: '2026-03-09T10:00:00.000Z' }),
    goalRow({ id: 'g-was-done', title: 'Finished once', status: 'archived', bonusXp: 150, completedAt: '2026-03-08T10:00:00.000Z' }),
    goalRow({ id: 'g-done', title: 'Finished', status: 'completed', completedAt: '2026-03-07T10:00:00.000Z' }),
    goalRow({ id: 'g-ab', title: 'Dropped', status: 'abandoned', updatedAt: '2026-03-01T10:00:00.000Z' }),
    planRow({ id: 'p-ab', title: 'Plan of dropped', goalId: 'g-ab', status: 'archived', updatedAt: '2026-03-06T10:00:00.000Z' }),
    planRow({ id: 'p-of-done', title: 'Plan of finished', goalId: 'g-done', status: 'archived', updatedAt: '2026-03-05T10:00:00.000Z' }),
    planRow({ id: 'p-closed', title: 'Closed plan', goalId: 'g-arch', status: 'completed', updatedAt: '2026-03-04T10:00:00.000Z' }),
    planRow({ id: 'p-lost', title: 'Lost plan', goalId: 'nowhere', status: 'archived', updatedAt: '2026-03-03T10:00:00.000Z' }),
  ];
  const restore = (page: Page, id: string) => archiveRow(page, id).getByRole('button', { name: 'Restore' });

  it('restores a goal never completed at once and asks, naming the bonus, for one completed before', async () => {
    const { page } = await open('/archive', seed());
    await archiveRow(page, 'g-arch').waitFor();
    expect(await page.locator('[data-archive-row]').evaluateAll((els) => els.map((e) => e.getAttribute('data-archive-row')))).toEqual(['g-arch', 'g-was-done', 'g-done', 'g-ab']);
    expect(await restore(page, 'g-done').count()).toBe(0);

    await restore(page, 'g-arch').click();
    await expect.poll(() => toast(page).textContent()).toBe('Restored');
    await expect.poll(() => archiveRow(page, 'g-arch').count()).toBe(0);

    await restore(page, 'g-was-done').click();
    const card = page.getByTestId('dialog-card');
    await expect.poll(() => card.textContent()).toContain('its +150 XP bonus and coins are taken back until you complete it again');
    await card.getByRole('button', { name: 'Cancel' }).click();
    await expect.poll(() => card.count()).toBe(0);
    expect(await archiveRow(page, 'g-was-done').count()).toBe(1);
    await restore(page, 'g-was-done').click();
    await page.getByTestId('dialog-card').getByRole('button', { name: 'Restore' }).click();
    await expect.poll(() => archiveRow(page, 'g-was-done').count()).toBe(0);

    await page.locator('a[href="/goals"]').first().click();
    await page.locator('[data-goal-card]').first().waitFor();
    expect(await cardIds(page)).toEqual(expect.arrayContaining(['g-arch', 'g-was-done']));
  });

  it('restores a plan with its abandoned goal, and offers no restore where it cannot run', async () => {
    const { page } = await open('/archive', seed());
    await tab(page, 'Plans').click();
    await archiveRow(page, 'p-ab').waitFor();
    expect(await restore(page, 'p-of-done').count()).toBe(0);
    expect(await restore(page, 'p-closed').count()).toBe(0);
    expect(await restore(page, 'p-lost').count()).toBe(0);
    expect(await archiveRow(page, 'p-lost').textContent()).toContain('No goal');
    await restore(page, 'p-ab').click();
    await expect.poll(() => toast(page).textContent()).toBe('Plan restored, its goal is active again');
    await expect.poll(() => archiveRow(page, 'p-ab').count()).toBe(0);
    await tab(page, 'Goals').click();
    await expect.poll(() => archiveRow(page, 'g-ab').count()).toBe(0);
  });

  it('lists at most 50 completed tasks, newest first, never subtasks', async () => {
    const tasks = Array.from({ length: 52 }, (_, i) => taskRow({ id: `t${i}`, title: `Done ${i}`, status: 'done', completedAt: new Date(Date.UTC(2026, 2, 1, 0, i)).toISOString() }));
    const { page } = await open('/archive', [...base(), ...tasks, taskRow({ id: 'sub', title: 'Sub', status: 'done', parentTaskId: 't0', completedAt: '2026-03-13T00:00:00.000Z' })]);
    await tab(page, 'Tasks').click();
    await archiveRow(page, 't51').waitFor();
    const ids = await page.locator('[data-archive-row]').evaluateAll((els) => els.map((e) => e.getAttribute('data-archive-row')));
    expect(ids).toHaveLength(50);
    expect([ids[0], ids[49], ids.includes('sub')]).toEqual(['t51', 't2', false]);
  });
});

describe('new goal', () => {
  const seed = () => [...base(), sphereRow({ id: 'sp-work', name: 'Work', colorKey: 'career', order: 1 }), sphereRow({ id: 'sp-fun', name: 'Fun', colorKey: 'growth', order: 2 })];
  const sheet = (page: Page) => page.getByTestId('new-goal-sheet');
  const create = (page: Page) => sheet(page).getByRole('button', { name: 'Create goal' });
  const extras = (page: Page) => page.getByRole('group', { name: 'Extra spheres' });

  it('drops blank stage rows, trims names, and continues into the first step', async () => {
    const { page } = await open('/goals', seed());
    await page.getByRole('button', { name: 'New goal' }).first().click();
    await sheet(page).waitFor();
    expect(await create(page).isDisabled()).toBe(true);
    await page.getByLabel('Name', { exact: true }).fill('Climb 3 peaks');
    await page.getByLabel('Stage 1').fill('Base');
    await page.getByLabel('Stage 1').press('Enter');
    // The new last row takes the focus.
    await expect.poll(() => page.evaluate(() => document.activeElement?.getAttribute('aria-label'))).toBe('Stage 2');
    await page.getByRole('button', { name: 'Stage', exact: true }).click();
    await page.getByLabel('Stage 3').fill('  Peak  ');
    await expect.poll(() => page.getByTestId('stage-count').textContent()).toBe('2 stages');
    await create(page).click();
    await expect.poll(() => path(page)).toBe('/tasks/new');
    const id = new URL(page.url()).searchParams.get('firstFor');
    expect(id).toBeTruthy();

    // Back lands on the list below the form, where the goal shows its two stages.
    await page.goBack();
    await expect.poll(() => path(page)).toBe('/goals');
    await expect.poll(() => page.locator(`[data-goal-card="${id}"]`).textContent()).toContain('0 of 2 stages');
    // The longest scenario here; a loaded machine needs more than the default minute.
  }, 150_000);

  it('moves a sphere out of the extras when it becomes primary, never offering the primary', async () => {
    const { page } = await open('/goals/new', seed());
    await extras(page).getByRole('button', { name: 'Work' }).click();
    expect(await extras(page).getByRole('button', { name: 'Work' }).getAttribute('aria-pressed')).toBe('true');
    expect(await extras(page).getByRole('button', { name: 'Health' }).count()).toBe(0);
    await sheet(page).locator('[data-sphere-field] button[aria-expanded]').click();
    await page.getByRole('option', { name: 'Work' }).click();
    expect(await extras(page).getByRole('button').allTextContents()).toEqual(['Health', 'Fun']);
    expect(await extras(page).getByRole('button', { name: 'Health' }).getAttribute('aria-pressed')).toBe('false');
  });

  it('keeps Create off while a date is chosen but not picked', async () => {
    const { page } = await open('/goals/new', seed());
    await page.getByLabel('Name', { exact: true }).fill('Ship it');
    expect(await create(page).isDisabled()).toBe(false);
    await sheet(page).getByRole('button', { name: 'Date', exact: true }).click();
    await page.getByRole('alert').waitFor();
    expect(await create(page).isDisabled()).toBe(true);
  });

  it('closes at once after choices only, and asks once text was typed', async () => {
    const { page } = await open('/goals', seed());
    await page.getByRole('button', { name: 'New goal' }).first().click();
    await sheet(page).getByRole('button', { name: 'Epic' }).click();
    await extras(page).getByRole('button', { name: 'Fun' }).click();
    await sheet(page).getByRole('button', { name: 'Cancel' }).last().click();
    await expect.poll(() => path(page)).toBe('/goals');

    await page.getByRole('button', { name: 'New goal' }).first().click();
    await page.getByLabel('Name', { exact: true }).fill('Half a thought');
    await page.keyboard.press('Escape');
    await page.getByTestId('discard-card').waitFor();
    await page.getByRole('button', { name: 'Keep editing' }).click();
    await expect.poll(() => page.getByTestId('discard-card').count()).toBe(0);
    expect(await page.getByLabel('Name', { exact: true }).inputValue()).toBe('Half a thought');
    await sheet(page).getByRole('button', { name: 'Cancel' }).first().click();
    await page.getByRole('button', { name: 'Discard', exact: true }).click();
    await expect.poll(() => path(page)).toBe('/goals');
  });

  it('with the plan switch off creates no plan and links the first step to the goal', async () => {
    const { page } = await open('/goals/new', seed());
    await page.getByLabel('Name', { exact: true }).fill('Read 12 books');
    await page.getByRole('switch', { name: 'Create a plan right away' }).click();
    expect(await page.getByRole('checkbox', { name: 'A first stage' }).getAttribute('aria-checked')).toBe('false');
    expect(await page.getByRole('checkbox', { name: 'A finish line you will recognise' }).getAttribute('aria-checked')).toBe('true');
    await create(page).click();
    await expect.poll(() => path(page)).toBe('/tasks/new');
  });
});

describe('spheres', () => {
  const note = (page: Page, id: string) => page.locator(`[data-sphere-row="${id}"] [data-sphere-note]`);
  const toggle = (page: Page, id: string) => page.locator(`[data-sphere-row="${id}"]`).getByRole('switch');

  it('keeps the rest sphere and the last visible one shown, and hides and shows the others', async () => {
    const { page } = await open('/spheres', [...base(), sphereRow({ id: 'sp-rest', name: 'Rest', colorKey: 'rest', order: 1 })]);
    await expect.poll(() => note(page, 'sp-health').textContent()).toBe('The last visible sphere cannot be hidden.');
    expect(await note(page, 'sp-rest').textContent()).toBe('Always shown: rest blocks pay their XP to this sphere.');
    expect(await toggle(page, 'sp-health').count()).toBe(0);
    expect(await toggle(page, 'sp-rest').count()).toBe(0);

    // A new sphere starts at the colour fewest spheres use.
    await page.getByRole('button', { name: 'Add sphere' }).click();
    const card = page.getByTestId('dialog-card');
    expect(await card.getByRole('radio', { checked: true }).getAttribute('aria-label')).toBe('Blue');
    await card.getByLabel('Name', { exact: true }).fill(' health ');
    await card.getByRole('radio', { name: 'Green' }).click();
    await card.getByText('A sphere with this name and color already exists.').waitFor();
    expect(await card.getByRole('button', { name: 'Save' }).isDisabled()).toBe(true);
    await card.getByRole('radio', { name: 'Purple' }).click();
    await expect.poll(() => card.getByRole('alert').count()).toBe(0);
    await card.getByLabel('Name', { exact: true }).fill('x'.repeat(60));
    expect(await card.getByLabel('Name', { exact: true }).inputValue()).toHaveLength(40);
    await card.getByLabel('Name', { exact: true }).fill('Friends');
    await card.getByRole('button', { name: 'Save' }).click();

    const row = page.locator('[data-sphere-row]').filter({ hasText: 'Friends' });
    await row.waitFor();
    await expect.poll(() => toggle(page, 'sp-health').count()).toBe(1);
    await toggle(page, 'sp-health').click();
    await expect.poll(() => note(page, 'sp-health').textContent()).toBe('Hidden: not offered for new goals, tasks and habits.');
    expect(await row.getByRole('switch').count()).toBe(0);
    await toggle(page, 'sp-health').click();
    await expect.poll(() => note(page, 'sp-health').count()).toBe(0);
  });

  it('edits the rest sphere without a colour row', async () => {
    const { page } = await open('/spheres', [...base(), sphereRow({ id: 'sp-rest', name: 'Rest', colorKey: 'rest', order: 1 })]);
    await page.locator('[data-sphere-row="sp-rest"]').click();
    const card = page.getByTestId('dialog-card');
    await card.getByText('Edit sphere').waitFor();
    expect(await card.getByRole('radiogroup').count()).toBe(0);
    await card.getByLabel('Description').fill('Evenings off');
    await card.getByRole('button', { name: 'Save' }).click();
    await expect.poll(() => note(page, 'sp-rest').textContent()).toBe('Evenings off\nAlways shown: rest blocks pay their XP to this sphere.');
  });
});

describe('about, guide and licences', () => {
  it('names the product and version, and opens the licences', async () => {
    const { page } = await open('/about', base());
    await page.getByRole('heading', { name: 'About velmarind' }).waitFor();
    expect(await page.getByTestId('about-version').textContent()).toBe('Version 0.1.6');
    // Each maker under the name the build gives, not one made up from the profile link.
    for (const maker of BUILD.makers) expect(await page.getByText(maker.name, { exact: true }).count()).toBe(1);
    await page.getByRole('button', { name: /Licenses/ }).click();
    await expect.poll(() => path(page)).toBe('/licenses');
  });

  it('draws the generated list: fonts by licence alone, packages with their version, one row open at a time', async () => {
    const { page } = await open('/licenses', base());
    const geist = page.locator('[data-license-row="Geist"]');
    await geist.waitFor();
    expect(await geist.textContent()).toContain('OFL-1.1');
    expect(await geist.textContent()).not.toContain(' · ');
    // The flags' colour emoji font, cut down and served with the app, is listed with its licence.
    expect(await page.locator('[data-license-row="Noto Color Emoji"]').textContent()).toContain('OFL-1.1');
    const react = page.locator('[data-license-row="react"]');
    expect(await react.textContent()).toMatch(/\d+\.\d+\.\d+ · MIT/);

    await geist.getByRole('button').click();
    await expect.poll(() => geist.locator('[data-license-body]').textContent()).toContain('SIL OPEN FONT LICENSE');
    await react.getByRole('button').click();
    await expect.poll(() => react.locator('[data-license-body]').count()).toBe(1);
    expect(await geist.locator('[data-license-body]').count()).toBe(0);
    await react.getByRole('button').click();
    await expect.poll(() => react.locator('[data-license-body]').count()).toBe(0);
  });

  it('says so when the list cannot be loaded', async () => {
    const { page } = await h.openApp({ now: NOW, path: '/licenses', seed: base(), before: (p) => p.route('**/licenses.json', (r) => r.abort('failed')) });
    await expect.poll(() => page.getByRole('alert').textContent()).toBe('Could not load the license list.');
    expect(await page.locator('[data-license-row]').count()).toBe(0);
  });

  it('sizes guide table columns by their text within 90 and 250 points', async () => {
    const { page } = await open('/guide', base());
    const difficulty = page.locator('[data-guide-section="difficulty"] [role="columnheader"]');
    await difficulty.first().waitFor();
    expect(await difficulty.first().evaluate((el) => el.getBoundingClientRect().width)).toBe(90);
    // "An endless daily or weekly action with a streak" would ask for 329.
    const long = page.locator('[data-guide-section="repeats"] [role="columnheader"]').nth(1);
    expect(await long.evaluate((el) => el.getBoundingClientRect().width)).toBe(250);
  });
});
