/**
 * The guided tour in the browser build: the bubble follows real actions on
 * the today screen, leaving the run's path pauses it, the highlight frames
 * its target at an interface scale, and the start dialog's choice.
 */
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { startHarness, type Harness } from './harness';
import { profileRow, settingsRow, sphereRow } from './seedRows';
import { NOW, path, row, section } from './taskScreens';

let h: Harness;
beforeAll(async () => {
  h = await startHarness();
});
afterAll(async () => {
  await h?.close();
});

const SECTIONS = ['today', 'tasks', 'goals', 'habits', 'schedule', 'rewards', 'progress', 'agent', 'finish'];
const EMPTY = { tasks: {}, goals: {}, habits: {}, blocks: {}, rewards: {}, stages: {} };

/** A run stored as the tour keeps it; it comes back paused, waiting for "Continue tour". */
function storedRun(page: Page, stepId: string) {
  const run = { status: 'running', sections: SECTIONS, stepId, ctx: {}, baseline: EMPTY };
  return page.addInitScript((text) => {
    localStorage.setItem('velmarind-onboarding-seen', '1');
    if (!sessionStorage.getItem('tour-seeded')) {
      localStorage.setItem('velmarind-tour', text);
      sessionStorage.setItem('tour-seeded', '1');
    }
  }, JSON.stringify(run));
}

const open = (stepId: string, at = '/today') =>
  h.openApp({
    now: NOW,
    path: at,
    seed: [settingsRow({ qualityPromptEnabled: false }), profileRow(''), sphereRow({ id: 'sp-health' })],
    before: (page) => storedRun(page, stepId),
  });

const storedStep = async (page: Page) => {
  const run = JSON.parse((await page.evaluate(() => localStorage.getItem('velmarind-tour'))) ?? 'null') as { stepId: string; ctx: object } | null;
  return run && { stepId: run.stepId, ctx: run.ctx };
};
const bubble = (page: Page) => page.getByTestId('coach-bubble');
const bubbleTitle = (page: Page) => bubble(page).locator('div').nth(1).textContent();
const pill = (page: Page) => page.getByTestId('tour-resume-pill');
const box = (page: Page, selector: string) =>
  page.locator(selector).first().evaluate((el) => {
    const r = el.getBoundingClientRect();
    return { x: r.x, y: r.y, width: r.width, height: r.height };
  });

describe('the tour on the today screen', () => {
  it('follows a task from adding to ticking, then shows the quests with Next', async () => {
    const { page } = await open('today.add');
    // A stored run comes back paused.
    await pill(page).getByText('Continue tour').click();
    await expect.poll(() => bubbleTitle(page)).toBe('Add your first task');
    expect(await bubble(page).textContent()).toContain('Today · 1/3');
    // A "do" step has no primary button.
    expect(await page.getByTestId('coach-next').count()).toBe(0);

    const field = page.getByRole('textbox', { name: 'New task' });
    await field.fill('Water the plants');
    await field.press('Enter');
    // The new task became the run's task, and the step moved on to ticking it.
    await expect.poll(async () => storedStep(page)).toMatchObject({ stepId: 'today.tick', ctx: { taskId: expect.any(String) } });

    const added = section(page, 'today').locator('[data-task-row]').filter({ hasText: 'Water the plants' });
    await added.getByRole('checkbox').click();
    await expect.poll(() => bubbleTitle(page)).toBe('Quests reset every day');
    expect(await bubble(page).textContent()).toContain('Today · 3/3');

    await page.getByTestId('coach-next').click();
    // The next section's screen, reached by the navigation wait.
    await expect.poll(() => path(page)).toBe('/tasks');
    await expect.poll(() => bubbleTitle(page)).toBe('Create a task');
  });

  it('pauses when the user leaves the path and comes back on "Continue tour"', async () => {
    const { page } = await open('today.quests');
    await pill(page).getByText('Continue tour').click();
    await expect.poll(() => bubbleTitle(page)).toBe('Quests reset every day');

    // A step that only explains lets nothing but the bubble be pressed: the card and the sidebar are covered.
    const covering = (selector: string) =>
      page.locator(selector).first().evaluate((el) => {
        const r = el.getBoundingClientRect();
        return document.elementFromPoint(r.x + r.width / 2, r.y + r.height / 2)?.getAttribute('data-coach-pane') ?? null;
      });
    expect(await covering('[data-coach-target="today.quests"]')).toBe('hole');
    expect(await covering('[data-testid="rail"] a[href="/habits"]')).not.toBeNull();

    // The keyboard still goes anywhere.
    await page.keyboard.press('g');
    await page.keyboard.press('h');
    await expect.poll(() => path(page)).toBe('/habits');
    await expect.poll(() => pill(page).count()).toBe(1);
    expect(await bubble(page).count()).toBe(0);

    await pill(page).getByText('Continue tour').click();
    expect(await pill(page).count()).toBe(0);
    await expect.poll(() => path(page)).toBe('/today');
    await expect.poll(() => bubbleTitle(page)).toBe('Quests reset every day');
  });

  it('ends from the pill', async () => {
    const { page } = await open('today.quests');
    await pill(page).getByRole('button', { name: 'End tour' }).click();
    expect(await pill(page).count()).toBe(0);
    expect(await page.evaluate(() => localStorage.getItem('velmarind-tour'))).toBe('null');
  });
});

describe('the highlight', () => {
  it('frames its target at interface scale 1.2', async () => {
    const { page } = await open('today.quests');
    for (let i = 0; i < 4; i++) await page.keyboard.press('Control+Equal');
    await expect.poll(() => page.getByTestId('frame').evaluate((el) => getComputedStyle(el).zoom)).toBe('1.2');
    await pill(page).getByText('Continue tour').click();
    await expect.poll(() => bubbleTitle(page)).toBe('Quests reset every day');
    // Let the ring's spring settle.
    await page.waitForTimeout(800);
    const ring = await box(page, '[data-testid="coach-ring"]');
    const target = await box(page, '[data-coach-target="today.quests"]');
    // The hole is the target grown by 6 points a side, in window pixels 6 × 1.2.
    expect(ring.x).toBeCloseTo(target.x - 7.2, 0);
    expect(ring.y).toBeCloseTo(target.y - 7.2, 0);
    expect(ring.width).toBeCloseTo(target.width + 14.4, 0);
    expect(ring.height).toBeCloseTo(target.height + 14.4, 0);
  });
});

describe('the tour-start dialog', () => {
  /** A first start: the welcome wizard, closed at once, hands over to the dialog. */
  async function dialogAfterWelcome(at: string) {
    const { page } = await h.openApp({ now: NOW, path: at, waitForReady: false, firstStart: true });
    await page.getByRole('button', { name: /English/ }).first().click();
    await page.getByTestId('welcome-close').click();
    await page.getByTestId('dialog-card').waitFor();
    return page;
  }
  const switches = (page: Page) => page.getByTestId('dialog-card').getByRole('switch');

  it('opens with every section on; with none on, Start is dimmed and does nothing', async () => {
    const page = await dialogAfterWelcome('/today');
    expect(await page.getByTestId('dialog-card').getByText('A quick tour').count()).toBe(1);
    expect(await switches(page).evaluateAll((els) => els.map((el) => [el.getAttribute('aria-label'), el.getAttribute('aria-checked')]))).toEqual(
      ['Today', 'Tasks', 'Goals', 'Habits', 'Schedule', 'Rewards', 'Progress', 'Agent'].map((name) => [name, 'true']),
    );
    for (const row of await switches(page).all()) await row.click();
    expect(await switches(page).evaluateAll((els) => els.every((el) => el.getAttribute('aria-checked') === 'false'))).toBe(true);
    const start = page.getByTestId('tour-start');
    expect(await start.isDisabled()).toBe(true);
    await expect.poll(() => start.evaluate((el) => getComputedStyle(el).opacity)).toBe('0.4');
    await start.click({ force: true });
    expect(await page.getByTestId('dialog-card').count()).toBe(1);
    expect(await page.evaluate(() => localStorage.getItem('velmarind-tour') ?? 'null')).toBe('null');
  });

  it('starts the chosen sections from the settings screen and takes the user to their first screen after 450 ms', async () => {
    const page = await dialogAfterWelcome('/settings');
    // Only Habits stays on.
    for (const row of await switches(page).all()) if ((await row.getAttribute('aria-label')) !== 'Habits') await row.click();
    // Timed in the page: how long after the press the path changes.
    await page.evaluate(() => {
      const w = window as unknown as { pressedAt?: number; movedAt?: number };
      document.querySelector('[data-testid="tour-start"]')!.addEventListener('click', () => (w.pressedAt = performance.now()), { capture: true });
      const timer = setInterval(() => {
        if (location.pathname === '/settings') return;
        w.movedAt = performance.now();
        clearInterval(timer);
      }, 5);
    });
    await page.getByTestId('tour-start').click();
    await expect.poll(() => page.getByTestId('dialog-card').count()).toBe(0);
    const stored = JSON.parse((await page.evaluate(() => localStorage.getItem('velmarind-tour')))!);
    expect(stored).toMatchObject({ status: 'running', sections: ['habits', 'finish'], stepId: 'habits.new' });
    await expect.poll(() => path(page)).toBe('/habits');
    const waited = await page.evaluate(() => {
      const w = window as unknown as { pressedAt: number; movedAt: number };
      return w.movedAt - w.pressedAt;
    });
    expect(waited).toBeGreaterThanOrEqual(440);
  });
});
