/**
 * Every dialog, sheet and overlay of the app at the smallest window the
 * desktop host allows (a 1100 x 720 window, whose web page is 1090 x 710)
 * with the interface scale at its largest, 1.4. The scale is a CSS zoom of
 * the frame and of every layer drawn outside it, so the page keeps its
 * 1090 x 710 CSS viewport and a layer lays out in 1090 / 1.4 x 710 / 1.4
 * (about 779 x 507) of its own units.
 * Each is opened as a user opens it; its card must fit the window, its title
 * and every action must be on screen and the element under a press at their
 * centre, before and after its body is scrolled to the end, and a body taller
 * than the window must scroll under the wheel.
 */
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Locator, Page } from 'playwright-core';
import { startHarness, type Harness, type SeedStatement } from './harness';
import { blockRow, goalRow, habitRow, planRow, profileRow, settingsRow, sphereRow, stageRow, taskRow } from './seedRows';
import { rewardRow } from './progressSeed';
import { END_OF_TODAY, NOW } from './taskScreens';

export const PAGE = { width: 1090, height: 710 };
export const SCALE = 1.4;

let h: Harness;
beforeAll(async () => {
  h = await startHarness();
});
afterAll(async () => {
  await h?.close();
});

/** The topmost modal layer, as the user sees it. */
const top = (page: Page) => page.locator('[aria-modal="true"]').last();
const button = (scope: Locator, name: string) => scope.getByRole('button', { name, exact: true }).filter({ visible: true }).last();
const press = (name: string) => async (page: Page) => button(page.locator('body'), name).click();

/** Presses Ctrl+= until the interface scale reaches `scale`, as the user zooms in. */
export async function zoomTo(page: Page, scale: number) {
  for (let i = 0; i < Math.round((scale - 1) / 0.05); i++) await page.keyboard.press('Control+Equal');
  await expect.poll(() => page.getByTestId('frame').evaluate((el) => getComputedStyle(el).zoom)).toBe(String(scale));
}

interface Case {
  name: string;
  path: string;
  seed?: SeedStatement[];
  settings?: Record<string, unknown>;
  open: (page: Page) => Promise<void>;
  /** The panel that must fit: within the topmost layer. */
  card?: string;
  title: string;
  actions: string[];
}

const GOAL = goalRow({ id: 'g1', title: 'Run a half marathon', primarySphereId: 'sp-health', bonusXp: 150 });
const PLAN = planRow({ id: 'p1', goalId: 'g1' });
const STAGE = stageRow({ id: 's1', title: 'Long runs', planId: 'p1', order: 0, bonusXp: 20 });
const STAGE_TASK = taskRow({ id: 't-stage', title: 'Run 12 km', stageId: 's1', goalId: 'g1', difficulty: 'medium', deadline: END_OF_TODAY });
const TASK = taskRow({ id: 't1', title: 'Water the plants', difficulty: 'medium', deadline: END_OF_TODAY });
const HABIT = habitRow({ id: 'h1', title: 'Read 20 pages' });
const REWARD = rewardRow({ id: 'r1', title: 'Cinema', cost: 30 });
const BLOCK = blockRow({ id: 'b1', type: 'free', title: 'Work', start: '2026-03-14T12:00:00.000Z', end: '2026-03-14T13:00:00.000Z' });
const REST = blockRow({ id: 'b-rest', type: 'rest', title: 'Rest', start: '2026-03-14T15:00:00.000Z', end: '2026-03-14T16:00:00.000Z' });
const WEEKLY = blockRow({ id: 'b-week', type: 'free', title: 'Swim', start: '2026-03-13T16:00:00.000Z', end: '2026-03-13T17:00:00.000Z', isRecurring: true, recurrenceRule: 'FREQ=WEEKLY' });

const CASES: Case[] = [
  { name: 'tour start (Settings, Take the tour)', path: '/settings', open: (p) => p.getByText('Take the tour').click(), title: 'A quick tour', actions: ['Not now', 'Start'] },
  { name: 'export JSON (Settings)', path: '/settings', open: press('Export JSON'), title: 'Export JSON', actions: ['Cancel', 'Export'] },
  { name: 'reset data (Settings)', path: '/settings', open: press('Reset data'), title: 'Delete all data?', actions: ['Cancel', 'Delete'] },
  { name: 'shortcut help sheet (?)', path: '/today', open: (p) => p.keyboard.press('Shift+Slash'), title: 'Keyboard shortcuts', actions: [] },
  { name: 'command palette (Ctrl+K)', path: '/today', open: (p) => p.keyboard.press('Control+k'), card: '[data-testid="palette-card"]', title: '', actions: [] },
  { name: 'new task form', path: '/tasks', open: press('New task'), card: '[data-testid="task-form"]', title: 'New task', actions: ['Cancel', 'Create task'] },
  {
    name: 'discard question of the new task form',
    path: '/tasks',
    open: async (p) => {
      await button(p.locator('body'), 'New task').click();
      await p.getByTestId('task-form').getByRole('textbox').first().fill('Half typed');
      await p.keyboard.press('Escape');
    },
    card: '[role="alertdialog"]',
    title: 'Discard this task?',
    actions: ['Continue', 'Discard task'],
  },
  { name: 'difficulty help (new task form)', path: '/tasks', open: async (p) => {
      await button(p.locator('body'), 'New task').click();
      await p.getByRole('button', { name: 'What is this: What difficulty means' }).click();
    }, title: 'What difficulty means', actions: ['Got it'] },
  { name: 'XP guide (new task form)', path: '/tasks', open: async (p) => {
      await button(p.locator('body'), 'New task').click();
      await p.getByRole('button', { name: 'How much XP to give' }).click();
    }, title: 'How much XP to give', actions: ['Got it'] },
  { name: 'date picker (new task form)', path: '/tasks', open: async (p) => {
      await button(p.locator('body'), 'New task').click();
      await p.getByTestId('task-form').locator('button[aria-haspopup="dialog"]').first().click();
    }, title: 'Today', actions: ['Clear', 'Today', 'Done'] },
  { name: 'new goal form', path: '/goals', open: press('New goal'), card: '[data-testid="new-goal-sheet"]', title: 'New goal', actions: ['Cancel', 'Create goal'] },
  {
    name: 'discard card of the new goal form',
    path: '/goals',
    open: async (p) => {
      await button(p.locator('body'), 'New goal').click();
      await p.getByLabel('Name', { exact: true }).fill('Half a thought');
      await p.keyboard.press('Escape');
    },
    card: '[data-testid="discard-card"]',
    title: 'Discard this goal?',
    actions: ['Keep editing', 'Discard'],
  },
  { name: 'new habit form', path: '/habits', open: press('New habit'), card: '[data-testid="habit-form"]', title: 'New habit', actions: ['Cancel', 'Create'] },
  {
    name: 'discard question of the new habit form',
    path: '/habits',
    open: async (p) => {
      await button(p.locator('body'), 'New habit').click();
      await p.getByTestId('habit-form').getByLabel('Description').fill('why');
      await p.keyboard.press('Escape');
    },
    card: '[data-testid="discard-question"]',
    title: 'Discard this habit?',
    actions: ['Keep editing', 'Discard'],
  },
  { name: 'new reward form', path: '/rewards', open: press('New reward'), card: '[data-testid="reward-form"]', title: 'New reward', actions: ['Cancel', 'Create'] },
  {
    name: 'discard question of the new reward form',
    path: '/rewards',
    open: async (p) => {
      await button(p.locator('body'), 'New reward').click();
      await p.getByLabel('Name', { exact: true }).fill('Cinema');
      await p.keyboard.press('Escape');
    },
    title: 'Discard this reward?',
    actions: ['Keep editing', 'Discard'],
  },
  { name: 'delete reward (Rewards)', path: '/rewards', seed: [REWARD], open: (p) => p.locator('[data-reward-row="r1"]').getByRole('button', { name: 'Delete' }).click(), title: 'Delete this reward?', actions: ['Cancel', 'Delete'] },
  { name: 'quality prompt (Today, ticking a task)', path: '/today', seed: [TASK], settings: { qualityPromptEnabled: true }, open: (p) => p.locator('[data-task-row="t1"]').getByRole('checkbox').click(), title: 'How did it go?', actions: ['Skip'] },
  {
    name: 'close the stage? (Today, ticking its last task)',
    path: '/today',
    seed: [GOAL, PLAN, STAGE, STAGE_TASK],
    open: (p) => p.locator('[data-task-row="t-stage"]').getByRole('checkbox').click(),
    title: 'Stage "Long runs" can be closed',
    actions: ['Later', 'Close stage'],
  },
  { name: 'delete task (task detail)', path: '/tasks/t1', seed: [TASK], open: (p) => p.getByText('Delete task', { exact: true }).click(), title: 'Delete this task?', actions: ['Cancel', 'Delete'] },
  { name: 'goal edit sheet (goal detail)', path: '/goals/g1', seed: [GOAL], open: press('Edit goal'), card: '[data-testid="dialog-card"]', title: 'Edit goal', actions: ['Cancel', 'Save'] },
  { name: 'archive goal (goal detail)', path: '/goals/g1', seed: [GOAL], open: press('Archive'), title: 'Archive this goal?', actions: ['Cancel', 'Archive'] },
  { name: 'delete goal (goal detail)', path: '/goals/g1', seed: [GOAL, PLAN, STAGE, STAGE_TASK], open: press('Delete goal'), title: 'Delete this goal?', actions: ['Cancel', 'Delete'] },
  { name: 'new plan sheet (goal detail)', path: '/goals/g1', seed: [GOAL], open: press('Create plan'), title: 'New plan', actions: ['Cancel', 'Create plan'] },
  { name: 'new stage sheet (goal detail)', path: '/goals/g1', seed: [GOAL, PLAN, STAGE], open: press('Stage'), title: 'New stage', actions: ['Cancel', 'Add'] },
  { name: 'delete plan (goal detail)', path: '/goals/g1', seed: [GOAL, PLAN, STAGE, STAGE_TASK], open: press('Delete plan'), title: 'Delete this plan?', actions: ['Cancel', 'Delete'] },
  { name: 'stage edit sheet (stage detail)', path: '/goals/g1/stages/s1', seed: [GOAL, PLAN, STAGE], open: press('Edit stage'), title: 'Edit stage', actions: ['Cancel', 'Save'] },
  { name: 'delete stage (stage detail)', path: '/goals/g1/stages/s1', seed: [GOAL, PLAN, STAGE, STAGE_TASK], open: press('Delete stage'), title: 'Delete stage?', actions: ['Cancel', 'Delete'] },
  { name: 'ticking a task of a stage (stage detail)', path: '/goals/g1/stages/s1', seed: [GOAL, PLAN, STAGE, STAGE_TASK], settings: { qualityPromptEnabled: true }, open: (p) => p.locator('[data-task-row="t-stage"]').getByRole('checkbox').click(), title: 'How did it go?', actions: ['Skip'] },
  { name: 'restore goal (archive)', path: '/archive', seed: [goalRow({ id: 'g-done', title: 'Old goal', status: 'archived', completedAt: '2026-03-01T10:00:00.000Z', bonusXp: 150 })], open: press('Restore'), title: 'Restore this goal?', actions: ['Cancel', 'Restore'] },
  { name: 'habit edit (habit detail)', path: '/habits/h1', seed: [HABIT], open: press('Edit habit'), card: '[data-testid="habit-edit-form"]', title: 'Edit habit', actions: ['Cancel', 'Save'] },
  { name: 'delete habit (habit detail)', path: '/habits/h1', seed: [HABIT], open: press('Delete habit'), title: 'Delete this habit?', actions: ['Cancel', 'Delete'] },
  { name: 'profile name (Profile)', path: '/profile', open: press('Edit profile'), title: 'Name', actions: ['Cancel', 'Save'] },
  { name: 'new sphere (Spheres)', path: '/spheres', open: press('Add sphere'), title: 'New sphere', actions: ['Cancel', 'Save'] },
  { name: 'new block (Schedule, a slot)', path: '/schedule?view=day&day=2026-03-14', open: (p) => p.locator('[data-hour-tile]').nth(10).click(), title: 'New block, 14 March', actions: ['Cancel', 'Add'] },
  { name: 'block edit (Schedule, a block)', path: '/schedule?view=day&day=2026-03-14', seed: [BLOCK], open: (p) => p.getByText('Work', { exact: true }).first().click(), title: 'Busy', actions: ['Delete', 'Save'] },
  { name: 'day picker (Schedule, the date)', path: '/schedule?view=day&day=2026-03-14', open: (p) => p.getByRole('button', { name: /, Pick a date$/ }).click(), title: 'Pick a date', actions: [] },
  { name: 'new template (Schedule)', path: '/schedule?view=day&day=2026-03-14', open: press('New template'), title: 'New day template', actions: ['Cancel', 'Create template'] },
  {
    name: 'which occurrences (Schedule, a weekly block)',
    path: '/schedule?view=day&day=2026-03-13',
    seed: [WEEKLY],
    open: async (p) => {
      await p.getByText('Swim', { exact: true }).first().click();
      await button(top(p), 'Delete').click();
    },
    title: 'Delete recurring event',
    actions: ['Cancel', 'OK'],
  },
];

/** Where each part of the panel lies, whether it is the element drawn at its centre, and what scrolls. */
async function measure(page: Page, card: Locator, parts: Locator[]) {
  const handles = await Promise.all(parts.map((part) => part.elementHandle({ timeout: 10_000 })));
  const cardHandle = (await card.elementHandle({ timeout: 10_000 }))!;
  return page.evaluate(
    ([panel, ...els]) => {
      const rect = (el: Element) => {
        const r = el.getBoundingClientRect();
        return { top: r.top, bottom: r.bottom, left: r.left, right: r.right };
      };
      // Within every box around it that clips, up to the panel.
      const shown = (el: Element) => {
        const r = el.getBoundingClientRect();
        for (let box = el.parentElement; box && box !== panel!.parentElement; box = box.parentElement) {
          if (getComputedStyle(box).overflowY === 'visible') continue;
          const c = box.getBoundingClientRect();
          if (r.top < c.top - 0.5 || r.bottom > c.bottom + 0.5) return false;
        }
        return true;
      };
      const hit = (el: Element) => {
        const r = el.getBoundingClientRect();
        const at = document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2);
        return !!at && (el.contains(at) || at.contains(el));
      };
      const scrollers = [panel!, ...panel!.querySelectorAll('*')].filter((el) => {
        const y = getComputedStyle(el).overflowY;
        return (y === 'auto' || y === 'scroll') && el.scrollHeight > el.clientHeight + 1;
      });
      const panelStyle = getComputedStyle(panel!);
      return {
        panel: rect(panel!),
        parts: els.map((el) => ({ ...rect(el!), shown: shown(el!), hit: hit(el!) })),
        scrollers: scrollers.length,
        // Content cut off with nothing to scroll it into view.
        clipped: scrollers.length === 0 && panelStyle.overflowY !== 'visible' && panel!.scrollHeight > panel!.clientHeight + 1,
      };
    },
    [cardHandle, ...handles] as const,
  );
}

/** Turns the wheel over every scrolling box of the panel; answers which of them moved, then leaves them at their end. */
async function wheelEach(page: Page, card: Locator): Promise<boolean[]> {
  const centres = await card.evaluate((panel) => {
    const boxes = [panel, ...panel.querySelectorAll('*')].filter((el) => {
      const y = getComputedStyle(el).overflowY;
      return (y === 'auto' || y === 'scroll') && el.scrollHeight > el.clientHeight + 1;
    });
    boxes.forEach((el, i) => el.setAttribute('data-fit-scroller', String(i)));
    return boxes.map((el) => {
      const r = el.getBoundingClientRect();
      return { x: r.left + r.width / 2, y: r.top + Math.min(r.height / 2, 40), before: el.scrollTop };
    });
  });
  const moved: boolean[] = [];
  for (const [i, c] of centres.entries()) {
    await page.mouse.move(c.x, c.y);
    await page.mouse.wheel(0, 400);
    const scroller = card.locator(`[data-fit-scroller="${i}"]`).or(card.and(page.locator(`[data-fit-scroller="${i}"]`)));
    await expect.poll(() => scroller.evaluate((el) => el.scrollTop), { timeout: 2000 }).not.toBe(c.before).catch(() => undefined);
    moved.push((await scroller.evaluate((el) => el.scrollTop)) !== c.before);
    await scroller.evaluate((el) => (el.scrollTop = el.scrollHeight));
  }
  return moved;
}

export function expectFits(result: Awaited<ReturnType<typeof measure>>, names: string[]) {
  const within = (r: { top: number; bottom: number; left: number; right: number }) =>
    r.top >= -0.5 && r.left >= -0.5 && r.bottom <= PAGE.height + 0.5 && r.right <= PAGE.width + 0.5;
  expect(within(result.panel), `the panel ${JSON.stringify(result.panel)} fits the page`).toBe(true);
  expect(result.clipped, 'content cut off with no scroll').toBe(false);
  result.parts.forEach((part, i) => {
    expect(within(part), `${names[i]} ${JSON.stringify(part)} on screen`).toBe(true);
    expect(part.shown, `${names[i]} ${JSON.stringify(part)} not cut off by its panel`).toBe(true);
    expect(part.hit, `${names[i]} is what a press at its centre reaches`).toBe(true);
  });
}

describe('every dialog at 1100 x 720 and interface scale 1.4', () => {
  it.each(CASES.map((c) => [c.name, c] as const))('%s', async (_name, c) => {
    const { page } = await h.openApp({
      now: NOW,
      path: c.path,
      seed: [settingsRow({ qualityPromptEnabled: false, ...c.settings }), profileRow('Alex'), sphereRow({ id: 'sp-health' }), ...(c.seed ?? [])],
    });
    await page.setViewportSize(PAGE);
    await zoomTo(page, SCALE);
    await c.open(page);
    const layer = top(page);
    const card = layer.locator(c.card ?? '[data-testid="dialog-card"]').first();
    await card.waitFor().catch(async (e) => {
      console.log('LAYER', c.name, await page.locator('[aria-modal="true"]').evaluateAll((els) => els.map((el) => el.innerHTML.slice(0, 600))));
      throw e;
    });
    // The grow-in ends before anything is measured.
    await page.waitForTimeout(450);
    if (process.env.DIALOG_FIT_SHOTS) await page.screenshot({ path: `${process.env.DIALOG_FIT_SHOTS}/${c.name.replace(/[^a-z0-9]+/gi, '-')}.png` });
    const parts = [...(c.title ? [layer.getByText(c.title, { exact: true }).filter({ visible: true }).first()] : []), ...c.actions.map((name) => button(layer, name))];
    const names = [...(c.title ? [`the title "${c.title}"`] : []), ...c.actions.map((name) => `the button "${name}"`)];
    expectFits(
      await measure(page, card, parts).catch(async (e) => {
        console.log('BUTTONS', c.name, await layer.getByRole('button').allInnerTexts(), (await layer.innerText()).slice(0, 400));
        throw e;
      }),
      names,
    );
    const moved = await wheelEach(page, card);
    expect(moved.every(Boolean), `every box taller than its room scrolls under the wheel: ${moved}`).toBe(true);
    await page.waitForTimeout(100);
    // Scrolled to the end, the title and the actions are still there.
    expectFits(await measure(page, card, parts), names);
  });
});
