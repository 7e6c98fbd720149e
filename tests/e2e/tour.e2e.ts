/**
 * The guided tour in the browser build: the bubble follows real actions on
 * the today screen, leaving the run's path pauses it, the highlight frames
 * its target at an interface scale, the start dialog's choice, steps whose
 * target or record goes away, and menus opened while a step shows.
 */
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Locator, Page } from 'playwright-core';
import { startHarness, type Harness, type SeedStatement } from './harness';
import { blockRow, goalRow, habitRow, profileRow, settingsRow, sphereRow, taskRow } from './seedRows';
import { NOW, path, section } from './taskScreens';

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
function storedRun(page: Page, stepId: string, ctx: Record<string, string> = {}) {
  const run = { status: 'running', sections: SECTIONS, stepId, ctx, baseline: EMPTY };
  return page.addInitScript((text) => {
    localStorage.setItem('velmarind-onboarding-seen', '1');
    if (!sessionStorage.getItem('tour-seeded')) {
      localStorage.setItem('velmarind-tour', text);
      sessionStorage.setItem('tour-seeded', '1');
    }
  }, JSON.stringify(run));
}

const open = (stepId: string, at = '/today', { ctx, seed = [] }: { ctx?: Record<string, string>; seed?: SeedStatement[] } = {}) =>
  h.openApp({
    now: NOW,
    path: at,
    seed: [settingsRow({ qualityPromptEnabled: false }), profileRow(''), sphereRow({ id: 'sp-health' }), ...seed],
    before: (page) => storedRun(page, stepId, ctx),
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

const bubbleShows = (page: Page, title: string) => expect.poll(() => bubbleTitle(page), { timeout: 15_000 }).toBe(title);
const BLOCK = blockRow({ id: 'b1', type: 'free', title: 'Work', start: '2026-03-14T12:00:00.000Z', end: '2026-03-14T13:00:00.000Z' });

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

/** Whether the element lies whole inside the nearest ancestor that scrolls it. */
const insideScroller = (page: Page, selector: string) =>
  page.locator(selector).first().evaluate((el) => {
    let scroller = el.parentElement;
    while (scroller && !(/(auto|scroll)/.test(getComputedStyle(scroller).overflowY) && scroller.scrollHeight > scroller.clientHeight)) scroller = scroller.parentElement;
    if (!scroller) return true;
    const a = el.getBoundingClientRect();
    const b = scroller.getBoundingClientRect();
    return a.top >= b.top - 1 && a.bottom <= b.bottom + 1;
  });

describe('a smaller window', () => {
  it('brings the highlighted field back into view when the window shrinks and the interface scale grows', async () => {
    const { page } = await open('goals.form.stages', '/goals/new');
    await pill(page).getByText('Continue tour').click();
    await expect.poll(() => bubbleTitle(page)).toBe('Break it into stages');
    const target = '[data-coach-target="goalForm.stages"]';
    expect(await insideScroller(page, target)).toBe(true);

    await page.setViewportSize({ width: 1100, height: 720 });
    for (let i = 0; i < 8; i++) await page.keyboard.press('Control+Equal');
    await expect.poll(() => page.getByTestId('frame').evaluate((el) => getComputedStyle(el).zoom)).toBe('1.4');
    await expect.poll(() => insideScroller(page, target)).toBe(true);
    // The highlight follows it there.
    await page.waitForTimeout(1200);
    const ring = await box(page, '[data-testid="coach-ring"]');
    const field = await box(page, target);
    expect(ring.y).toBeCloseTo(field.y - 6 * 1.4, 0);
    expect(ring.height).toBeCloseTo(field.height + 12 * 1.4, 0);
  });
});

type Rect = { x: number; y: number; width: number; height: number };
const meets = (a: Rect, b: Rect) => a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;

interface FormCase {
  name: string;
  size: [number, number, number];
  stepId: string;
  at: string;
  ctx?: Record<string, string>;
  /** Pressed to reach the step from the stored one. */
  reach?: (page: Page) => Promise<void>;
  title: string;
  target: string;
  buttons: string[];
  /** The field is higher than the room around it, so only the buttons can stay clear. */
  tall?: true;
  /** Room beside the form: the bubble stands off it, level with the field. */
  besideForm?: true;
}

const openBlock = async (page: Page) => {
  await bubbleShows(page, 'Change a block');
  await page.locator('[data-coach-target="schedule.block"]').click();
};
const openSlot = async (page: Page) => {
  await bubbleShows(page, 'Plan some time');
  await page.locator('[data-coach-target="schedule.slot"]').click();
};
const GOAL_BUTTONS = ['Cancel', 'Create goal'];

/** The nearest box around both the element and the form's row of buttons. */
const formOf = (page: Page, selector: string) =>
  page.locator(selector).first().evaluate((el) => {
    let box = el.closest('[aria-modal="true"]')?.querySelector('[data-form-actions]')?.parentElement;
    while (box && !box.contains(el)) box = box.parentElement;
    const r = box!.getBoundingClientRect();
    return { x: r.x, y: r.y, width: r.width, height: r.height };
  });

describe('the bubble in a form', () => {
  const cases: FormCase[] = [
    { name: 'the block dialog at "Move it"', size: [1440, 900, 1], stepId: 'schedule.block', at: '/schedule', ctx: { blockId: 'b1' }, reach: openBlock, title: 'Move it', target: 'blockEdit.time', buttons: ['Delete', 'Save'] },
    { name: 'the block dialog at "Move it"', size: [1100, 720, 1.4], stepId: 'schedule.block', at: '/schedule', ctx: { blockId: 'b1' }, reach: openBlock, title: 'Move it', target: 'blockEdit.time', buttons: ['Delete', 'Save'] },
    { name: 'the new-block dialog at its type', size: [1920, 1080, 1], stepId: 'schedule.slot', at: '/schedule', reach: openSlot, title: 'What kind of time', target: 'blockForm.type', buttons: ['Cancel', 'Add'], besideForm: true },
    { name: 'the new goal form at its name', size: [1920, 1080, 1], stepId: 'goals.form.title', at: '/goals/new', title: 'A finish line', target: 'goalForm.title', buttons: GOAL_BUTTONS, besideForm: true },
    { name: 'the new goal form at its deadline', size: [1100, 720, 1.4], stepId: 'goals.form.deadline', at: '/goals/new', title: 'A date makes it real', target: 'goalForm.deadline', buttons: GOAL_BUTTONS },
    { name: 'the new goal form at its stages', size: [1100, 720, 1.4], stepId: 'goals.form.stages', at: '/goals/new', title: 'Break it into stages', target: 'goalForm.stages', buttons: GOAL_BUTTONS },
    { name: 'the new goal form at its check', size: [1100, 720, 1.4], stepId: 'goals.form.check', at: '/goals/new', title: 'The quick check', target: 'goalForm.check', buttons: GOAL_BUTTONS, tall: true },
    { name: 'the new task form at its link', size: [1100, 720, 1.4], stepId: 'tasks.form.link', at: '/tasks/new', title: 'Attach it to a goal', target: 'taskForm.link', buttons: ['Cancel', 'Create task'] },
    { name: 'the new reward form at its category', size: [1100, 720, 1.4], stepId: 'rewards.form.category', at: '/rewards/new', title: 'Free or paid', target: 'rewardForm.category', buttons: ['Cancel', 'Create'] },
  ];
  it.each(cases.map((c) => [c.name, ...c.size, c] as const))('%s at %ix%i, scale %s', async (_name, width, height, scale, c) => {
    // A second sphere gives the goal form its row of extra spheres.
    // The stored run's baseline is empty: only a run about the block may find it there, or it would count as made during the step.
    const { page } = await open(c.stepId, c.at, { ctx: c.ctx, seed: [sphereRow({ id: 'sp-career', name: 'Career', colorKey: 'career', order: 1 }), ...(c.ctx?.blockId ? [BLOCK] : [])] });
    await page.setViewportSize({ width, height });
    for (let i = 0; i < Math.round((scale - 1) / 0.05); i++) await page.keyboard.press('Control+Equal');
    await pill(page).getByText('Continue tour').click();
    await c.reach?.(page);
    await bubbleShows(page, c.title);
    // The entrance, the reported heights, a measuring round and the ring's spring settle.
    await page.waitForTimeout(900);
    const placed = (await bubble(page).boundingBox())!;
    expect(placed.x).toBeGreaterThanOrEqual(0);
    expect(placed.y).toBeGreaterThanOrEqual(0);
    expect(placed.x + placed.width).toBeLessThanOrEqual(width);
    expect(placed.y + placed.height).toBeLessThanOrEqual(height);
    for (const name of c.buttons) {
      const button = page.getByRole('button', { name, exact: true }).filter({ hasText: name });
      expect(meets(placed, (await button.boundingBox())!), name).toBe(false);
    }
    const field = `[data-coach-target="${c.target}"]`;
    if (!c.tall) expect(meets(placed, await box(page, '[data-testid="coach-ring"]')), 'over the highlight').toBe(false);
    else expect(meets(placed, await box(page, field)), 'over the field').toBe(true);
    if (c.besideForm) {
      expect(meets(placed, await formOf(page, field)), 'over the form').toBe(false);
      const hole = await box(page, field);
      expect(placed.y < hole.y + hole.height && hole.y < placed.y + placed.height, 'level with the field').toBe(true);
    }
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
    // Timed in the page, at the press and at the history entry that leaves the settings screen.
    await page.evaluate(() => {
      const w = window as unknown as { pressedAt?: number; movedAt?: number };
      document.querySelector('[data-testid="tour-start"]')!.addEventListener('click', () => (w.pressedAt = performance.now()), { capture: true });
      for (const name of ['pushState', 'replaceState'] as const) {
        const write = history[name].bind(history);
        history[name] = (...args: Parameters<History['pushState']>) => {
          write(...args);
          if (location.pathname !== '/settings') w.movedAt ??= performance.now();
        };
      }
    });
    await page.getByTestId('tour-start').click();
    await expect.poll(() => page.getByTestId('dialog-card').count()).toBe(0);
    const stored = JSON.parse((await page.evaluate(() => localStorage.getItem('velmarind-tour')))!);
    expect(stored).toMatchObject({ status: 'running', sections: ['habits', 'finish'], stepId: 'habits.new' });
    const waited = () =>
      page.evaluate(() => {
        const w = window as unknown as { pressedAt?: number; movedAt?: number };
        return w.movedAt === undefined || w.pressedAt === undefined ? null : w.movedAt - w.pressedAt;
      });
    await expect.poll(waited).not.toBeNull();
    expect(await waited()).toBeGreaterThanOrEqual(440);
    expect(path(page)).toBe('/habits');
  });
});

describe('a step whose target is gone', () => {
  it('a week step at "Change a block" takes the chip away: the run waits, pauses, and "Continue tour" brings the block\'s week back', async () => {
    const { page } = await open('schedule.block', '/schedule', { ctx: { blockId: 'b1' }, seed: [BLOCK] });
    await pill(page).getByText('Continue tour').click();
    await bubbleShows(page, 'Change a block');
    const chip = page.locator('[data-coach-target="schedule.block"]');
    await page.keyboard.press(']');
    await expect.poll(() => chip.count()).toBe(0);
    // The user looks at the next week undisturbed: the run keeps its step and the screen, then pauses.
    await pill(page).getByText('Continue tour').waitFor({ timeout: 10_000 });
    expect(path(page)).toBe('/schedule');
    expect(await storedStep(page)).toEqual({ stepId: 'schedule.block', ctx: { blockId: 'b1' } });
    expect(await chip.count()).toBe(0);
    await pill(page).getByText('Continue tour').click();
    await bubbleShows(page, 'Change a block');
    expect(await chip.count()).toBe(1);
    await page.locator('[data-coach-target="schedule.block"]').click();
    await bubbleShows(page, 'Move it');
  });

  it('the week stepped back by the user before the run pauses brings the step back at once', async () => {
    const { page } = await open('schedule.block', '/schedule', { ctx: { blockId: 'b1' }, seed: [BLOCK] });
    await pill(page).getByText('Continue tour').click();
    await bubbleShows(page, 'Change a block');
    await page.keyboard.press(']');
    await expect.poll(() => bubble(page).count()).toBe(0);
    await page.keyboard.press('[');
    await bubbleShows(page, 'Change a block');
    expect(await pill(page).count()).toBe(0);
    expect((await storedStep(page))?.stepId).toBe('schedule.block');
  });

  it('the form\'s own Add at "What kind of time" counts the block: on to "Change a block", not back to the slot', async () => {
    const { page } = await open('schedule.slot', '/schedule');
    await pill(page).getByText('Continue tour').click();
    await bubbleShows(page, 'Plan some time');
    await page.locator('[data-coach-target="schedule.slot"]').click();
    await bubbleShows(page, 'What kind of time');
    await page.getByTestId('block-add').click();
    await bubbleShows(page, 'Change a block');
    expect(await storedStep(page)).toEqual({ stepId: 'schedule.block', ctx: { blockId: expect.any(String) } });
  });

  it('deleting the block from its dialog at "Move it" goes on to the rewards', async () => {
    const { page } = await open('schedule.block', '/schedule', { ctx: { blockId: 'b1' }, seed: [BLOCK] });
    await pill(page).getByText('Continue tour').click();
    await bubbleShows(page, 'Change a block');
    await page.locator('[data-coach-target="schedule.block"]').click();
    await bubbleShows(page, 'Move it');
    await page.getByTestId('edit-delete').click();
    await bubbleShows(page, 'Create a reward');
    expect((await storedStep(page))?.ctx).toEqual({});
  });

  it.each([
    ['goal', 'goals.edit', { goalId: 'g-gone' }, goalRow({ id: 'g-gone', title: 'Gone', deletedAt: '2026-03-10T10:00:00.000Z' }), 'Start a habit'],
    ['habit', 'habits.edit', { habitId: 'h-gone' }, habitRow({ id: 'h-gone', title: 'Gone', deletedAt: '2026-03-10T10:00:00.000Z' }), 'Plan some time'],
  ] as const)('the edit steps of a deleted %s are passed over', async (_kind, stepId, ctx, row, next) => {
    const { page } = await open(stepId, '/today', { ctx, seed: [row] });
    await pill(page).getByText('Continue tour').click();
    await bubbleShows(page, next);
  });

  it('a task placed in the slot counts as filling it: the run goes on instead of back to "Plan some time"', async () => {
    const { page } = await open('schedule.slot', '/schedule', { seed: [taskRow({ id: 't-free', title: 'Stretch' })] });
    await pill(page).getByText('Continue tour').click();
    await bubbleShows(page, 'Plan some time');
    await page.locator('[data-coach-target="schedule.slot"]').click();
    await bubbleShows(page, 'What kind of time');
    // The step's own text offers the Task choice.
    await page.getByTestId('dialog-card').getByRole('tab', { name: 'Task' }).click();
    await page.getByTestId('coach-next').click();
    await bubbleShows(page, 'Start and end');
    await page.getByTestId('coach-next').click();
    await bubbleShows(page, 'Add it');
    await page.getByTestId('block-add').click();
    await bubbleShows(page, 'Create a reward');
    expect(path(page)).toBe('/rewards');
  });
});

/** One pixel of the window as drawn, decoded in a blank page of the same browser. */
async function pixel(page: Page, x: number, y: number): Promise<number[]> {
  const png = await page.screenshot({ clip: { x: Math.round(x), y: Math.round(y), width: 1, height: 1 } });
  const scratch = await page.context().newPage();
  try {
    return await scratch.evaluate(async (b64) => {
      const img = new Image();
      img.src = `data:image/png;base64,${b64}`;
      await img.decode();
      const canvas = document.createElement('canvas');
      canvas.width = canvas.height = 1;
      const g = canvas.getContext('2d')!;
      g.drawImage(img, 0, 0);
      return [...g.getImageData(0, 0, 1, 1).data.slice(0, 3)];
    }, png.toString('base64'));
  } finally {
    await scratch.close();
  }
}

type Opens = (page: Page) => Promise<void>;
/** Presses a field at its right end, beside the bubble that may lie over the rest of it. */
async function pressEnd(field: Locator) {
  const { width, height } = (await field.boundingBox())!;
  await field.click({ position: { x: width - 12, y: height / 2 } });
}
const clickIn = (testId: string, selector: string): Opens => (page) => pressEnd(page.getByTestId(testId).locator(selector).first());

describe('a menu opened during a tour step', () => {
  it.each([
    ['the sphere menu of the new task form', 'tasks.form.sphere', '/tasks/new', {}, [], clickIn('sphere-field', 'button[aria-expanded]'), '[data-testid="sphere-field"] [role="menu"]'],
    ['the link menu of the new task form', 'tasks.form.link', '/tasks/new', {}, [], clickIn('link-field', 'button[aria-expanded]'), '[data-testid="link-field"] [role="menu"]'],
    ['the sphere picker of the new goal form', 'goals.form.title', '/goals/new', {}, [], clickIn('new-goal-sheet', 'button[aria-expanded]'), '[data-testid="new-goal-sheet"] [role="listbox"]'],
    ['the sphere picker of the new habit form', 'habits.form.name', '/habits/new', {}, [], clickIn('habit-form', 'button[aria-expanded]'), '[data-testid="habit-form"] [role="listbox"]'],
    [
      'the sphere picker of the goal edit sheet',
      'goals.edit',
      '/goals/g1',
      { goalId: 'g1' },
      [goalRow({ id: 'g1', title: 'Run a 10k' })],
      async (page: Page) => {
        await page.locator('[data-coach-target="goal.edit"]').click();
        await bubbleShows(page, 'Change it here');
        await clickIn('goal-edit-sheet', 'button[aria-haspopup="listbox"]')(page);
      },
      '[data-testid="goal-edit-sheet"] [role="listbox"]',
    ],
    [
      'the repeat picker of the new-block dialog',
      'schedule.slot',
      '/schedule',
      {},
      [],
      async (page: Page) => {
        await page.locator('[data-coach-target="schedule.slot"]').click();
        await bubbleShows(page, 'What kind of time');
        await pressEnd(page.getByRole('button', { name: 'Repeat' }));
      },
      '[role="listbox"][aria-label="Repeat"]',
    ],
  ] as [string, string, string, Record<string, string>, SeedStatement[], Opens, string][])(
    '%s draws above the dim and the bubble',
    async (_name, stepId, at, ctx, seed, opens, panelSelector) => {
      const { page } = await open(stepId, at, { ctx, seed: [sphereRow({ id: 'sp-career', name: 'Career', colorKey: 'career', order: 1 }), ...seed] });
      await pill(page).getByText('Continue tour').click();
      await expect.poll(() => bubble(page).count()).toBe(1);
      await opens(page);
      const panel = page.locator(panelSelector);
      await panel.waitFor();
      // The entrance and the first placement settle.
      await page.waitForTimeout(400);
      const box = (await panel.boundingBox())!;
      const colour = await panel.evaluate((el) => getComputedStyle(el).backgroundColor.match(/\d+/g)!.slice(0, 3).map(Number));
      // Inside the panel's padding, top and bottom: its own colour, not darkened by the dim.
      for (const y of [box.y + 3, box.y + box.height - 3]) {
        const drawn = await pixel(page, box.x + box.width / 2, y);
        drawn.forEach((channel, i) => expect(Math.abs(channel - colour[i]!), `${drawn} against ${colour} at y ${y}`).toBeLessThanOrEqual(6));
      }
      // Every option is the element under the pointer, so no bubble lies over it.
      const options = await panel.locator('button').all();
      expect(options.length).toBeGreaterThan(0);
      for (const option of options) {
        const b = (await option.boundingBox())!;
        const onTop = await option.evaluate((el, [x, y]) => el.contains(document.elementFromPoint(x!, y!)), [b.x + b.width / 2, b.y + b.height / 2]);
        expect(onTop, (await option.textContent()) ?? '').toBe(true);
      }
    },
  );
});
