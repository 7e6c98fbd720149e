/**
 * Pickers and menus opened inside a dialog or a create form: Escape closes
 * the innermost open one first, leaving the dialog open; the next Escape
 * closes the dialog.
 */
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Locator, Page } from 'playwright-core';
import { startHarness, type Harness, type SeedStatement } from './harness';
import { blockRow, goalRow, habitRow, insert, profileRow, settingsRow, sphereRow, taskRow } from './seedRows';
import { NOW } from './taskScreens';

let h: Harness;
beforeAll(async () => {
  h = await startHarness();
});
afterAll(async () => {
  await h?.close();
});

const STAMP = '2026-03-01T10:00:00.000Z';
const CALENDAR = insert('calendars', { id: 'cal-work', name: 'Work', colorKey: '#4285F4', googleCalendarId: 'work@group.calendar.google.com', createdAt: STAMP, updatedAt: STAMP, dirty: false });
// Saturday 14 March 2026, 13:00 to 14:00 in Berlin.
const BLOCK = blockRow({ id: 'b1', type: 'free', title: 'Focus', start: '2026-03-14T12:00:00.000Z', end: '2026-03-14T13:00:00.000Z' });

type Step = (page: Page) => Promise<unknown>;
const press = (name: string): Step => (page) => page.getByRole('button', { name, exact: true }).click();
const tab = (name: string): Step => (page) => page.getByTestId('dialog-card').getByRole('tab', { name, exact: true }).click();
const clickIn = (testId: string, selector: string): Step => (page) => page.getByTestId(testId).locator(selector).first().click();
const steps = (...all: Step[]): Step => async (page) => {
  for (const step of all) await step(page);
};
const newBlock: Step = async (page) => {
  await page.getByTestId('grid-viewport').evaluate((el) => (el.scrollTop = 6 * 44));
  await page.getByRole('button', { name: 'New event, Sat 10:00', exact: true }).click();
};

interface Case {
  name: string;
  path: string;
  seed?: SeedStatement[];
  /** Opens the dialog or form. */
  dialog: Step;
  /** What stays while the picker closes, and goes with the second Escape. */
  holder: (page: Page) => Locator;
  picker: Step;
  panel: (page: Page) => Locator;
}

const dialogCard = (page: Page) => page.getByTestId('dialog-card');
const listbox = (label: string) => (page: Page) => page.locator(`[role="listbox"][aria-label="${label}"]`);

const CASES: Case[] = [
  { name: 'the task picker of the new-block dialog', path: '/schedule', seed: [taskRow({ id: 't1', title: 'Stretch' })], dialog: newBlock, holder: dialogCard, picker: press('Task'), panel: listbox('Task') },
  { name: 'the habit picker of the new-block dialog', path: '/schedule', seed: [habitRow({ id: 'h1', title: 'Read' })], dialog: steps(newBlock, tab('Habit')), holder: dialogCard, picker: press('Habit'), panel: listbox('Habit') },
  { name: 'the repeat picker of the new-block dialog', path: '/schedule', dialog: steps(newBlock, tab('Busy')), holder: dialogCard, picker: press('Repeat'), panel: listbox('Repeat') },
  { name: 'the calendar picker of the new-block dialog', path: '/schedule', seed: [CALENDAR], dialog: steps(newBlock, tab('Busy')), holder: dialogCard, picker: press('Calendar'), panel: listbox('Calendar') },
  {
    name: 'the calendar picker of the edit dialog',
    path: '/schedule?view=week&day=2026-03-14',
    seed: [CALENDAR, BLOCK],
    dialog: (page) => page.locator('[data-item-key^="b-"]', { hasText: 'Focus' }).first().click(),
    holder: dialogCard,
    picker: press('Calendar'),
    panel: listbox('Calendar'),
  },
  { name: 'the sphere menu of the new task form', path: '/tasks/new', dialog: async () => undefined, holder: (page) => page.getByTestId('task-form'), picker: clickIn('sphere-field', 'button[aria-expanded]'), panel: (page) => page.getByTestId('sphere-field').getByRole('menu') },
  { name: 'the link menu of the new task form', path: '/tasks/new', dialog: async () => undefined, holder: (page) => page.getByTestId('task-form'), picker: clickIn('link-field', 'button[aria-expanded]'), panel: (page) => page.getByTestId('link-field').getByRole('menu') },
  { name: 'the sphere picker of the new goal form', path: '/goals/new', dialog: async () => undefined, holder: (page) => page.getByTestId('new-goal-sheet'), picker: clickIn('new-goal-sheet', 'button[aria-expanded]'), panel: (page) => page.getByTestId('new-goal-sheet').getByRole('listbox') },
  { name: 'the sphere picker of the new habit form', path: '/habits/new', dialog: async () => undefined, holder: (page) => page.getByTestId('habit-form'), picker: clickIn('habit-form', 'button[aria-expanded]'), panel: (page) => page.getByTestId('habit-form').getByRole('listbox') },
  {
    name: 'the sphere picker of the habit edit form',
    path: '/habits/h1',
    seed: [habitRow({ id: 'h1', title: 'Read' })],
    dialog: (page) => page.getByRole('button', { name: 'Edit habit' }).first().click(),
    holder: (page) => page.getByTestId('habit-edit-form'),
    picker: clickIn('habit-edit-form', 'button[aria-expanded]'),
    panel: (page) => page.getByTestId('habit-edit-form').getByRole('listbox'),
  },
  {
    name: 'the calendar of the new task form',
    path: '/tasks/new',
    dialog: async () => undefined,
    holder: (page) => page.getByTestId('task-form'),
    picker: clickIn('task-form', 'button[aria-haspopup="dialog"]'),
    panel: (page) => page.getByRole('dialog', { name: 'Date and time' }),
  },
  {
    name: 'the calendar of the goal edit sheet',
    path: '/goals/g1',
    seed: [goalRow({ id: 'g1', title: 'Run a 10k' })],
    dialog: (page) => page.locator('[data-coach-target="goal.edit"]').first().click(),
    holder: (page) => page.getByTestId('goal-edit-sheet'),
    picker: steps(
      (page) => page.getByTestId('goal-edit-sheet').getByText('Date', { exact: true }).click(),
      clickIn('goal-edit-sheet', 'button[aria-haspopup="dialog"]'),
    ),
    panel: (page) => page.getByRole('dialog', { name: 'Date' }),
  },
  {
    name: 'the sphere menu of the goal edit sheet',
    path: '/goals/g1',
    seed: [goalRow({ id: 'g1', title: 'Run a 10k' })],
    dialog: (page) => page.locator('[data-coach-target="goal.edit"]').first().click(),
    holder: (page) => page.getByTestId('goal-edit-sheet'),
    picker: clickIn('goal-edit-sheet', 'button[aria-haspopup="listbox"]'),
    panel: (page) => page.getByTestId('goal-edit-sheet').getByRole('listbox'),
  },
];

describe('Escape inside a dialog', () => {
  it.each(CASES.map((c) => [c.name, c] as const))('closes %s first, then the dialog', async (_name, c) => {
    const { page } = await h.openApp({
      now: NOW,
      path: c.path,
      seed: [settingsRow({ qualityPromptEnabled: false }), profileRow(''), sphereRow({ id: 'sp-health' }), sphereRow({ id: 'sp-career', name: 'Career', colorKey: 'career', order: 1 }), ...(c.seed ?? [])],
    });
    await c.dialog(page);
    await c.holder(page).waitFor();
    await c.picker(page);
    await c.panel(page).waitFor();

    await page.keyboard.press('Escape');
    await c.panel(page).waitFor({ state: 'detached' });
    // The dialog outlives its picker, well past its own closing animation.
    await page.waitForTimeout(400);
    expect(await c.holder(page).isVisible()).toBe(true);

    await page.keyboard.press('Escape');
    await c.holder(page).waitFor({ state: 'detached' });
  });
});
