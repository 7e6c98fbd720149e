import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { startHarness, type Harness } from './harness';
import { blockRow, goalRow, habitRow, planRow, stageRow, taskRow } from './seedRows';
import { base, checked, END_OF_TODAY, moveClock, NEXT_DAY, NOW, path, recordWrites, row, rowIds, section, toast, writesSoFar } from './taskScreens';

let h: Harness;
beforeAll(async () => {
  h = await startHarness();
});
afterAll(async () => {
  await h?.close();
});

const open = (seed = base(), extra: Parameters<Harness['openApp']>[0] = {}) => h.openApp({ now: NOW, path: '/today', seed, ...extra });

describe('quick add', () => {
  it('adds for today in place, for tomorrow with a shortened toast, and ignores blanks', async () => {
    const { page } = await open([...base(), taskRow({ id: 'x', title: 'Existing', deadline: END_OF_TODAY })]);
    const field = page.getByRole('textbox', { name: 'New task' });
    await field.fill('Water the plants');
    await field.press('Enter');
    await expect.poll(() => section(page, 'today').getByText('Water the plants').count()).toBe(1);
    expect(await field.inputValue()).toBe('');
    expect(await field.evaluate((el) => el === document.activeElement)).toBe(true);
    expect(await toast(page).count()).toBe(0);

    await field.fill('   ');
    await field.press('Enter');
    expect(await section(page, 'today').locator('[data-task-row]').count()).toBe(2);

    await page.getByRole('button', { name: 'New tasks go to Today. Tap to switch' }).click();
    const long = 'Prepare the slides for the Monday team review';
    expect([...long].length).toBe(45);
    await field.fill(long);
    await field.press('Enter');
    await expect.poll(() => toast(page).textContent()).toBe(`Added to Tomorrow: ${long.slice(0, 39)}...`);
    expect(await section(page, 'today').getByText(long).count()).toBe(0);
    // The target stays on Tomorrow after adding.
    expect(await page.getByRole('button', { name: 'New tasks go to Tomorrow. Tap to switch' }).count()).toBe(1);

    await page.getByTestId('rail').getByRole('link', { name: 'Tasks' }).click();
    await expect.poll(() => path(page)).toBe('/tasks');
    const added = page.locator('[data-task-row]').filter({ hasText: long });
    await expect.poll(() => added.locator('[data-tone]').textContent()).toBe('Tomorrow');
  });
});

describe('completing from today', () => {
  const overdueHard = taskRow({ id: 'late', title: 'File the tax return', difficulty: 'medium', xp: 25, deadline: '2026-03-12T17:00:00.000Z' });

  it('asks how it went, completes on Escape, toasts the XP and undoes', async () => {
    const { page } = await open([...base(), overdueHard]);
    await row(page, 'late').getByRole('checkbox').click();
    const prompt = page.getByTestId('quality-prompt');
    await expect.poll(() => prompt.count()).toBe(1);
    expect(await prompt.textContent()).toContain('File the tax return');
    await page.keyboard.press('Escape');
    await expect.poll(() => toast(page).textContent()).toBe('+25 XPUndo');
    await expect.poll(() => prompt.count()).toBe(0);
    // Checked and struck through, it stays under Overdue while the screen is shown.
    expect(await checked(page, 'late')).toBe('true');
    expect(await rowIds(page, 'overdue')).toEqual(['late']);
    expect(await page.getByTestId('today-summary').textContent()).toBe('Done 1 of 1');

    await toast(page).getByRole('button', { name: 'Undo' }).click();
    await expect.poll(() => checked(page, 'late')).toBe('false');
    expect(await page.getByTestId('today-summary').textContent()).toBe('Done 0 of 1 · +25 XP left today');
  });

  it('completes with the chosen quality and counts a level reached', async () => {
    const { page } = await open([...base(), overdueHard, taskRow({ id: 'big', title: 'Ship it', difficulty: 'epic', xp: 500, deadline: END_OF_TODAY })]);
    await row(page, 'big').getByRole('checkbox').click();
    await page.getByTestId('quality-prompt').getByRole('button', { name: 'Great' }).click();
    await expect.poll(() => toast(page).textContent()).toBe('Level 2!Undo');
    expect(await checked(page, 'big')).toBe('true');
  });

  it('walks stage, plan and goal when the last task of the stage is done', async () => {
    const seed = [
      ...base(),
      goalRow({ id: 'g1', title: 'Run a marathon', bonusXp: 100 }),
      planRow({ id: 'p1', title: 'Spring block', goalId: 'g1' }),
      stageRow({ id: 's1', title: 'Base miles', planId: 'p1' }),
      taskRow({ id: 'last', title: 'Long run', stageId: 's1', deadline: END_OF_TODAY }),
    ];
    const { page } = await open(seed);
    await row(page, 'last').getByRole('checkbox').click();
    // The completion made the stage ready: no undo on this toast.
    await expect.poll(() => toast(page).textContent()).toBe('+10 XP');
    const chain = page.getByTestId('chain-dialog');
    await expect.poll(() => chain.getAttribute('data-step')).toBe('stage');
    expect(await chain.locator('h3').textContent()).toBe('Stage "Base miles" can be closed');
    expect(await chain.textContent()).toContain('All stage tasks are done');
    await chain.getByRole('button', { name: 'Close stage' }).click();
    await expect.poll(() => chain.getAttribute('data-step')).toBe('plan');
    expect(await chain.locator('h3').textContent()).toBe('Plan "Spring block" is finished');
    expect(await chain.textContent()).toContain('Close the plan and the goal "Run a marathon"?');
    await chain.getByRole('button', { name: 'Close plan' }).click();
    await expect.poll(() => chain.getAttribute('data-step')).toBe('goal');
    expect(await chain.textContent()).toContain('All plans for this goal are closed');
    await chain.getByRole('button', { name: 'Finish goal' }).click();
    await expect.poll(() => toast(page).textContent()).toBe('Goal closed · +100 XP');
    await expect.poll(() => chain.count()).toBe(0);
  });

  it('keeps the row’s own check-in for streak tasks: the already note, no prompt, no toast', async () => {
    const streak = taskRow({ id: 'st', title: 'Push-ups', kind: 'streak', difficulty: 'hard', targetCount: 30, currentCount: 3, checkIns: ['2026-03-14'], deadline: END_OF_TODAY });
    const { page } = await open([...base(), streak]);
    await row(page, 'st').getByRole('checkbox').click();
    await expect.poll(() => row(page, 'st').getByText('Already checked in today, the next one counts tomorrow').count()).toBe(1);
    expect(await page.getByTestId('quality-prompt').count()).toBe(0);
    expect(await toast(page).count()).toBe(0);
    expect(await row(page, 'st').textContent()).toContain('3 / 30');
  });
});

describe('today’s states', () => {
  it('a brand-new store says Start small; one goal without tasks says Nothing for today', async () => {
    const empty = await open();
    await expect.poll(() => empty.page.getByText('Start small').count()).toBe(1);
    await empty.page.getByRole('button', { name: 'First task' }).click();
    await expect.poll(() => path(empty.page)).toBe('/tasks/new');

    const withGoal = await open([...base(), goalRow({ id: 'g1' })]);
    await expect.poll(() => withGoal.page.getByText('Nothing for today').count()).toBe(1);
    expect(await withGoal.page.getByText('Start small').count()).toBe(0);
  });

  it('in pause mode shows the pill and the quests caption, and the quests card is no coach target', async () => {
    const { page } = await open(base({ pauseMode: true }));
    await expect.poll(() => page.getByText('Pause mode', { exact: true }).count()).toBe(1);
    const quests = page.getByTestId('quests-card');
    expect(await quests.textContent()).toContain('Pause mode: no quests are handed out');
    expect(await quests.getAttribute('data-coach-target')).toBeNull();
  });

  it('plans the evening off once; a rest block made elsewhere counts too', async () => {
    const { page } = await open([...base(), habitRow({ id: 'h1', title: 'Stretch' })]);
    const rest = page.getByTestId('rest-card');
    await rest.getByRole('button', { name: 'Plan 19:00-23:00' }).click();
    await expect.poll(() => rest.getByRole('button', { name: 'Planned for today ✓' }).isDisabled()).toBe(true);
    expect(await toast(page).textContent()).toBe('Rest planned · +8 XP if honored');

    const other = await open([...base(), blockRow({ id: 'b1', start: '2026-03-14T17:00:00.000Z', end: '2026-03-14T19:00:00.000Z' })]);
    await expect.poll(() => other.page.getByTestId('rest-card').getByText('Planned for today ✓').count()).toBe(1);
  });

  it('with a day start of 20 plans the last four hours of the logical day and pays them on that day', async () => {
    // 10:30 on the 14th is still the logical 13th, which ends at 20:00 today.
    const { page } = await open(base({ dayStartHour: 20 }));
    const rest = page.getByTestId('rest-card');
    await rest.getByRole('button', { name: 'Plan 16:00-20:00' }).click();
    await expect.poll(() => rest.getByRole('button', { name: 'Planned for today ✓' }).isDisabled()).toBe(true);

    // 20:30: the 14th has begun and the evening of the 13th is paid.
    await moveClock(page, '2026-03-14T19:30:00Z');
    await expect.poll(() => toast(page).textContent()).toBe('Rest honored · +8 XP');
    expect(await rest.getByRole('button', { name: 'Plan 16:00-20:00' }).count()).toBe(1);
  });

  it('checks a habit in with an XP toast and lists the all-habits quest only while a habit is due', async () => {
    const { page } = await open([...base(), habitRow({ id: 'h1', title: 'Stretch', xpPerCheckIn: 5 })]);
    await page.getByRole('checkbox', { name: 'Stretch' }).click();
    await expect.poll(() => toast(page).textContent()).toBe('+5 XP');
    expect(await page.getByTestId('quests-card').textContent()).toContain('Check off every habit');

    const none = await open([...base(), habitRow({ id: 'h1', title: 'Weekdays only', cadence: { type: 'weekdays' } })]);
    await expect.poll(() => none.page.getByTestId('quests-card').textContent()).toContain('Close');
    expect(await none.page.getByTestId('quests-card').textContent()).not.toContain('Check off every habit');
  });
});

describe('the daily upkeep on every showing', () => {
  it('a second visit in the same period writes nothing', async () => {
    const { page } = await open([...base(), taskRow({ id: 't', title: 'Something', deadline: END_OF_TODAY })], { before: recordWrites });
    await expect.poll(() => page.getByTestId('quests-card').locator('[data-quest]').count()).toBeGreaterThan(0);
    await page.waitForTimeout(500);
    const before = (await writesSoFar(page)).length;
    await page.getByTestId('rail').getByRole('link', { name: 'Tasks' }).click();
    await expect.poll(() => path(page)).toBe('/tasks');
    await page.getByTestId('rail').getByRole('link', { name: 'Today' }).click();
    await expect.poll(() => page.getByTestId('quests-card').locator('[data-quest]').count()).toBeGreaterThan(0);
    await page.waitForTimeout(500);
    expect((await writesSoFar(page)).slice(before)).toEqual([]);
  });
});

describe('left open overnight', () => {
  it('moves a task from Today to Overdue, and lists it once when it is checked off there', async () => {
    const { page } = await open([...base({ qualityPromptEnabled: false }), taskRow({ id: 'x', title: 'Water the plants', deadline: END_OF_TODAY })]);
    expect(await rowIds(page, 'today')).toEqual(['x']);
    await moveClock(page, NEXT_DAY);
    await expect.poll(() => rowIds(page, 'overdue')).toEqual(['x']);
    await row(page, 'x').getByRole('checkbox').click();
    await expect.poll(() => checked(page, 'x')).toBe('true');
    expect(await page.locator('[data-task-row="x"]').count()).toBe(1);
    expect(await rowIds(page, 'overdue')).toEqual(['x']);
  });

  it('hands out the new day\'s quests and pays the evening\'s rest once the day has turned, without leaving the screen', async () => {
    // Rest from 19:00 to 23:00 on the 14th, planned two weeks ahead; no habit is due, so two daily quests show.
    const { page } = await open([...base(), blockRow({ id: 'evening', start: '2026-03-14T18:00:00.000Z', end: '2026-03-14T22:00:00.000Z' })]);
    const shown = () => page.getByTestId('quests-card').locator('[data-quest]').evaluateAll((els) => els.map((e) => e.getAttribute('data-quest')));
    await expect.poll(shown).toEqual(['quest:daily:2026-03-14:closeTasks', 'quest:daily:2026-03-14:earnXp']);

    await moveClock(page, NEXT_DAY);
    await expect.poll(shown).toEqual(['quest:daily:2026-03-15:closeTasks', 'quest:daily:2026-03-15:earnXp']);
    await expect.poll(() => toast(page).textContent()).toBe('Rest honored · +8 XP');
    expect(await page.getByTestId('quests-card').getByText('No active quests').count()).toBe(0);
  });
});
