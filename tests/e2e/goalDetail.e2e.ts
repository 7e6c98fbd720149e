import type { Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { startHarness, type Harness, type SeedStatement } from './harness';
import { goalRow, ledgerRow, planRow, sphereRow, stageRow, taskRow } from './seedRows';
import { base, NOW, path, row, toast } from './taskScreens';

let h: Harness;
beforeAll(async () => {
  h = await startHarness();
});
afterAll(async () => {
  await h?.close();
});

const quiet = (settings: Record<string, unknown> = {}) => base({ qualityPromptEnabled: false, ...settings });
const open = (seed: SeedStatement[], at = '/goals/g1') => h.openApp({ now: NOW, path: at, seed });

const stage = (page: Page, id: string) => page.locator(`[data-stage="${id}"]`);
const dialog = (page: Page) => page.getByTestId('confirm-dialog');
const side = (page: Page) => page.getByTestId('goal-detail');
const banner = (page: Page) => page.getByTestId('goal-banner');
/** Loads another route afresh and waits for the frame. */
const visit = async (page: Page, to: string) => {
  await page.goto(new URL(to, page.url()).toString());
  await page.waitForSelector('[data-testid="frame"]');
};
const menuOf = async (page: Page, id: string, item: string) => {
  await stage(page, id).getByRole('button', { name: 'Actions' }).click();
  await page.getByRole('menuitem', { name: item }).click();
};

describe('closing a plan from its milestones', () => {
  it('a stage’s last task moves its progress; closing it releases the escrow and leads on to the plan and the goal', async () => {
    const { page } = await open([
      ...quiet({ escrow: { enabled: true, payoutPercent: 50 } }),
      goalRow({ id: 'g1', title: 'Run a marathon', bonusXp: 100 }),
      planRow({ id: 'p1', title: 'Spring block', goalId: 'g1' }),
      stageRow({ id: 's1', title: 'Base miles', planId: 'p1', order: 0, status: 'completed' }),
      stageRow({ id: 's2', title: 'Long runs', planId: 'p1', order: 1, status: 'active', bonusXp: 10 }),
      taskRow({ id: 't1', title: 'Run 20 km', stageId: 's2', status: 'done', completedAt: '2026-03-10T10:00:00.000Z' }),
      taskRow({ id: 't2', title: 'Run 25 km', stageId: 's2', createdAt: '2026-03-02T10:00:00.000Z' }),
      ledgerRow({ id: 'l1', goalId: 'g1', xpDelta: 40 }),
      ledgerRow({ id: 'h1', goalId: 'g1', xpDelta: 5, status: 'held', note: 'stage:s2', sourceId: 't1' }),
    ]);
    expect(await page.getByRole('heading', { name: 'Plan · Spring block' }).count()).toBe(1);
    expect(await stage(page, 's2').textContent()).toContain('50%· 1 of 2 tasks');
    expect(await stage(page, 's2').getByTestId('stage-held').textContent()).toBe('Held5 XP');
    // Open tasks first.
    expect(await stage(page, 's2').locator('[data-task-row]').evaluateAll((els) => els.map((e) => e.getAttribute('data-task-row')))).toEqual(['t2', 't1']);

    // The row's own toggle: no toast and no chain here.
    await row(page, 't2').getByRole('checkbox').click();
    await expect.poll(() => stage(page, 's2').textContent()).toContain('100%· 2 of 2 tasks');
    expect(await stage(page, 's2').getByTestId('stage-held').textContent()).toBe('Held10 XP');
    expect(await page.getByTestId('xp-held').textContent()).toBe('XP held10');
    expect(await toast(page).count()).toBe(0);

    await menuOf(page, 's2', 'Close stage');
    await expect.poll(() => toast(page).textContent()).toBe('Stage closed · +10 XP released');
    await expect.poll(() => dialog(page).locator('h3').textContent()).toBe('Plan "Spring block" is complete');
    expect(await dialog(page).textContent()).toContain('Every stage is closed. Close the goal too?');
    expect(await stage(page, 's2').getAttribute('data-status')).toBe('completed');
    expect(await page.getByTestId('xp-held').count()).toBe(0);

    await dialog(page).getByRole('button', { name: 'Close plan and goal' }).click();
    await expect.poll(() => toast(page).textContent()).toBe('Goal completed! +100 XP');
    expect(await banner(page).textContent()).toBe('Goal completed 14 MarchRestore');
    expect(await side(page).getByRole('button', { name: 'Complete goal' }).count()).toBe(0);
    expect(await side(page).getByRole('group', { name: 'Actions' }).textContent()).toBe('Delete goal');
    // Entries on the goal: 40 seeded, 5 paid for the task's half, 10 released, the goal's 100 (stage and plan bonuses are not the goal's).
    expect(await page.getByTestId('xp-earned').textContent()).toBe('XP earned155');
  });

  it('“Later” leaves the plan active with every stage closed', async () => {
    const { page } = await open([
      ...quiet(),
      goalRow({ id: 'g1', title: 'Run a marathon' }),
      planRow({ id: 'p1', title: 'Plan: Run a marathon', goalId: 'g1' }),
      stageRow({ id: 's1', title: 'Only stage', planId: 'p1', bonusXp: 0 }),
    ]);
    expect(await page.getByRole('heading', { name: 'Plan', exact: true }).count()).toBe(1);
    await menuOf(page, 's1', 'Close stage');
    await expect.poll(() => toast(page).textContent()).toBe('Stage closed');
    await dialog(page).getByRole('button', { name: 'Later' }).click();
    await expect.poll(() => dialog(page).count()).toBe(0);
    expect(await side(page).getByRole('button', { name: 'Complete goal' }).getAttribute('data-filled')).toBe('');
    expect(await page.getByRole('button', { name: 'Delete plan' }).count()).toBe(1);
    expect(await banner(page).count()).toBe(0);
  });
});

describe('goal states', () => {
  const twoPlans = [
    ...quiet(),
    goalRow({ id: 'g1', title: 'Learn Spanish', bonusXp: 100 }),
    planRow({ id: 'pa', title: 'Grammar', goalId: 'g1' }),
    planRow({ id: 'pb', title: 'Speaking', goalId: 'g1', createdAt: '2026-03-02T10:00:00.000Z' }),
    stageRow({ id: 'sa', title: 'Verbs', planId: 'pa' }),
    stageRow({ id: 'sb', title: 'Dialogues', planId: 'pb' }),
  ];

  it('completes at any progress, restores after asking, and pays the bonus again on the next completion', async () => {
    const { page } = await open(twoPlans);
    expect(await page.getByTestId('plan-progress').textContent()).toBe('0%· 0 of 1 stages');
    const complete = side(page).getByRole('button', { name: 'Complete goal' });
    expect(await complete.getAttribute('data-filled')).toBeNull();
    await complete.click();
    await expect.poll(() => toast(page).textContent()).toBe('Goal completed! +100 XP');
    await expect.poll(() => banner(page).count()).toBe(1);
    // Closing the goal closes its plans (the last one is shown) but leaves their stages open.
    expect(await stage(page, 'sb').getAttribute('data-status')).toBe('active');

    await banner(page).getByRole('button', { name: 'Restore' }).click();
    expect(await dialog(page).textContent()).toContain('Its +100 XP bonus and coins are taken back until you complete it again');
    await dialog(page).getByRole('button', { name: 'Restore' }).click();
    await expect.poll(() => toast(page).textContent()).toBe('Goal restored');
    expect(await banner(page).count()).toBe(0);
    // Both plans are open again: the first is shown, with its menu back.
    expect(await page.getByRole('heading', { name: 'Plan · Grammar' }).count()).toBe(1);
    expect(await stage(page, 'sa').getByRole('button', { name: 'Actions' }).count()).toBe(1);

    await side(page).getByRole('button', { name: 'Complete goal' }).click();
    await expect.poll(() => toast(page).textContent()).toBe('Goal completed! +100 XP');
  });

  it('archives and abandons after asking; “Back to active” asks nothing', async () => {
    const { page } = await open(twoPlans);
    await side(page).getByRole('button', { name: 'Archive' }).click();
    expect(await dialog(page).textContent()).toContain('The goal leaves the active list, you can bring it back in one click');
    await page.keyboard.press('Escape');
    await expect.poll(() => dialog(page).count()).toBe(0);
    expect(await banner(page).count()).toBe(0);

    await side(page).getByRole('button', { name: 'Archive' }).click();
    await dialog(page).getByRole('button', { name: 'Archive' }).click();
    await expect.poll(() => toast(page).textContent()).toBe('Goal archived');
    expect(await banner(page).textContent()).toBe('Goal archivedBack to active');
    // Not active: no stage menus, no footer, no edit coach target.
    expect(await page.getByRole('button', { name: 'Actions' }).count()).toBe(0);
    expect(await page.getByRole('button', { name: 'Delete plan' }).count()).toBe(0);
    expect(await page.locator('[data-coach-target="goal.edit"]').count()).toBe(0);

    await banner(page).getByRole('button', { name: 'Back to active' }).click();
    await expect.poll(() => toast(page).textContent()).toBe('Goal is active again');
    expect(await dialog(page).count()).toBe(0);

    await side(page).getByRole('button', { name: 'Abandon' }).click();
    expect(await dialog(page).textContent()).toContain('XP already earned stays with you, nothing gets taken back');
    await dialog(page).getByRole('button', { name: 'Abandon' }).click();
    await expect.poll(() => banner(page).textContent()).toBe('Goal abandonedBack to active');
  });

  it('shows the deadline card by the days left', async () => {
    const { page } = await open([
      ...quiet(),
      goalRow({ id: 'g1', title: 'Today', createdAt: '2026-03-14T08:00:00.000Z', deadline: '2026-03-14T11:00:00.000Z' }),
      goalRow({ id: 'g2', title: 'Yesterday', createdAt: '2026-03-13T08:00:00.000Z', deadline: '2026-03-13T11:00:00.000Z' }),
    ]);
    const card = page.getByTestId('deadline-card');
    expect(await card.getByTestId('days-left').textContent()).toBe('remaining0days');
    expect(await card.getByRole('progressbar').getAttribute('aria-valuenow')).toBe('100');

    await visit(page, '/goals/g2');
    await expect.poll(() => card.getByTestId('days-left').textContent()).toBe('overdue1day');
    expect(await card.getByTestId('days-left').getAttribute('data-tone')).toBe('danger');
  });
});

describe('deleting', () => {
  it('lists plans and stages, offers to delete the tasks, and leaves for the goals list', async () => {
    const { page } = await open([
      ...quiet(),
      goalRow({ id: 'g1', title: 'Big goal' }),
      planRow({ id: 'pa', goalId: 'g1' }),
      planRow({ id: 'pb', goalId: 'g1', status: 'archived' }),
      ...['1', '2', '3', '4'].map((n) => stageRow({ id: `sa${n}`, planId: 'pa', order: Number(n) })),
      stageRow({ id: 'sb1', planId: 'pb' }),
      taskRow({ id: 'k1', title: 'In a stage', stageId: 'sa1' }),
      taskRow({ id: 'k2', title: 'In the archived plan', stageId: 'sb1' }),
      taskRow({ id: 'k3', title: 'On the goal', goalId: 'g1' }),
      taskRow({ id: 'keep', title: 'Elsewhere', deadline: '2026-03-14T18:00:00.000Z' }),
    ]);
    await side(page).getByRole('button', { name: 'Delete goal' }).click();
    expect(await dialog(page).textContent()).toContain('This removes the goal, 2 plans, 5 stages. It cannot be undone.');
    expect(await dialog(page).getByRole('button', { name: 'Keep the tasks' }).getAttribute('aria-pressed')).toBe('true');
    await dialog(page).getByRole('button', { name: 'Also delete its 3 tasks' }).click();
    await dialog(page).getByRole('button', { name: 'Delete', exact: true }).click();
    await expect.poll(() => path(page)).toBe('/goals');

    await visit(page, '/tasks');
    await expect.poll(() => page.locator('[data-task-row="keep"]').count()).toBe(1);
    expect(await page.locator('[data-task-row="k1"], [data-task-row="k2"], [data-task-row="k3"]').count()).toBe(0);
  });

  it('deletes a plan without tasks without the choice, and a stage with its own texts', async () => {
    const { page } = await open([
      ...quiet(),
      goalRow({ id: 'g1', title: 'Goal' }),
      planRow({ id: 'p1', goalId: 'g1', title: 'Base building' }),
      stageRow({ id: 's1', title: 'Taper', planId: 'p1' }),
      stageRow({ id: 's2', title: 'Race', planId: 'p1', order: 1 }),
      taskRow({ id: 'k1', title: 'Rest week', stageId: 's1' }),
    ]);
    await menuOf(page, 's1', 'Delete stage');
    expect(await dialog(page).locator('h3').textContent()).toBe('Delete stage "Taper"?');
    expect(await dialog(page).textContent()).toContain('Its tasks will stay, they will just be unlinked from the stage');
    await dialog(page).getByRole('button', { name: 'Delete', exact: true }).click();
    await expect.poll(() => toast(page).textContent()).toBe('Stage deleted · tasks unlinked');
    expect(await stage(page, 's1').count()).toBe(0);

    await page.getByRole('button', { name: 'Delete plan' }).click();
    expect(await dialog(page).textContent()).toContain('This removes the plan, 1 stage. It cannot be undone.');
    expect(await dialog(page).getByRole('button', { name: 'Keep the tasks' }).count()).toBe(0);
    await dialog(page).getByRole('button', { name: 'Delete', exact: true }).click();
    await expect.poll(() => toast(page).textContent()).toBe('Plan deleted');
    await expect.poll(() => page.getByText('No plan yet').count()).toBe(1);
  });
});

describe('milestones', () => {
  const seed = [
    ...quiet(),
    goalRow({ id: 'g1', title: 'Goal' }),
    planRow({ id: 'p1', goalId: 'g1', title: 'Plan: Goal' }),
    stageRow({ id: 's1', title: 'First', planId: 'p1', status: 'active', bonusXp: 10 }),
    stageRow({ id: 's2', title: 'Second', planId: 'p1', order: 1, status: 'pending', gating: 'sequential', bonusXp: 0 }),
    stageRow({ id: 's3', title: 'Third', planId: 'p1', order: 2, status: 'pending', gating: 'parallel', bonusXp: 0 }),
  ];

  it('marks a locked stage, opens it, closes its menu on Escape or a click outside, and still closes it', async () => {
    const { page } = await open(seed);
    expect(await stage(page, 's2').textContent()).toContain('Too early');
    expect(await stage(page, 's3').textContent()).not.toContain('Too early');

    await stage(page, 's2').getByRole('button', { name: 'Actions' }).click();
    await expect.poll(() => page.getByRole('menu').count()).toBe(1);
    await page.keyboard.press('Escape');
    await expect.poll(() => page.getByRole('menu').count()).toBe(0);
    await stage(page, 's3').getByRole('button', { name: 'Actions' }).click();
    await stage(page, 's1').getByRole('button', { name: 'Actions' }).click();
    // One menu at a time.
    await expect.poll(() => page.getByRole('menu').count()).toBe(1);
    await page.getByTestId('goal-header').click();
    await expect.poll(() => page.getByRole('menu').count()).toBe(0);

    await menuOf(page, 's1', 'Close stage');
    await expect.poll(() => toast(page).textContent()).toBe('Stage closed · +10 XP');
    // The next pending stage opened, so the sequential one is no longer early.
    await expect.poll(() => stage(page, 's2').textContent()).not.toContain('Too early');
    await menuOf(page, 's2', 'Add task');
    await expect.poll(() => page.url()).toContain('/tasks/new?stage=s2');
  });

  it('opens the stage screen from its row', async () => {
    const { page } = await open(seed);
    await stage(page, 's2').getByTestId('stage-open').click();
    await expect.poll(() => path(page)).toBe('/goals/g1/stages/s2');
  });

  it('adds a stage from the sheet, which empties on closing', async () => {
    const { page } = await open(seed);
    await page.getByRole('button', { name: 'Stage', exact: true }).click();
    const sheet = page.getByTestId('new-stage-sheet');
    const add = sheet.getByRole('button', { name: 'Add' });
    expect(await add.isDisabled()).toBe(true);
    const name = sheet.getByRole('textbox', { name: 'Name' });
    expect(await name.evaluate((el) => el === document.activeElement)).toBe(true);
    await name.fill('Race week');
    await sheet.getByRole('textbox', { name: 'Bonus XP' }).fill('15 xp');
    await name.press('Enter');
    await expect.poll(() => sheet.count()).toBe(0);
    const added = page.locator('[data-stage]').last();
    expect(await added.textContent()).toContain('Race week');
    expect(await added.textContent()).toContain('+15 XP');

    await page.getByRole('button', { name: 'Stage', exact: true }).click();
    expect(await sheet.getByRole('textbox', { name: 'Name' }).inputValue()).toBe('');
    await sheet.getByRole('textbox', { name: 'Name' }).fill('Typed then dropped');
    await sheet.getByRole('button', { name: 'Cancel' }).click();
    await page.getByRole('button', { name: 'Stage', exact: true }).click();
    expect(await sheet.getByRole('textbox', { name: 'Name' }).inputValue()).toBe('');
  });
});

describe('a goal without a plan', () => {
  it('invites a plan whose sheet keeps typed text after Cancel, creates it with the default title, and lists the goal’s tasks', async () => {
    const { page } = await open([
      ...quiet(),
      goalRow({ id: 'g1', title: 'Write a novel' }),
      taskRow({ id: 'own', title: 'Outline chapters', goalId: 'g1' }),
    ]);
    expect(await page.getByTestId('goal-tasks').textContent()).toContain('Outline chapters');
    await page.getByRole('button', { name: 'Create plan' }).click();
    const sheet = page.getByTestId('new-plan-sheet');
    expect(await sheet.getByRole('textbox', { name: 'Name' }).getAttribute('placeholder')).toBe('Plan: Write a novel');
    const first = sheet.getByRole('textbox', { name: 'Stage 1' });
    await first.fill('Draft');
    await first.press('Enter');
    const second = sheet.getByRole('textbox', { name: 'Stage 2' });
    await expect.poll(() => second.evaluate((el) => el === document.activeElement)).toBe(true);
    await second.fill('Edit');
    await sheet.getByRole('button', { name: 'Cancel' }).click();
    await expect.poll(() => sheet.count()).toBe(0);

    await page.getByRole('button', { name: 'Create plan' }).click();
    expect(await sheet.getByRole('textbox', { name: 'Stage 2' }).inputValue()).toBe('Edit');
    await sheet.getByRole('button', { name: 'Create plan' }).click();
    await expect.poll(() => toast(page).textContent()).toBe('Plan created');
    expect(await page.getByRole('heading', { name: 'Plan', exact: true }).count()).toBe(1);
    expect(await page.locator('[data-stage]').allTextContents()).toEqual([expect.stringContaining('Draft'), expect.stringContaining('Edit')]);
  });

  it('goes to the new task form linked to the goal; a goal that is not active shows only its tasks', async () => {
    const { page } = await open([
      ...quiet(),
      goalRow({ id: 'g1', title: 'Active' }),
      goalRow({ id: 'g2', title: 'Parked', status: 'archived' }),
      taskRow({ id: 'own', title: 'Still listed', goalId: 'g2' }),
    ]);
    await page.getByRole('button', { name: 'Task', exact: true }).click();
    await expect.poll(() => page.url()).toContain('/tasks/new?goal=g1');

    await visit(page, '/goals/g2');
    await expect.poll(() => page.getByTestId('goal-tasks').textContent()).toContain('Still listed');
    expect(await page.getByText('No plan yet').count()).toBe(0);
    expect(await page.getByRole('button', { name: 'Task', exact: true }).count()).toBe(0);
  });
});

describe('editing', () => {
  it('saves the changed fields, clears the deadline, and keeps Save off while the name is blank', async () => {
    const { page } = await open([
      ...quiet(),
      sphereRow({ id: 'sp-work', name: 'Career', colorKey: 'career', order: 1 }),
      goalRow({ id: 'g1', title: 'Old name', deadline: '2026-04-20T10:00:00.000Z', bonusXp: 100 }),
    ]);
    await page.getByRole('button', { name: 'Edit goal' }).click();
    const sheet = page.getByTestId('goal-edit-sheet');
    const name = sheet.getByRole('textbox', { name: 'Name' });
    await name.fill('  ');
    expect(await sheet.getByRole('button', { name: 'Save' }).isDisabled()).toBe(true);
    await name.fill('New name');
    await sheet.getByRole('button', { name: 'Sphere' }).click();
    await sheet.getByRole('option', { name: 'Career' }).click();
    // The new primary sphere leaves the extra spheres: only Health is offered there now.
    expect(await sheet.getByRole('button', { name: 'Health' }).count()).toBe(1);
    await sheet.getByRole('button', { name: 'Health' }).click();
    await sheet.getByRole('radio', { name: 'Hard' }).click();
    await sheet.getByRole('button', { name: 'No deadline' }).click();
    await sheet.getByRole('textbox', { name: 'Bonus XP' }).fill('250');
    await sheet.getByRole('button', { name: 'Save' }).click();
    await expect.poll(() => sheet.count()).toBe(0);

    const header = page.getByTestId('goal-header');
    expect(await header.getByRole('heading').textContent()).toBe('New name');
    expect(await header.textContent()).toContain('Hard');
    expect(await header.textContent()).toContain('+250 XPbonus');
    expect(await page.getByTestId('deadline-card').count()).toBe(0);
    expect(await page.getByTestId('goal-spheres').textContent()).toBe('SpheresCareerHealth');

    // Cancel drops what was typed.
    await page.getByRole('button', { name: 'Edit goal' }).click();
    await name.fill('Thrown away');
    await sheet.getByRole('button', { name: 'Cancel' }).click();
    await page.getByRole('button', { name: 'Edit goal' }).click();
    expect(await name.inputValue()).toBe('New name');
  });

  it('shows no extra spheres with one sphere offered', async () => {
    const { page } = await open([...quiet(), goalRow({ id: 'g1' })]);
    await page.getByRole('button', { name: 'Edit goal' }).click();
    await expect.poll(() => page.getByTestId('goal-edit-sheet').count()).toBe(1);
    expect(await page.getByTestId('goal-edit-sheet').getByText('Extra spheres').count()).toBe(0);
  });
});

describe('missing and odd records', () => {
  it('shows not-found for an unknown goal, with the way back to the goals', async () => {
    const { page } = await open(quiet(), '/goals/nope');
    await expect.poll(() => page.getByText('Goal not found').count()).toBe(1);
    await page.getByRole('button', { name: 'Go back' }).click();
    await expect.poll(() => path(page)).toBe('/goals');
  });

  it('draws a goal with odd imported fields with fallbacks', async () => {
    const { page } = await open([
      ...quiet(),
      goalRow({ id: 'g1', title: 'Odd', primarySphereId: 'gone', difficulty: 'legendary', deadline: 'soon', bonusXp: 0, status: 'paused' }),
      planRow({ id: 'p1', goalId: 'g1', title: 'Plan: Odd' }),
      stageRow({ id: 's1', title: '', planId: 'p1', deadline: 'never' }),
      taskRow({ id: 't1', title: '', stageId: 's1', difficulty: 'weird' }),
    ]);
    await expect.poll(() => page.getByTestId('goal-header').count()).toBe(1);
    expect(await page.getByTestId('screen-fault').count()).toBe(0);
    expect(await page.getByTestId('deadline-card').count()).toBe(0);
    expect(await stage(page, 's1').textContent()).toContain('Stage');
    expect(await row(page, 't1').textContent()).toContain('Untitled task');
  });
});
