/**
 * The dialog table: every dialog, sheet and overlay of the app, each opened
 * as a user opens it, at the smallest window the desktop host allows and the
 * largest interface scale (the checks and their reasons: dialogFitKit.ts).
 * The rows that need the backend, Google or model stand-ins are in
 * dialogFitServices.e2e.ts.
 */
import { afterAll, beforeAll, describe, it } from 'vitest';
import type { Page } from 'playwright-core';
import { startHarness, type Harness, type SeedStatement } from './harness';
import { expectRowFits, PAGE, SCALE, button, press, top, zoomTo, type FitRow } from './dialogFitKit';
import { encryptExport } from '../../src/sync/exportEnvelope';
import { blockRow, goalRow, habitRow, insert, planRow, profileRow, settingsRow, sphereRow, stageRow, taskRow } from './seedRows';
import { rewardRow } from './progressSeed';
import { END_OF_TODAY, NOW } from './taskScreens';

let h: Harness;
beforeAll(async () => {
  h = await startHarness();
});
afterAll(async () => {
  await h?.close();
});

interface Case extends FitRow {
  path: string;
  seed?: SeedStatement[];
  settings?: Record<string, unknown>;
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
const WALK = blockRow({ id: 'b-walk', type: 'free', title: 'Walk', start: '2026-03-14T14:00:00.000Z', end: '2026-03-14T15:00:00.000Z' });
const CALENDAR = insert('calendars', { id: 'cal-family', name: 'Family', colorKey: '#4285F4', googleCalendarId: 'family@group.calendar.google.com', createdAt: '2026-03-01T10:00:00.000Z', updatedAt: '2026-03-01T10:00:00.000Z', dirty: false });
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
  {
    name: 'over a rest block? (Schedule, a block dragged onto rest)',
    path: '/schedule?view=day&day=2026-03-14',
    seed: [WALK, REST],
    open: async (p) => {
      const chip = p.locator('[data-item-key]', { hasText: 'Walk' }).first();
      await chip.scrollIntoViewIfNeeded();
      const from = (await chip.boundingBox())!;
      const x = from.x + from.width / 2;
      // An hour down: from 15:00 onto the rest block at 16:00.
      await p.mouse.move(x, from.y + from.height / 2);
      await p.mouse.down();
      await p.mouse.move(x, from.y + from.height * 1.5, { steps: 8 });
      await p.mouse.up();
    },
    title: 'Overlaps a rest block',
    actions: ['Cancel', 'Place anyway'],
  },
  {
    name: "a calendar's options (Schedule, Calendars)",
    path: '/schedule?view=day&day=2026-03-14',
    seed: [CALENDAR],
    open: (p) => p.getByRole('button', { name: 'Options for Family' }).click(),
    title: 'Family',
    actions: ['Remove from velmarind', 'Cancel'],
  },
  {
    name: 'password of a protected file (Settings, Import)',
    path: '/settings',
    open: async (p) => {
      const [chooser] = await Promise.all([p.waitForEvent('filechooser'), press('Import')(p)]);
      await chooser.setFiles({ name: 'velmarind-export.velmarind.json', mimeType: 'application/json', buffer: Buffer.from(await encryptExport('{}', 'correct horse')) });
    },
    title: 'Password required',
    actions: ['Cancel', 'Unlock'],
  },
  {
    name: 'the tour\'s bubble with its options (Settings, Take the tour, Start)',
    path: '/settings',
    open: async (p) => {
      await p.getByText('Take the tour').click();
      await button(top(p), 'Start').click();
      await button(p.locator('[data-testid="coach-bubble"]'), 'More options').click();
    },
    layer: (p) => p.locator('body'),
    card: '[data-testid="coach-bubble"]',
    title: 'Add your first task',
    actions: ['Skip step', 'More options', 'Skip section', 'End tour'],
  },
];

describe('every dialog at 1100 x 720 and interface scale 1.4', () => {
  it.each(CASES.map((c) => [c.name, c] as const))('%s', async (_name, c) => {
    const { page } = await h.openApp({
      now: NOW,
      path: c.path,
      seed: [settingsRow({ qualityPromptEnabled: false, ...c.settings }), profileRow('Alex'), sphereRow({ id: 'sp-health' }), ...(c.seed ?? [])],
    });
    await page.setViewportSize(PAGE);
    await zoomTo(page, SCALE);
    await expectRowFits(page, c);
  });
});
