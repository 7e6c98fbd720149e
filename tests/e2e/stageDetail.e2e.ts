import type { Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { startHarness, type Harness, type SeedStatement } from './harness';
import { goalRow, planRow, stageRow, taskRow } from './seedRows';
import { base, NOW, path, row, toast } from './taskScreens';

let h: Harness;
beforeAll(async () => {
  h = await startHarness();
});
afterAll(async () => {
  await h?.close();
});

const quiet = base({ qualityPromptEnabled: false });
const open = (seed: SeedStatement[], at = '/goals/g1/stages/s2') => h.openApp({ now: NOW, path: at, seed });
const meta = (page: Page) => page.getByTestId('stage-meta');
const closeButton = (page: Page) => page.getByTestId('close-stage');

const plan = [
  goalRow({ id: 'g1', title: 'Run a marathon' }),
  planRow({ id: 'p1', title: 'Spring block', goalId: 'g1' }),
  stageRow({ id: 's1', title: 'Base miles', planId: 'p1', order: 0, status: 'active' }),
];

describe('closing a stage', () => {
  it('closes at 2 of 3 from the tinted button; at 3 of 3 the note shows and the button fills', async () => {
    const tasks = [
      taskRow({ id: 'a', title: 'A', stageId: 's2', status: 'done', completedAt: '2026-03-10T10:00:00.000Z' }),
      taskRow({ id: 'b', title: 'B', stageId: 's2', status: 'done', completedAt: '2026-03-11T10:00:00.000Z' }),
      taskRow({ id: 'c', title: 'C', stageId: 's2' }),
    ];
    const { page } = await open([...quiet, ...plan, stageRow({ id: 's2', title: 'Long runs', planId: 'p1', order: 1, bonusXp: 20 }), ...tasks]);
    expect(await page.getByTestId('stage-header').textContent()).toContain('67%· 2 of 3 tasks');
    expect(await closeButton(page).getAttribute('data-filled')).toBeNull();
    expect(await page.getByTestId('ready-note').count()).toBe(0);

    // The row's own toggle moves the progress at once, without a toast.
    await row(page, 'c').getByRole('checkbox').click();
    await expect.poll(() => page.getByTestId('ready-note').textContent()).toBe('Every task here is done. Close the stage to collect its bonus and open the next one.');
    expect(await closeButton(page).getAttribute('data-filled')).toBe('');
    expect(await toast(page).count()).toBe(0);

    await closeButton(page).click();
    await expect.poll(() => toast(page).textContent()).toBe('Stage closed · +20 XP');
    // Only the stage: no plan or goal question here, even though the plan is not done.
    expect(await page.getByTestId('confirm-dialog').count()).toBe(0);
    expect(await closeButton(page).count()).toBe(0);
    expect(await meta(page).textContent()).toBe('completed+20 XP');
    // A completed stage's rows still toggle.
    await row(page, 'c').getByRole('checkbox').click();
    await expect.poll(() => row(page, 'c').getByRole('checkbox').getAttribute('aria-checked')).toBe('false');
  });

  it('closes while not ready from the tinted button; the last stage of a plan asks nothing further', async () => {
    const { page } = await open([...quiet, goalRow({ id: 'g1' }), planRow({ id: 'p1', goalId: 'g1' }), stageRow({ id: 's2', planId: 'p1', bonusXp: 0 })]);
    await closeButton(page).click();
    await expect.poll(() => toast(page).textContent()).toBe('Stage closed');
    expect(await page.getByTestId('confirm-dialog').count()).toBe(0);
  });
});

describe('what the header says', () => {
  it.each([
    ['sequential after an open stage', 'sequential', 'Not yet'],
    ['parallel after an open stage', 'parallel', null],
  ])('%s', async (_name, gating, expected) => {
    const { page } = await open([...quiet, ...plan, stageRow({ id: 's2', title: 'Taper', planId: 'p1', order: 1, status: 'pending', gating, bonusXp: 0 })]);
    await expect.poll(() => page.getByTestId('stage-header').count()).toBe(1);
    expect(await meta(page).count()).toBe(expected ? 1 : 0);
    if (expected) expect(await meta(page).textContent()).toBe(expected);
  });

  it('an archived goal’s stage without tasks shows the empty state without “Add task” and no side column', async () => {
    const { page } = await open([...quiet, goalRow({ id: 'g1', status: 'archived' }), planRow({ id: 'p1', goalId: 'g1' }), stageRow({ id: 's2', planId: 'p1' })]);
    await expect.poll(() => page.getByText('No tasks in this stage').count()).toBe(1);
    expect(await page.getByRole('button', { name: 'Add task' }).count()).toBe(0);
    expect(await closeButton(page).count()).toBe(0);
  });
});

describe('editing and deleting', () => {
  it('clearing the deadline text and saving removes the deadline; Save is off while the name is blank', async () => {
    const { page } = await open([...quiet, ...plan, stageRow({ id: 's2', title: 'Long runs', planId: 'p1', order: 1, deadline: '2026-03-30T11:00:00.000Z', bonusXp: 0 })]);
    expect(await meta(page).textContent()).toBe('due 30 March');
    await page.getByRole('button', { name: 'Edit stage' }).click();
    const sheet = page.getByTestId('stage-edit-sheet');
    expect(await sheet.getByTestId('date-field-text').textContent()).toBe('30 Mar 2026');
    const name = sheet.getByRole('textbox', { name: 'Name' });
    await name.fill(' ');
    expect(await sheet.getByRole('button', { name: 'Save' }).isDisabled()).toBe(true);
    await name.fill('Longer runs');
    await sheet.getByRole('textbox', { name: 'Description' }).fill('Up to 32 km');
    await sheet.getByRole('button', { name: 'Clear' }).click();
    await sheet.getByRole('button', { name: 'Save' }).click();
    await expect.poll(() => sheet.count()).toBe(0);
    expect(await page.getByRole('heading', { name: 'Longer runs' }).count()).toBe(1);
    expect(await page.getByTestId('stage-header').textContent()).toContain('Up to 32 km');
    expect(await meta(page).count()).toBe(0);
  });

  it('deleting returns to the goal and leaves the tasks without a stage', async () => {
    const { page } = await open([...quiet, ...plan, stageRow({ id: 's2', title: 'Long runs', planId: 'p1', order: 1 }), taskRow({ id: 't', title: 'Run 25 km', stageId: 's2', goalId: 'g1' })]);
    await page.getByRole('button', { name: 'Delete stage' }).click();
    const dialog = page.getByTestId('confirm-dialog');
    expect(await dialog.textContent()).toContain("The stage's tasks stay, but lose their link to it");
    await dialog.getByRole('button', { name: 'Delete', exact: true }).click();
    await expect.poll(() => path(page)).toBe('/goals/g1');
    await expect.poll(() => page.locator('[data-stage]').count()).toBe(1);
    expect(await row(page, 't').count()).toBe(0);
    // The task lives on: its own page still opens.
    await page.goto(new URL('/tasks', page.url()).toString());
    await page.waitForSelector('[data-testid="frame"]');
    await expect.poll(() => row(page, 't').count()).toBe(1);
  });

  it('“Add task” opens the new task form for the stage', async () => {
    const { page } = await open([...quiet, ...plan, stageRow({ id: 's2', planId: 'p1', order: 1 })]);
    await page.getByTestId('stage-detail').getByRole('button', { name: 'Add task' }).first().click();
    await expect.poll(() => page.url()).toContain('/tasks/new?stage=s2');
  });
});

describe('missing stages', () => {
  it.each([
    ['a stage of another goal leads back to the route’s goal', '/goals/g1/stages/other', '/goals/g1'],
    ['an unknown goal leads back to the goals', '/goals/nope/stages/s1', '/goals'],
  ])('%s', async (_name, at, back) => {
    const { page } = await open([...quiet, ...plan, goalRow({ id: 'g2' }), planRow({ id: 'p2', goalId: 'g2' }), stageRow({ id: 'other', planId: 'p2' })], at);
    await expect.poll(() => page.getByText('Stage not found').count()).toBe(1);
    await page.getByRole('button', { name: 'Go back' }).click();
    await expect.poll(() => path(page)).toBe(back);
  });
});
