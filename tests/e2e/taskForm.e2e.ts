/** The new-task sheet: what it creates, how its fields follow each other, and how it closes. */
import { afterAll, beforeAll, describe, expect, it, vi } from 'vitest';
import type { Page } from 'playwright-core';
import { startHarness, type Harness, type SeedStatement } from './harness';
import { goalRow, planRow, sphereRow, stageRow, taskRow } from './seedRows';
import { base, NOW, path, row } from './taskScreens';
import { insertedRows, recordStatements } from './taskWrites';

// Each scenario walks a whole user story; on a loaded machine that takes longer than the default.
vi.setConfig({ testTimeout: 150_000 });

let h: Harness;
beforeAll(async () => {
  h = await startHarness();
});
afterAll(async () => {
  await h?.close();
});

const seed = (): SeedStatement[] => [
  ...base(),
  sphereRow({ id: 'sp-career', name: 'Career', colorKey: 'career', order: 1 }),
  goalRow({ id: 'g1', title: 'Marathon' }),
  planRow({ id: 'p1', goalId: 'g1' }),
  stageRow({ id: 's-late', planId: 'p1', title: 'Race week', order: 5 }),
  stageRow({ id: 's-first', planId: 'p1', title: 'Base miles', order: 1, status: 'completed' }),
  goalRow({ id: 'g2', title: 'Write a book', primarySphereId: 'sp-career' }),
];

/** Opens the Tasks screen and the form from its "New task" button, so closing goes back to it. */
async function openForm(extra: SeedStatement[] = []) {
  const { page } = await h.openApp({ now: NOW, path: '/tasks', seed: [...seed(), ...extra], before: recordStatements });
  await page.getByRole('button', { name: 'New task' }).first().click();
  await form(page).waitFor();
  return page;
}

const form = (page: Page) => page.getByTestId('task-form');
const pill = (page: Page, name: string) => form(page).getByRole('button', { name, exact: true });
const title = (page: Page) => form(page).getByLabel('Title', { exact: true });
const xp = (page: Page) => form(page).getByLabel('XP', { exact: true });
const menuItem = (page: Page, name: string) => page.getByRole('menuitemradio', { name, exact: true });
const fieldText = (page: Page, id: 'link-field' | 'sphere-field') => page.getByTestId(id).locator('[data-field-value]').innerText();
const tasks = (page: Page) => insertedRows(page, 'tasks');

describe('creating', () => {
  it('creates one task with every field the user set, then shows it in the list', async () => {
    const page = await openForm();
    await title(page).fill('  Draft the intro  ');
    await pill(page, 'Hard').click();
    expect(await xp(page).inputValue()).toBe('40');
    await xp(page).fill('30');
    await pill(page, 'Epic').click();
    expect(await xp(page).inputValue()).toBe('30');
    await expect.poll(() => form(page).innerText()).toContain('Epic: maybe this is a stage? Break it into tasks');
    await pill(page, 'Tomorrow 12:00').click();
    await form(page).getByRole('button', { name: 'Advanced' }).click();
    await form(page).getByLabel('Time estimate').fill('90 min');
    await pill(page, 'High').click();
    await form(page).getByLabel('Notes').fill('Two paragraphs\nthen stop');
    const create = form(page).getByRole('button', { name: 'Create task' });
    // A double press still saves once.
    await create.dblclick();

    await expect.poll(() => path(page)).toBe('/tasks');
    const rows = await tasks(page);
    expect(rows).toHaveLength(1);
    expect(rows[0]).toMatchObject({
      title: 'Draft the intro',
      kind: 'single',
      difficulty: 'epic',
      xp: 30,
      deadline: '2026-03-15T11:00:00.000Z',
      estimated_minutes: 90,
      priority: 'high',
      notes: 'Two paragraphs\nthen stop',
      stage_id: null,
      goal_id: null,
      parent_task_id: null,
    });
    await expect.poll(() => row(page, rows[0]!.id as string).innerText()).toContain('Draft the intro');
  });

  it('puts an empty title in focus instead of creating, and keeps a streak without a target dimmed', async () => {
    const page = await openForm();
    const create = form(page).getByRole('button', { name: 'Create task' });
    expect(await create.getAttribute('aria-disabled')).toBe('true');
    await create.click({ force: true });
    expect(await title(page).evaluate((el) => el === document.activeElement)).toBe(true);

    await title(page).fill('Run daily');
    await pill(page, 'Streak').click();
    expect(await create.getAttribute('aria-disabled')).toBe('true');
    const target = form(page).getByLabel('Streak target', { exact: true });
    for (const bad of ['0', '-3', 'ten']) {
      await target.fill(bad);
      await create.click({ force: true });
    }
    expect(await tasks(page)).toHaveLength(0);
    await target.fill('20');
    await expect.poll(() => form(page).innerText()).toContain('0 / 20 · +4 XP per check-in, +25 XP on finish');
    expect(await form(page).innerText()).toContain('Partly per check-in plus a finish bonus');
    await pill(page, 'Consecutive').click();
    await create.click();
    await expect.poll(() => tasks(page)).toHaveLength(1);
    expect((await tasks(page))[0]).toMatchObject({ kind: 'streak', target_count: 20, streak_mode: 'consecutive', recurrence_rule: null });
  });
});

describe('repeat rules', () => {
  it.each([
    ['Pick days with none picked repeats daily', [], 'daily', '2026-03-14T22:59:00.000Z'],
    ['Friday then Monday gives Monday first', ['Fri', 'Mon'], 'mon,fri', '2026-03-16T22:59:00.000Z'],
  ])('%s', async (_, days, rule, deadline) => {
    const page = await openForm();
    await title(page).fill('Stretch');
    await pill(page, 'Recurring').click();
    await pill(page, 'Pick days').click();
    for (const d of days) await page.getByTestId('week-days').getByRole('button', { name: d, exact: true }).click();
    await form(page).getByRole('button', { name: 'Create task' }).click();
    await expect.poll(() => tasks(page)).toHaveLength(1);
    // Nothing typed: the store puts the deadline at 23:59 of the rule's first day.
    expect((await tasks(page))[0]).toMatchObject({ kind: 'recurring', recurrence_rule: rule, deadline });
  });

  it('monthly: day 31 warns about short months, Last day is a rule of its own, and the first date follows the deadline', async () => {
    const page = await openForm();
    await title(page).fill('Pay rent');
    await pill(page, 'Recurring').click();
    await pill(page, 'Monthly').click();
    const chip = (name: string) => page.getByTestId('monthly-days').getByRole('button', { name, exact: true });
    expect(await chip('14').getAttribute('aria-pressed')).toBe('true');
    await chip('31').click();
    await expect.poll(() => form(page).innerText()).toContain('In shorter months it falls on the last day');
    expect(await form(page).innerText()).toContain('First on 31 March');
    await chip('Last day').click();
    expect(await form(page).innerText()).not.toContain('In shorter months');
    await pill(page, 'Today +2h').click();
    expect(await form(page).innerText()).toContain('First on 31 March');
    await form(page).getByRole('button', { name: 'Create task' }).click();
    await expect.poll(() => tasks(page)).toHaveLength(1);
    // 12:30 today moved onto the last day of March, same time.
    expect((await tasks(page))[0]).toMatchObject({ recurrence_rule: 'monthly:last', deadline: '2026-03-31T10:30:00.000Z' });
  });
});

describe('link, sphere and step check', () => {
  it('the sphere follows the chosen link until picked by hand, and the step check reads the form', async () => {
    const page = await openForm();
    await title(page).fill('Book the physio');
    const check = form(page).getByText('Is this a real step?').locator('..').locator('..');
    expect(await check.innerText()).toContain('Still vague');

    await page.getByTestId('link-field').getByRole('button').first().click();
    const menu = page.getByRole('menu');
    expect(await menu.innerText()).toBe('No link\nGOALS\nMarathon\nSTAGES\nMarathon · Race week\nGOALS\nWrite a book');
    await menuItem(page, 'Marathon · Race week').click();
    expect(await fieldText(page, 'sphere-field')).toBe('Health');

    await page.getByTestId('sphere-field').getByRole('button').first().click();
    await menuItem(page, 'Career').click();
    await page.getByTestId('link-field').getByRole('button').first().click();
    await menuItem(page, 'Marathon').click();
    expect(await fieldText(page, 'sphere-field')).toBe('Career');

    await pill(page, 'Tomorrow 12:00').click();
    await form(page).getByRole('checkbox', { name: 'Starts with a clear first move' }).click();
    expect(await check.innerText()).toContain('Moves you forward');
    await pill(page, 'Recurring').click();
    expect(await form(page).getByText('Is this a real step?').count()).toBe(0);

    await form(page).getByRole('button', { name: 'Create task' }).click();
    await expect.poll(() => tasks(page)).toHaveLength(1);
    expect((await tasks(page))[0]).toMatchObject({ goal_id: 'g1', stage_id: null, sphere_id: 'sp-career' });
  });

  it('Escape and an outside press close a menu without closing the form', async () => {
    const page = await openForm();
    await page.getByTestId('link-field').getByRole('button').first().click();
    await page.keyboard.press('Escape');
    await expect.poll(() => page.getByRole('menu').count()).toBe(0);
    await page.getByTestId('sphere-field').getByRole('button').first().click();
    await title(page).click();
    await expect.poll(() => page.getByRole('menu').count()).toBe(0);
    expect(await form(page).isVisible()).toBe(true);
  });
});

describe('closing', () => {
  it('closes at once when only choices were made, asks when text was typed, and Continue keeps it', async () => {
    const page = await openForm();
    await pill(page, 'Hard').click();
    await pill(page, 'Streak').click();
    await form(page).getByRole('button', { name: 'Cancel' }).first().click();
    await expect.poll(() => form(page).count()).toBe(0);
    expect(path(page)).toBe('/tasks');

    await page.getByRole('button', { name: 'New task' }).first().click();
    await title(page).fill('Half typed');
    await page.keyboard.press('Escape');
    const dialog = page.getByRole('alertdialog', { name: 'Discard this task?' });
    await dialog.waitFor();
    await dialog.getByRole('button', { name: 'Continue' }).click();
    expect(await title(page).inputValue()).toBe('Half typed');
    // The scrim outside the sheet counts as Cancel.
    await page.getByTestId('task-form-scrim').click({ position: { x: 5, y: 400 } });
    await dialog.getByRole('button', { name: 'Discard task' }).click();
    await expect.poll(() => form(page).count()).toBe(0);
    expect(path(page)).toBe('/tasks');
    expect(await tasks(page)).toHaveLength(0);
  });
});

describe('starts', () => {
  it("a goal's first step starts on its lowest-order stage and closes to the goals without history", async () => {
    const { page } = await h.openApp({ now: NOW, path: '/tasks/new?firstFor=g1&firstFor=g2', seed: seed() });
    await form(page).waitFor();
    expect(await form(page).getByRole('heading', { level: 1 }).innerText()).toBe('The first step');
    expect(await form(page).innerText()).toContain('"Marathon" is set. What one thing moves it today?');
    // The first stage is completed, so the menu does not offer it; the field still shows it.
    expect(await fieldText(page, 'link-field')).toBe('Marathon · Base miles');
    expect(await fieldText(page, 'sphere-field')).toBe('From goal');
    await form(page).getByRole('button', { name: 'Cancel' }).first().click();
    await expect.poll(() => path(page)).toBe('/goals');
  });

  it('a subtask from the task detail keeps the parent link and sphere and comes back to the parent', async () => {
    const extra = [taskRow({ id: 'parent', title: 'Plan the race', stageId: 's-late', sphereId: 'sp-career' })];
    const { page } = await h.openApp({ now: NOW, path: '/tasks/parent', seed: [...seed(), ...extra], before: recordStatements });
    await page.getByRole('button', { name: 'Add subtask' }).click();
    await form(page).waitFor();
    expect(await form(page).getByRole('heading', { level: 1 }).innerText()).toBe('New subtask');
    expect(await fieldText(page, 'link-field')).toBe('Marathon · Race week');
    expect(await fieldText(page, 'sphere-field')).toBe('Career');
    await title(page).fill('Book the hotel');
    await form(page).getByRole('button', { name: 'Create subtask' }).click();
    await expect.poll(() => path(page)).toBe('/tasks/parent');
    expect((await tasks(page))[0]).toMatchObject({ parent_task_id: 'parent', stage_id: 's-late', sphere_id: 'sp-career' });
    await expect.poll(() => page.getByTestId('subtasks').innerText()).toContain('Book the hotel');
  });

  it.each([
    ['stage', '/tasks/new?stage=s-late', 'Marathon · Race week'],
    ['goal', '/tasks/new?goal=g2', 'Write a book'],
    ['closed stage', '/tasks/new?stage=s-first', 'No link'],
  ])('starts linked from a %s parameter', async (_, at, shown) => {
    const { page } = await h.openApp({ now: NOW, path: at, seed: seed() });
    await form(page).waitFor();
    expect(await fieldText(page, 'link-field')).toBe(shown);
    expect(await fieldText(page, 'sphere-field')).toBe('From goal');
  });
});
