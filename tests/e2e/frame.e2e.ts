import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { mkdirSync } from 'node:fs';
import { resolve } from 'node:path';
import type { Page } from 'playwright-core';
import { PALETTES, PALETTE_NAMES } from '../../src/components/tokens/palettes';
import { settingsRow, startHarness, type Harness } from './harness';

let h: Harness;
beforeAll(async () => {
  h = await startHarness();
});
afterAll(async () => {
  await h?.close();
});

const path = (page: Page) => new URL(page.url()).pathname;
/** The crumbs as the user reads them, separators included. */
const crumbs = async (page: Page) => (await page.getByTestId('crumbs').innerText()).replace(/\s+/g, ' ');
const rail = (page: Page) => page.getByTestId('rail');
const titleBar = (page: Page) => page.getByTestId('title-bar');

describe('navigation rail', () => {
  it.each([
    ['Today', '/today', 'Today · velmarind'],
    ['Tasks', '/tasks', 'Tasks · velmarind'],
    ['Schedule', '/schedule', 'Schedule · velmarind'],
    ['Habits', '/habits', 'Habits · velmarind'],
    ['Goals', '/goals', 'Goals · velmarind'],
    ['Rewards', '/rewards', 'Rewards · velmarind'],
    ['Stats', '/stats', 'Stats · velmarind'],
    ['Agent', '/agent', 'Agent · velmarind'],
    ['Archive', '/archive', 'Archive · velmarind'],
    ['Settings', '/settings', 'Settings · velmarind'],
    ['Profile', '/profile', 'Profile · velmarind'],
  ])('%s opens %s with its crumb and window title', async (label, route, title) => {
    const { page } = await h.openApp({ path: label === 'Today' ? '/stats' : '/today' });
    await rail(page).getByRole('link', { name: label, exact: true }).click();
    await expect.poll(() => path(page)).toBe(route);
    // The address changes before the frame redraws; on a busy machine the redraw comes a little later.
    await expect.poll(() => page.getByTestId('crumbs').locator('[aria-current="page"]').textContent()).toBe(label);
    await expect.poll(() => page.title()).toBe(title);
    expect(await rail(page).locator('[aria-current="page"]').getAttribute('aria-label')).toBe(label);
    // Today's heading is its greeting; the schedule's names the period it shows.
    if (label === 'Schedule') return void (await page.getByTestId('schedule-title').waitFor());
    const heading = await page.locator('main h1').first().textContent();
    if (label === 'Today') expect(heading).toMatch(/, friend$/);
    else expect(heading).toBe(label);
  });

  it('marks Settings on its sub-pages and shows nested crumbs', async () => {
    const { page } = await h.openApp({ path: '/licenses' });
    expect(await rail(page).locator('[aria-current="page"]').getAttribute('aria-label')).toBe('Settings');
    expect(await crumbs(page)).toBe('Settings / About velmarind / Licenses');
    await page.getByTestId('crumbs').getByRole('button', { name: 'About velmarind' }).click();
    await expect.poll(() => path(page)).toBe('/about');
    expect(await page.title()).toBe('velmarind');
  });

  it('shows the long form of today beside the Today crumb', async () => {
    const { page } = await h.openApp({ now: '2026-03-14T23:30:00Z' });
    // 00:30 on Sunday the 15th in Berlin, before the day starts at 04:00: still Saturday.
    expect(await crumbs(page)).toBe('Today Saturday, 14 March');
  });

  it('keeps the Today crumb whole in the smallest window at a large interface scale; the date gives way', async () => {
    const { page } = await h.openApp({ now: '2026-03-14T09:30:00Z' });
    await page.setViewportSize({ width: 1100, height: 720 });
    for (let i = 0; i < 8; i++) await page.keyboard.press('Control+Equal');
    await expect.poll(() => page.getByTestId('frame').evaluate((el) => getComputedStyle(el).zoom)).toBe('1.4');
    const clipped = (selector: string) => page.getByTestId('crumbs').locator(selector).evaluate((el) => el.scrollWidth > el.clientWidth);
    expect(await clipped('[aria-current="page"]')).toBe(false);
    expect(await clipped('span:not([aria-current])')).toBe(true);
  });
});

describe('inside the desktop host', () => {
  it('seats the window buttons in the 52-point strip and keeps room for them with the rail collapsed', async () => {
    const { page } = await h.openApp({
      before: (p) =>
        p.addInitScript(() => {
          const calls: unknown[] = [];
          (window as unknown as { calls: unknown[] }).calls = calls;
          (window as unknown as { __KESTRIN_INTERNALS__: unknown }).__KESTRIN_INTERNALS__ = {
            invoke: async (cmd: string, args: unknown) => {
              calls.push([cmd, args]);
              if (cmd === 'seat_traffic_lights') throw new Error('ignored');
              return cmd === 'db_query' ? [] : null;
            },
            listen: () => () => undefined,
          };
        }),
    });
    const calls = await page.evaluate(() => (window as unknown as { calls: [string, unknown][] }).calls);
    expect(calls.filter(([cmd]) => cmd === 'seat_traffic_lights')).toEqual([['seat_traffic_lights', { barHeight: 52 }]]);
    expect(await rail(page).locator('[data-kestrin-drag-region]').count()).toBeGreaterThan(0);
    const padding = () => titleBar(page).evaluate((el) => getComputedStyle(el).paddingLeft);
    expect(await padding()).toBe('8px');
    await titleBar(page).getByRole('button', { name: 'Toggle sidebar' }).click();
    // 84 window points for the buttons minus the 60-point collapsed rail.
    await expect.poll(padding).toBe('24px');
  });
});

/** An open task due at the given time, or with no date. */
function taskRow(id: string, title: string, deadline: string | null) {
  return {
    sql: `INSERT INTO tasks (id, title, kind, difficulty, xp, deadline, status, subtasks, current_count, check_ins, created_at, updated_at, dirty)
      VALUES (?, ?, 'single', 'easy', 15, ?, 'open', '[]', 0, '[]', '2026-03-01T10:00:00.000Z', '2026-03-01T10:00:00.000Z', 0)`,
    params: [id, title, deadline],
  };
}

describe('records in the frame', () => {
  it("counts today's tasks on the Today item and names a task in its crumb", async () => {
    const { page } = await h.openApp({
      now: '2026-03-10T09:00:00Z',
      seed: [taskRow('t1', 'Call the clinic', '2026-03-10T16:00:00.000Z'), taskRow('t2', 'Later', '2026-03-12T16:00:00.000Z'), taskRow('t3', 'Whenever', null)],
      path: '/tasks/t1',
    });
    expect(await rail(page).getByRole('link', { name: 'Today' }).innerText()).toContain('1');
    expect(await crumbs(page)).toBe('Tasks / Call the clinic');
  });

  it.each([
    [null, '/goals'],
    ['stats', '/stats'],
    ['today', '/goals'],
  ])('/progress with the remembered section %s opens %s', async (remembered, target) => {
    const { page } = await h.openApp({
      path: '/progress',
      before: (p) => (remembered ? p.addInitScript((v) => localStorage.setItem('progress-section', v), remembered) : Promise.resolve()),
    });
    await expect.poll(() => path(page)).toBe(target);
  });
});

const STAMP = '2026-03-01T10:00:00.000Z';
const goalRow = (id: string, title: string) => ({
  sql: `INSERT INTO goals (id, title, primary_sphere_id, secondary_sphere_ids, difficulty, bonus_xp, status, progress_mode, created_at, updated_at, dirty)
    VALUES (?, ?, 'none', '[]', 'medium', 50, 'active', 'auto', ?, ?, 0)`,
  params: [id, title, STAMP, STAMP],
});
const planRow = (id: string, goalId: string) => ({
  sql: `INSERT INTO plans (id, title, goal_id, bonus_xp, status, created_at, updated_at, dirty) VALUES (?, 'Plan', ?, 0, 'active', ?, ?, 0)`,
  params: [id, goalId, STAMP, STAMP],
});
const stageRow = (id: string, planId: string, title: string) => ({
  sql: `INSERT INTO stages (id, title, plan_id, sort_order, bonus_xp, status, gating, created_at, updated_at, dirty) VALUES (?, ?, ?, 0, 0, 'active', 'sequential', ?, ?, 0)`,
  params: [id, title, planId, STAMP, STAMP],
});
const goalSeed = [
  goalRow('g1', 'Run a marathon'),
  planRow('p1', 'g1'),
  stageRow('s1', 'p1', 'Base miles'),
  goalRow('g2', 'Learn Spanish'),
  planRow('p2', 'g2'),
  stageRow('s2', 'p2', 'Vocabulary'),
];

describe('goal and stage crumbs', () => {
  it('names the goal and its stage, and the goal crumb leads to the goal', async () => {
    const { page } = await h.openApp({ seed: goalSeed, path: '/goals/g1/stages/s1' });
    await expect.poll(() => crumbs(page)).toBe('Goals / Run a marathon / Base miles');
    await expect.poll(() => page.title()).toBe('Stage · velmarind');
    await page.getByTestId('crumbs').getByRole('button', { name: 'Run a marathon' }).click();
    await expect.poll(() => path(page)).toBe('/goals/g1');
    await expect.poll(() => crumbs(page)).toBe('Goals / Run a marathon');
    expect(await page.title()).toBe('Goal · velmarind');
    await page.getByTestId('crumbs').getByRole('button', { name: 'Goals' }).click();
    await expect.poll(() => path(page)).toBe('/goals');
  });

  it.each([
    ['a stage of another goal', '/goals/g1/stages/s2', 'Goals / Run a marathon / ...'],
    ['a missing stage', '/goals/g2/stages/gone', 'Goals / Learn Spanish / ...'],
  ])('shows "..." for %s', async (_what, route, expected) => {
    const { page } = await h.openApp({ seed: goalSeed, path: route });
    await expect.poll(() => crumbs(page)).toBe(expected);
  });
});

describe('back and forward', () => {
  it('steps through the title strip history', async () => {
    const { page } = await h.openApp();
    const back = titleBar(page).getByRole('button', { name: 'Back' });
    const forward = titleBar(page).getByRole('button', { name: 'Forward' });
    expect(await back.isDisabled()).toBe(true);
    await rail(page).getByRole('link', { name: 'Tasks' }).click();
    await rail(page).getByRole('link', { name: 'Goals' }).click();
    await expect.poll(() => path(page)).toBe('/goals');
    expect(await back.isDisabled()).toBe(false);
    expect(await forward.isDisabled()).toBe(true);
    await back.click();
    await expect.poll(() => path(page)).toBe('/tasks');
    await expect.poll(() => forward.isDisabled()).toBe(false);
    await back.click();
    await expect.poll(() => path(page)).toBe('/today');
    await expect.poll(() => back.isDisabled()).toBe(true);
    await forward.click();
    await expect.poll(() => path(page)).toBe('/tasks');
    // A new push drops what lay ahead.
    await rail(page).getByRole('link', { name: 'Stats' }).click();
    await expect.poll(() => forward.isDisabled()).toBe(true);
  });
});

/** Makes the screen's scroll area tall and scrolls it. */
async function scrollScreen(page: Page, y: number) {
  const area = page.getByTestId('screen').getByTestId('screen-scroll');
  await area.evaluate((el) => {
    const filler = document.createElement('div');
    filler.style.height = '3000px';
    el.appendChild(filler);
  });
  await area.evaluate((el, top) => el.scrollTo({ top }), y);
  await page.waitForTimeout(100);
  return area;
}

describe('overlay routes', () => {
  it('a create form opens above its list, and closing returns with the scroll position kept', async () => {
    const { page } = await h.openApp({ path: '/goals' });
    await scrollScreen(page, 0);
    await titleBar(page).getByRole('button', { name: 'Create' }).click();
    const menu = page.getByTestId('create-menu');
    expect(await menu.locator('[role="menuitem"] > span:last-child').allTextContents()).toEqual(['Goal', 'Task', 'Habit', 'Reward', 'Schedule block', 'Day template']);
    await menu.getByRole('menuitem', { name: 'Task' }).click();
    await expect.poll(() => path(page)).toBe('/tasks/new');
    // The create flow pushed the tasks list first; it lies under the form.
    const form = page.getByRole('dialog');
    expect(await form.getAttribute('aria-modal')).toBe('true');
    expect(await form.locator('h1').textContent()).toBe('New task');
    expect(await page.locator('main h1').textContent()).toBe('Tasks');
    expect(await crumbs(page)).toBe('Tasks / New task');
    await page.keyboard.press('Escape');
    await expect.poll(() => path(page)).toBe('/tasks');
    expect(await page.getByRole('dialog').count()).toBe(0);

    const area = await scrollScreen(page, 700);
    await titleBar(page).getByRole('button', { name: 'Create' }).click();
    await page.getByTestId('create-menu').getByRole('menuitem', { name: 'Task' }).click();
    await expect.poll(() => path(page)).toBe('/tasks/new');
    expect(await area.evaluate((el) => el.scrollTop)).toBe(700);
    await page.getByRole('dialog').getByRole('button', { name: 'Cancel' }).first().click();
    await expect.poll(() => path(page)).toBe('/tasks');
    expect(await area.evaluate((el) => el.scrollTop)).toBe(700);
  });

  it('a form opened first is drawn alone and closes to its list', async () => {
    const { page } = await h.openApp({ path: '/habits/new' });
    expect(await page.getByTestId('screen').count()).toBe(0);
    // Nothing typed: Cancel closes the form without asking.
    await page.getByTestId('habit-form').getByRole('button', { name: 'Cancel', exact: true }).last().click();
    await expect.poll(() => path(page)).toBe('/habits');
  });

  it('a screen mounted again scrolls back to its remembered offset once its content is tall enough', async () => {
    const { page } = await h.openApp({ path: '/tasks' });
    await scrollScreen(page, 650);
    await rail(page).getByRole('link', { name: 'Today' }).click();
    await expect.poll(() => path(page)).toBe('/today');
    await titleBar(page).getByRole('button', { name: 'Back' }).click();
    await expect.poll(() => path(page)).toBe('/tasks');
    const area = page.getByTestId('screen').getByTestId('screen-scroll');
    expect(await area.evaluate((el) => el.scrollTop)).toBe(0);
    // The content arrives late (within a second): the offset is restored then.
    await area.evaluate((el) => {
      const filler = document.createElement('div');
      filler.style.height = '3000px';
      el.appendChild(filler);
    });
    await expect.poll(() => area.evaluate((el) => el.scrollTop)).toBe(650);
  });
});

describe('create menu', () => {
  it('sets the schedule parameter in place, and closes on an outside click', async () => {
    const { page } = await h.openApp({ path: '/schedule' });
    const create = titleBar(page).getByRole('button', { name: 'Create' });
    await create.click();
    await create.click();
    expect(await page.getByTestId('create-menu').count()).toBe(0);
    await create.click();
    await page.getByTestId('create-menu').getByRole('menuitem', { name: 'Schedule block' }).click();
    // The schedule answers the parameter with its new-block dialog, then drops it; no history entry either way.
    await page.getByTestId('block-name').waitFor();
    expect(await titleBar(page).getByRole('button', { name: 'Back' }).isDisabled()).toBe(true);
    await page.keyboard.press('Escape');
    await page.getByTestId('block-name').waitFor({ state: 'detached' });
    expect(new URL(page.url()).search).toBe('');
    await create.click();
    await page.locator('main').click({ position: { x: 200, y: 300 } });
    await expect.poll(() => page.getByTestId('create-menu').count()).toBe(0);
  });
});

describe('sidebar width', () => {
  it('is clamped while dragging and remembered across reloads', async () => {
    const { page } = await h.openApp();
    const handle = page.getByTestId('rail-resize');
    const railWidth = () => rail(page).evaluate((el) => el.getBoundingClientRect().width);
    expect(await railWidth()).toBe(264);
    const box = (await handle.boundingBox())!;
    const y = box.y + box.height / 2;
    await page.mouse.move(box.x + 3, y);
    await page.mouse.down();
    await page.mouse.move(box.x + 40, y);
    expect(await railWidth()).toBe(301);
    await page.mouse.move(box.x + 500, y);
    await page.mouse.up();
    expect(await railWidth()).toBe(320);
    expect(await page.evaluate(() => localStorage.getItem('sidebar-width'))).toBe('320');
    await page.reload();
    await page.waitForSelector('[data-testid="frame"]');
    expect(await railWidth()).toBe(320);

    const again = (await handle.boundingBox())!;
    await page.mouse.move(again.x + 3, y);
    await page.mouse.down();
    await page.mouse.move(again.x - 600, y);
    await page.mouse.up();
    expect(await railWidth()).toBe(180);
  });

  it('collapses to 60 points with the toggle and stays collapsed', async () => {
    const { page } = await h.openApp();
    await titleBar(page).getByRole('button', { name: 'Toggle sidebar' }).click();
    await expect.poll(() => rail(page).evaluate((el) => el.getBoundingClientRect().width)).toBe(60);
    expect(await page.getByTestId('rail-resize').count()).toBe(0);
    await page.reload();
    await page.waitForSelector('[data-testid="frame"]');
    expect(await rail(page).evaluate((el) => el.getBoundingClientRect().width)).toBe(60);
  });
});

describe('palettes', () => {
  const shots = resolve(import.meta.dirname, '../../build/screenshots');
  it.each(PALETTE_NAMES)('the frame draws in %s', async (palette) => {
    mkdirSync(shots, { recursive: true });
    const { page } = await h.openApp({ seed: [settingsRow(palette)], path: '/tasks', colorScheme: palette === 'light' ? 'light' : 'dark' });
    const colours = await page.evaluate(() => ({
      rail: getComputedStyle(document.querySelector('[data-testid="rail"]')!).backgroundColor,
      bar: getComputedStyle(document.querySelector('[data-testid="title-bar"]')!).backgroundColor,
    }));
    const rgb = (hex: string) => `rgb(${[1, 3, 5].map((i) => parseInt(hex.slice(i, i + 2), 16)).join(', ')})`;
    expect(colours).toEqual({ rail: rgb(PALETTES[palette].surface.rail), bar: rgb(PALETTES[palette].surface.canvas) });
    await titleBar(page).getByRole('button', { name: 'Create' }).click();
    await page.waitForTimeout(300);
    await page.screenshot({ path: `${shots}/frame-${palette}.png` });
  });
});
