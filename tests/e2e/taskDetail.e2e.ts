/** The task detail: every edit saved at once, the primary action, links, and deleting. */
import { afterAll, beforeAll, describe, expect, it, vi } from 'vitest';
import type { Page } from 'playwright-core';
import { startHarness, type Harness, type SeedStatement } from './harness';
import { blockRow, goalRow, planRow, sphereRow, stageRow, taskRow } from './seedRows';
import { base, NOW, path } from './taskScreens';
import { changesTo, recordStatements } from './taskWrites';

// Each scenario walks a whole user story; on a loaded machine that takes longer than the default.
vi.setConfig({ testTimeout: 150_000 });

let h: Harness;
beforeAll(async () => {
  h = await startHarness();
});
afterAll(async () => {
  await h?.close();
});

const seed = (...extra: SeedStatement[]): SeedStatement[] => [
  ...base(),
  sphereRow({ id: 'sp-career', name: 'Career', colorKey: 'career', order: 1 }),
  goalRow({ id: 'g1', title: 'Marathon' }),
  planRow({ id: 'p1', goalId: 'g1' }),
  stageRow({ id: 's1', planId: 'p1', title: 'Base miles' }),
  ...extra,
];

async function openTask(id: string, rows: SeedStatement[]) {
  const { page } = await h.openApp({ now: NOW, path: `/tasks/${id}`, seed: rows, before: recordStatements });
  await page.getByTestId('task-detail').waitFor();
  return page;
}

const detail = (page: Page) => page.getByTestId('task-detail');
const side = (page: Page) => page.getByTestId('task-side');
const menuRow = (page: Page, name: string) => side(page).getByRole('button', { name, exact: true });
const menuItem = (page: Page, name: string) => page.getByRole('menuitemradio', { name, exact: true });
/** The values each update of the task set, in order. */
const updates = async (page: Page) => (await changesTo(page, 'tasks')).map((s) => ({ sql: s.sql, params: s.params }));
const lastUpdate = async (page: Page) => {
  const all = await updates(page);
  return all[all.length - 1];
};

describe('editing in place', () => {
  it('saves a pasted title as one line, and an emptied title falls back to the stored one', async () => {
    const page = await openTask('t1', seed(taskRow({ id: 't1', title: 'Buy shoes' })));
    const title = detail(page).getByLabel('Title', { exact: true });
    await title.fill('Buy  \n\n running\r\nshoes');
    await expect.poll(() => title.inputValue()).toBe('Buy running shoes');
    expect((await lastUpdate(page))?.params[0]).toBe('Buy running shoes');
    const before = (await updates(page)).length;
    await title.fill('');
    expect(await title.inputValue()).toBe('Buy running shoes');
    expect((await updates(page)).length).toBe(before);
  });

  it('stores the estimate capped and shows the stored number; the XP keeps its value when the difficulty changes', async () => {
    const page = await openTask('t1', seed(taskRow({ id: 't1', title: 'Run', difficulty: 'easy', xp: 17 })));
    const estimate = side(page).getByLabel('Time estimate', { exact: true });
    await estimate.fill('90 min');
    await expect.poll(() => estimate.inputValue()).toBe('90');
    await estimate.fill('2000');
    await expect.poll(() => estimate.inputValue()).toBe('1440');
    await estimate.fill('soon');
    await expect.poll(() => estimate.inputValue()).toBe('');

    await menuRow(page, 'Difficulty').click();
    await menuItem(page, 'Epic').click();
    await expect.poll(() => menuRow(page, 'Difficulty').innerText()).toContain('Epic');
    expect(await side(page).getByLabel('XP', { exact: true }).inputValue()).toBe('17');
    await side(page).getByLabel('XP', { exact: true }).fill('abc');
    await expect.poll(() => side(page).getByLabel('XP', { exact: true }).inputValue()).toBe('0');
  });

  it("shows the goal's sphere muted until one is chosen, and the first option clears it again", async () => {
    const page = await openTask('t1', seed(taskRow({ id: 't1', title: 'Run', stageId: 's1' })));
    expect(await menuRow(page, 'Sphere').innerText()).toContain('From goal: Health');
    await menuRow(page, 'Sphere').click();
    await menuItem(page, 'Career').click();
    await expect.poll(() => menuRow(page, 'Sphere').innerText()).toContain('Career');
    expect((await lastUpdate(page))?.params[0]).toBe('sp-career');
    await menuRow(page, 'Sphere').click();
    await menuItem(page, 'From goal: Health').click();
    await expect.poll(() => menuRow(page, 'Sphere').innerText()).toContain('From goal: Health');
    expect((await lastUpdate(page))?.params[0]).toBeNull();
    // A press outside closes an open menu without choosing.
    await menuRow(page, 'Priority').click();
    await detail(page).getByLabel('Notes', { exact: true }).click();
    await expect.poll(() => page.getByRole('menu').count()).toBe(0);
  });

  it("clearing a recurring task's only date puts a deadline back on the rule's next day", async () => {
    const page = await openTask('t1', seed(taskRow({ id: 't1', title: 'Stretch', kind: 'recurring', recurrenceRule: 'mon,fri', deadline: '2026-03-20T17:00:00.000Z' })));
    expect(await side(page).innerText()).toContain('Repeat');
    const deadline = page.getByTestId('deadline-row');
    expect(await deadline.innerText()).toContain('20 Mar 2026, 18:00');
    await deadline.getByRole('button').first().click();
    await page.getByRole('dialog').getByRole('button', { name: 'Clear', exact: true }).click();
    // Monday 16 March, 23:59 in Berlin.
    await expect.poll(() => deadline.innerText()).toContain('16 Mar 2026, 23:59');
    expect((await lastUpdate(page))?.params.slice(0, 2)).toEqual(['2026-03-16T22:59:00.000Z', null]);
  });
});

describe('structure', () => {
  it('a subtask shows only its parent under Part of and no Add subtask row; the parent counts done subtasks', async () => {
    const rows = seed(
      taskRow({ id: 'p', title: 'Race prep', goalId: 'g1' }),
      taskRow({ id: 'c1', title: 'Shoes', parentTaskId: 'p', goalId: 'g1', status: 'done', completedAt: '2026-03-13T08:00:00.000Z' }),
      taskRow({ id: 'c2', title: 'Socks', parentTaskId: 'p' }),
      taskRow({ id: 'c3', title: 'Gels', parentTaskId: 'p' }),
    );
    const page = await openTask('p', rows);
    expect(await page.getByTestId('subtasks').innerText()).toContain('1 / 3');
    expect(await page.getByTestId('part-of-Goal').innerText()).toContain('Marathon');

    await page.locator('[data-task-row="c1"]').getByText('Shoes').click();
    await expect.poll(() => path(page)).toBe('/tasks/c1');
    await expect.poll(() => page.getByTestId('part-of-Parent task').count()).toBe(1);
    expect(await page.getByTestId('part-of-Goal').count()).toBe(0);
    expect(await page.getByTestId('subtasks').count()).toBe(0);
    // Done: the start row goes, the activity shows the completion.
    expect(await page.getByTestId('start-row').count()).toBe(0);
    expect(await page.getByTestId('activity').innerText()).toContain('Completed');
    await page.getByTestId('part-of-Parent task').click();
    await expect.poll(() => path(page)).toBe('/tasks/p');
  });

  it('hides Start once done while Scheduled stays and opens the schedule day', async () => {
    const page = await openTask('t1', seed(taskRow({ id: 't1', title: 'Long run', scheduledStart: '2026-03-15T07:00:00.000Z', estimatedMinutes: 90 })));
    expect(await page.getByTestId('scheduled-row').innerText()).toContain('15 Mar 08:00-09:30');
    await detail(page).getByRole('button', { name: 'Complete', exact: true }).click();
    await expect.poll(() => page.getByTestId('start-row').count()).toBe(0);
    expect(await page.getByTestId('status-pill').innerText()).toContain('Done');
    await page.getByTestId('scheduled-row').click();
    await expect.poll(() => page.url()).toContain('/schedule?day=2026-03-15');
  });
});

describe('primary action', () => {
  it('checks a streak in once per press and closes it at its target; the status pill reopens it', async () => {
    const page = await openTask('s', seed(taskRow({ id: 's', title: 'Push-ups', kind: 'streak', targetCount: 2, currentCount: 1, checkIns: ['2026-03-13'] })));
    expect(await detail(page).innerText()).toContain('1 / 2');
    await detail(page).getByRole('button', { name: 'Complete', exact: true }).click();
    await expect.poll(() => detail(page).innerText()).toContain('2 / 2');
    await expect.poll(() => page.getByTestId('status-pill').innerText()).toContain('Done');
    await page.getByTestId('status-pill').click();
    await expect.poll(() => page.getByTestId('status-pill').innerText()).toContain('Open');
    expect(await detail(page).getByRole('button', { name: 'Complete', exact: true }).count()).toBe(1);
  });
});

describe('deleting', () => {
  it('asks first, removes the task with its subtasks, frees its blocks and returns to the list', async () => {
    const rows = seed(
      taskRow({ id: 'p', title: 'Race prep' }),
      taskRow({ id: 'c', title: 'Socks', parentTaskId: 'p' }),
      blockRow({ id: 'b1', type: 'task', taskId: 'c', title: 'Socks', start: '2026-03-15T08:00:00.000Z', end: '2026-03-15T09:00:00.000Z' }),
    );
    const page = await openTask('p', rows);
    await side(page).getByRole('button', { name: 'Delete task' }).click();
    const dialog = page.getByTestId('dialog-card');
    expect(await dialog.innerText()).toContain('This cannot be undone');
    await dialog.getByRole('button', { name: 'Cancel' }).click();
    await expect.poll(() => dialog.count()).toBe(0);
    expect(await changesTo(page, 'tasks')).toHaveLength(0);

    await side(page).getByRole('button', { name: 'Delete task' }).click();
    await page.getByTestId('dialog-card').getByRole('button', { name: 'Delete', exact: true }).click();
    await expect.poll(() => path(page)).toBe('/tasks');
    const removed = (await changesTo(page, 'tasks')).flatMap((s) => s.params);
    expect(removed).toEqual(expect.arrayContaining(['p', 'c']));
    await expect.poll(async () => (await changesTo(page, 'blocks')).some((s) => s.params.includes('b1'))).toBe(true);
  });

  it('shows the shared not-found screen for a missing task, with a way back', async () => {
    const { page } = await h.openApp({ now: NOW, path: '/tasks/nope', seed: seed() });
    await page.getByText('Task not found').waitFor();
    await page.getByRole('button', { name: 'Go back' }).click();
    await expect.poll(() => path(page)).toBe('/tasks');
  });
});
