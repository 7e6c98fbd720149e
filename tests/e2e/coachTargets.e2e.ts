import type { Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { startHarness, type Harness } from './harness';
import { rewardRow } from './progressSeed';
import { goalRow, habitRow, taskRow } from './seedRows';
import { base, NOW, END_OF_TODAY } from './taskScreens';

let h: Harness;
beforeAll(async () => {
  h = await startHarness();
});
afterAll(async () => {
  await h?.close();
});

const seed = [
  ...base(),
  taskRow({ id: 't-mine', title: 'Mine', deadline: END_OF_TODAY }),
  taskRow({ id: 't-other', title: 'Other', deadline: END_OF_TODAY }),
  goalRow({ id: 'g-mine', title: 'My goal' }),
  goalRow({ id: 'g-other', title: 'Other goal' }),
  habitRow({ id: 'h-mine', title: 'My habit' }),
  habitRow({ id: 'h-other', title: 'Other habit' }),
  rewardRow({ id: 'r-mine', title: 'My reward', cost: 5 }),
  rewardRow({ id: 'r-other', title: 'Other reward', cost: 5 }),
];

/** A run stopped at `stepId` that captured the "mine" records; it comes back paused. */
function storedRun(stepId: string) {
  return JSON.stringify({
    status: 'running',
    sections: ['today', 'tasks', 'goals', 'habits', 'schedule', 'rewards', 'progress', 'agent', 'finish'],
    stepId,
    ctx: { taskId: 't-mine', goalId: 'g-mine', habitId: 'h-mine', rewardId: 'r-mine' },
    baseline: { tasks: {}, goals: {}, habits: {}, blocks: {}, rewards: {}, stages: {} },
  });
}

async function open(path: string, run: string | null) {
  const { page } = await h.openApp({
    now: NOW,
    path,
    seed,
    before: (p) => p.addInitScript((text) => (text === null ? undefined : localStorage.setItem('velmarind-tour', text)), run),
  });
  return page;
}

const marked = (page: Page, id: string) => page.locator(`[data-coach-target="${id}"]`);

describe('coach targets of record rows', () => {
  it.each([
    ['/today', 'today.task', 'Mine'],
    ['/tasks', 'tasks.row', 'Mine'],
    ['/goals', 'goals.row', 'My goal'],
    ['/habits', 'habits.row', 'My habit'],
    ['/rewards', 'rewards.row', 'My reward'],
  ])('%s marks only the captured record as %s', async (path, target, title) => {
    const page = await open(path, storedRun('tasks.open'));
    await expect.poll(() => marked(page, target).count()).toBe(1);
    expect(await marked(page, target).textContent()).toContain(title);
  });

  it('without a run no record row is a target, while screen targets still are', async () => {
    const page = await open('/habits', null);
    await expect.poll(() => marked(page, 'habits.new').count()).toBe(1);
    expect(await marked(page, 'habits.row').count()).toBe(0);
    expect(await marked(page, 'habits.checkIn').count()).toBe(0);
  });

  it('a stored run naming an unknown step is dropped', async () => {
    const page = await open('/tasks', storedRun('tasks.gone'));
    await expect.poll(() => marked(page, 'tasks.new').count()).toBe(1);
    expect(await marked(page, 'tasks.row').count()).toBe(0);
  });
});
