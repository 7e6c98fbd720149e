import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { startHarness, type Harness } from './harness';
import { goalRow, ledgerRow, planRow, stageRow, taskRow } from './seedRows';
import { base, checked, END_OF_TODAY, moveClock, NEXT_DAY, NOW, path, row, rowIds, section, toast } from './taskScreens';

let h: Harness;
beforeAll(async () => {
  h = await startHarness();
});
afterAll(async () => {
  await h?.close();
});

const open = (seed = base()) => h.openApp({ now: NOW, path: '/tasks', seed });
const pill = (page: Page, name: string) => page.locator('[data-filter-pill]').filter({ hasText: name }).getByRole('button');
const menuItem = (page: Page, name: string) => page.getByRole('menuitemradio', { name, exact: true });
const view = (page: Page, name: string) => page.getByRole('tab', { name, exact: true });
const sectionIds = (page: Page) => page.locator('[data-section]').evaluateAll((els) => els.map((e) => e.getAttribute('data-section')));

describe('sections', () => {
  it('groups open tasks, puts streak tasks under Today and never lists subtasks', async () => {
    const { page } = await open([
      ...base(),
      taskRow({ id: 'past', title: 'Past', deadline: '2026-03-13T10:00:00.000Z' }),
      taskRow({ id: 'hourAgo', title: 'An hour ago', deadline: '2026-03-14T08:30:00.000Z' }),
      taskRow({ id: 'streak', title: 'Streak', kind: 'streak', targetCount: 10 }),
      taskRow({ id: 'later', title: 'Later', deadline: '2026-03-20T10:00:00.000Z' }),
      taskRow({ id: 'nodate', title: 'Someday' }),
      taskRow({ id: 'sub', title: 'A subtask', parentTaskId: 'nodate', deadline: END_OF_TODAY }),
      taskRow({ id: 'subDone', title: 'A done subtask', parentTaskId: 'nodate', status: 'done', completedAt: '2026-03-14T08:00:00.000Z' }),
    ]);
    await expect.poll(() => sectionIds(page)).toEqual(['overdue', 'today', 'upcoming', 'noDate']);
    expect(await rowIds(page, 'overdue')).toEqual(['past']);
    // The undated streak task sorts by its creation, early in March.
    expect(await rowIds(page, 'today')).toEqual(['streak', 'hourAgo']);
    expect(await rowIds(page, 'upcoming')).toEqual(['later']);
    expect(await rowIds(page, 'noDate')).toEqual(['nodate']);
    await view(page, 'Done').click();
    await expect.poll(() => page.getByTestId('tasks-empty').textContent()).toBe('No completed tasksNew task');
  });

  it('keeps a task completed here at the end of its section, once in All, and under Done newest first', async () => {
    const { page } = await open([
      ...base(),
      taskRow({ id: 'a', title: 'First', deadline: '2026-03-14T12:00:00.000Z' }),
      taskRow({ id: 'b', title: 'Second', deadline: '2026-03-14T13:00:00.000Z' }),
      taskRow({ id: 'old', title: 'Done long ago', status: 'done', completedAt: '2026-03-01T10:00:00.000Z' }),
    ]);
    await row(page, 'a').getByRole('checkbox').click();
    await expect.poll(() => toast(page).textContent()).toBe('+10 XPUndo');
    expect(await rowIds(page, 'today')).toEqual(['b', 'a']);
    expect(await checked(page, 'a')).toBe('true');

    await view(page, 'All').click();
    await expect.poll(() => rowIds(page, 'done')).toEqual(['old']);
    expect(await rowIds(page, 'today')).toEqual(['b', 'a']);

    await view(page, 'Done').click();
    await expect.poll(() => rowIds(page, 'done')).toEqual(['a', 'old']);
    expect(await sectionIds(page)).toEqual(['done']);
  });

  it('tells a late reopen keeps its XP', async () => {
    const { page } = await open([
      ...base(),
      taskRow({ id: 'late', title: 'Done yesterday', status: 'done', completedAt: '2026-03-13T08:00:00.000Z' }),
      ledgerRow({ id: 'l1', sourceId: 'late', occurredAt: '2026-03-13T08:00:00.000Z' }),
    ]);
    await view(page, 'Done').click();
    await row(page, 'late').getByRole('checkbox').click();
    await expect.poll(() => toast(page).textContent()).toBe('More than 24h later, XP stays');
  });
});

describe('filters', () => {
  const seed = [
    ...base(),
    goalRow({ id: 'g1', title: 'Marathon' }),
    goalRow({ id: 'g2', title: 'Old goal', status: 'completed' }),
    planRow({ id: 'p1', goalId: 'g1' }),
    stageRow({ id: 's1', planId: 'p1' }),
    stageRow({ id: 's-orphan', planId: 'p-deleted' }),
    taskRow({ id: 'viaStage', title: 'Via stage', stageId: 's1', priority: 'high' }),
    taskRow({ id: 'orphan', title: 'Orphan stage', stageId: 's-orphan', sphereId: 'sp-health' }),
    taskRow({ id: 'plain', title: 'No priority', difficulty: 'hard' }),
  ];

  it('finds a task through a stage of the goal’s plan, and a missing priority as Normal', async () => {
    const { page } = await open(seed);
    await pill(page, 'Goal').click();
    expect(await page.getByRole('menuitemradio').allTextContents()).toEqual(['All goals', 'Marathon']);
    await menuItem(page, 'Marathon').click();
    await expect.poll(() => page.locator('[data-task-row]').evaluateAll((els) => els.map((e) => e.getAttribute('data-task-row')))).toEqual(['viaStage']);
    expect(await pill(page, 'Marathon').count()).toBe(1);

    await pill(page, 'Marathon').click();
    await menuItem(page, 'All goals').click();
    await pill(page, 'Priority').click();
    await menuItem(page, 'Normal').click();
    await expect.poll(() => rowIds(page, 'noDate')).toEqual(['orphan', 'plain']);
  });

  it('with nothing matching offers Reset filters, without filters New task', async () => {
    const { page } = await open(seed);
    await pill(page, 'Difficulty').click();
    await menuItem(page, 'Epic').click();
    const empty = page.getByTestId('tasks-empty');
    await expect.poll(() => empty.textContent()).toBe('No open tasksReset filters');
    await empty.getByRole('button', { name: 'Reset filters' }).click();
    await expect.poll(() => page.locator('[data-task-row]').count()).toBe(3);
    expect(await pill(page, 'Difficulty').count()).toBe(1);
  });

  it('closes a menu on Escape and on a click outside, and one menu at a time', async () => {
    const { page } = await open(seed);
    await pill(page, 'Sphere').click();
    await expect.poll(() => page.getByRole('menu').count()).toBe(1);
    await page.keyboard.press('Escape');
    await expect.poll(() => page.getByRole('menu').count()).toBe(0);
    await pill(page, 'Sphere').click();
    await pill(page, 'Priority').click();
    await expect.poll(() => page.getByRole('menuitemradio').first().textContent()).toBe('Any');
    expect(await page.getByRole('menu').count()).toBe(1);
    await page.getByRole('heading', { name: 'Tasks' }).click();
    await expect.poll(() => page.getByRole('menu').count()).toBe(0);
  });
});

describe('an empty store', () => {
  it('says No tasks yet and opens the new task form', async () => {
    const { page } = await open();
    await expect.poll(() => page.getByText('No tasks yet').count()).toBe(1);
    await page.getByRole('button', { name: 'New task' }).last().click();
    await expect.poll(() => path(page)).toBe('/tasks/new');
    expect(await section(page, 'today').count()).toBe(0);
  });
});

describe('left open overnight', () => {
  it('follows the new day: Today moves to Overdue, Upcoming to Today, and a task checked off there is listed once', async () => {
    const { page } = await open([
      ...base({ qualityPromptEnabled: false }),
      taskRow({ id: 'due', title: 'Water the plants', deadline: END_OF_TODAY }),
      taskRow({ id: 'next', title: 'Call the bank', deadline: '2026-03-16T02:59:00.000Z' }),
    ]);
    expect(await rowIds(page, 'today')).toEqual(['due']);
    expect(await rowIds(page, 'upcoming')).toEqual(['next']);
    await moveClock(page, NEXT_DAY);
    await expect.poll(() => rowIds(page, 'overdue')).toEqual(['due']);
    expect(await row(page, 'due').locator('[data-tone]').textContent()).toBe('Overdue 1 day');
    expect(await rowIds(page, 'today')).toEqual(['next']);

    await row(page, 'next').getByRole('checkbox').click();
    await expect.poll(() => checked(page, 'next')).toBe('true');
    expect(await page.locator('[data-task-row="next"]').count()).toBe(1);
    expect(await rowIds(page, 'today')).toEqual(['next']);
  });
});
