import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Locator, Page } from 'playwright-core';
import { startHarness, type Harness, type SeedStatement } from './harness';

let h: Harness;
beforeAll(async () => {
  h = await startHarness();
}, 120_000);
afterAll(async () => {
  await h?.close();
});

// Wednesday 11 March 2026, 09:00 in Berlin.
const NOW = '2026-03-11T08:00:00Z';
const DSH = 4;

function taskRow(id: string, title: string, minutes: number): SeedStatement {
  return {
    sql: `INSERT INTO tasks (id, title, kind, difficulty, xp, status, subtasks, current_count, check_ins, created_at, updated_at, estimated_minutes)
      VALUES (?, ?, 'one_off', 'easy', 10, 'open', '[]', 0, '[]', '2026-03-01T10:00:00.000Z', '2026-03-01T10:00:00.000Z', ?)`,
    params: [id, title, minutes],
  };
}

async function openSchedule(path: string, seed: SeedStatement[] = []): Promise<Page> {
  const { page } = await h.openApp({ now: NOW, path, seed });
  await page.getByTestId('schedule-screen').waitFor();
  return page;
}

const tile = (page: Page, weekday: string, hour: string) => page.getByRole('button', { name: `New event, ${weekday} ${hour}`, exact: true });
const chips = (page: Page, title: string) => page.locator('[data-item-key^="b-"]', { hasText: title });

async function scrollToHour(page: Page, hour: number) {
  await page.getByTestId('grid-viewport').evaluate((el, top) => (el.scrollTop = top), (hour - DSH) * 44);
}

async function pointAt(page: Page, dayKey: string, hour: number, minute = 0) {
  const box = (await page.locator(`[data-day-col="${dayKey}"]`).boundingBox())!;
  return { x: box.x + 30, y: box.y + (((hour - DSH) * 60 + minute) / 1440) * box.height };
}

const frames = (page: Page) => page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));

async function drag(page: Page, from: { x: number; y: number }, to: () => Promise<{ x: number; y: number }>) {
  await page.mouse.move(from.x, from.y);
  await page.mouse.down();
  const first = await to();
  await page.mouse.move(first.x, first.y, { steps: 8 });
  await frames(page);
  const settled = await to();
  await page.mouse.move(settled.x, settled.y);
  await frames(page);
  await page.mouse.up();
}

async function scope(page: Page, choice: string) {
  await page.getByRole('radio', { name: choice }).click();
  await page.getByTestId('scope-ok').click();
  await page.getByTestId('scope-ok').waitFor({ state: 'detached' });
}

/** The start and end a chip's edit dialog shows, read and closed again. */
async function timesOf(page: Page, chip: Locator): Promise<string> {
  await chip.click();
  const start = await page.getByTestId('edit-start').inputValue();
  const end = await page.getByTestId('edit-end').inputValue();
  await page.keyboard.press('Escape');
  await page.getByTestId('edit-start').waitFor({ state: 'detached' });
  return `${start}-${end}`;
}

async function setTime(page: Page, testId: string, value: string) {
  await page.getByTestId(testId).fill(value);
}

describe('schedule screen', () => {
  it('a weekly busy series: created on a Wednesday, one occurrence moved, one deleted, then all deleted', async () => {
    const page = await openSchedule('/schedule?view=week&day=2026-03-11');
    await scrollToHour(page, 8);
    await tile(page, 'Wed', '10:00').click();
    await page.getByRole('tab', { name: 'Busy' }).click();
    await page.getByTestId('block-name').fill('Gym');
    await page.getByRole('button', { name: 'Repeat' }).click();
    await page.getByRole('option', { name: 'Every week on Wed' }).click();
    await page.getByTestId('block-add').click();
    await page.getByText('Added').waitFor();

    await expect.poll(() => chips(page, 'Gym').count()).toBe(1);
    expect(await timesOf(page, chips(page, 'Gym'))).toBe('10:00-11:00');
    // Next week holds the next occurrence, on Wednesday the 18th.
    await page.getByTestId('schedule-next').click();
    await expect.poll(() => page.locator('[data-day-col="2026-03-18"] [data-item-key^="b-"]', { hasText: 'Gym' }).count()).toBe(1);

    // Move this week's occurrence only.
    await chips(page, 'Gym').click();
    await setTime(page, 'edit-start', '12:00');
    await setTime(page, 'edit-end', '13:30');
    await page.getByTestId('edit-save').click();
    expect(await page.getByRole('radio', { name: 'This event' }).getAttribute('aria-checked')).toBe('true');
    await scope(page, 'This event');
    await expect.poll(() => timesOf(page, chips(page, 'Gym'))).toBe('12:00-13:30');
    await page.getByTestId('schedule-prev').click();
    await page.locator('[data-day-col="2026-03-11"] [data-item-key^="b-"]', { hasText: 'Gym' }).waitFor();
    expect(await timesOf(page, chips(page, 'Gym'))).toBe('10:00-11:00');

    // Delete the occurrence of the week after next; the others stay.
    await page.getByTestId('schedule-next').click();
    await page.getByTestId('schedule-next').click();
    await expect.poll(() => page.locator('[data-day-col="2026-03-25"] [data-item-key^="b-"]', { hasText: 'Gym' }).count()).toBe(1);
    await chips(page, 'Gym').click();
    await page.getByTestId('edit-delete').click();
    await scope(page, 'This event');
    await expect.poll(() => chips(page, 'Gym').count()).toBe(0);
    await page.getByTestId('schedule-next').click();
    await expect.poll(() => chips(page, 'Gym').count()).toBe(1);

    // All events: every week is empty again.
    await chips(page, 'Gym').click();
    await page.getByTestId('edit-delete').click();
    await scope(page, 'All events');
    await expect.poll(() => chips(page, 'Gym').count()).toBe(0);
    for (let i = 0; i < 3; i += 1) await page.getByTestId('schedule-prev').click();
    await expect.poll(() => page.locator('[data-day-col="2026-03-11"]').count()).toBe(1);
    expect(await chips(page, 'Gym').count()).toBe(0);
    await page.getByTestId('schedule-next').click();
    await expect.poll(() => page.locator('[data-day-col="2026-03-18"]').count()).toBe(1);
    expect(await chips(page, 'Gym').count()).toBe(0);
  });

  it('a "this and following" edit across the spring change keeps the series at its wall time', async () => {
    // Berlin moves its clocks on Sunday 29 March 2026.
    const page = await openSchedule('/schedule?view=week&day=2026-03-23');
    await scrollToHour(page, 7);
    await tile(page, 'Thu', '09:00').click();
    await page.getByRole('tab', { name: 'Busy' }).click();
    await page.getByTestId('block-name').fill('Standup');
    await page.getByRole('button', { name: 'Repeat' }).click();
    await page.getByRole('option', { name: 'Every day' }).click();
    await page.getByTestId('block-add').click();
    // Thursday's occurrence moves to 08:30-09:15 for it and every later day.
    await page.locator('[data-day-col="2026-03-27"] [data-item-key^="b-"]', { hasText: 'Standup' }).click();
    await setTime(page, 'edit-start', '08:30');
    await setTime(page, 'edit-end', '09:15');
    await page.getByTestId('edit-save').click();
    await scope(page, 'This and following events');
    const on = (day: string) => page.locator(`[data-day-col="${day}"] [data-item-key^="b-"]`, { hasText: 'Standup' });
    await expect.poll(() => timesOf(page, on('2026-03-27'))).toBe('08:30-09:15');
    expect(await timesOf(page, on('2026-03-26'))).toBe('09:00-10:00');
    expect(await timesOf(page, on('2026-03-29'))).toBe('08:30-09:15');
    await page.getByTestId('schedule-next').click();
    await on('2026-03-30').waitFor();
    expect(await timesOf(page, on('2026-03-30'))).toBe('08:30-09:15');
    expect(await timesOf(page, on('2026-04-02'))).toBe('08:30-09:15');
  });

  it('a task dragged from the panel lands on the grid, leaves the panel, and moves by drag', async () => {
    const page = await openSchedule('/schedule?view=week&day=2026-03-11', [taskRow('report', 'Write report', 45)]);
    const panelRow = page.locator('[data-drag-task-id="report"]');
    await panelRow.waitFor();
    await scrollToHour(page, 8);
    const from = (await panelRow.boundingBox())!;
    await drag(page, { x: from.x + 20, y: from.y + 10 }, () => pointAt(page, '2026-03-12', 10));
    const chip = page.locator('[data-item-key="t-report"]');
    await expect.poll(() => chip.count()).toBe(1);
    expect(await timesOf(page, chip)).toBe('10:00-10:45');
    await expect.poll(() => panelRow.count()).toBe(0);
    expect(await page.locator('[data-day-col="2026-03-12"] [data-item-key="t-report"]').count()).toBe(1);

    const box = (await chip.boundingBox())!;
    await drag(page, { x: box.x + 10, y: box.y + 6 }, async () => {
      const to = await pointAt(page, '2026-03-13', 13);
      return { x: to.x, y: to.y + 6 };
    });
    await expect.poll(() => page.locator('[data-day-col="2026-03-13"] [data-item-key="t-report"]').count()).toBe(1);
    expect(await timesOf(page, chip)).toBe('13:00-13:45');

    // Deleting a task chip that has no block unschedules the task: it goes back to the panel.
    await chip.click();
    await page.getByTestId('edit-delete').click();
    await expect.poll(() => chip.count()).toBe(0);
    await panelRow.waitFor();
  });

  it('the week badge shows from 1280 points wide and is missing below', async () => {
    const page = await openSchedule('/schedule?view=week&day=2026-03-11');
    await page.getByText('Week 11', { exact: true }).waitFor();
    await page.setViewportSize({ width: 1100, height: 720 });
    await page.getByText('Week 11', { exact: true }).waitFor({ state: 'detached' });
  });

  it('a day template is saved and applied to another day', async () => {
    const page = await openSchedule('/schedule?view=day&day=2026-03-11');
    await page.getByRole('button', { name: 'New template' }).click();
    const create = page.getByTestId('template-create');
    expect(await create.isDisabled()).toBe(true);
    await page.getByTestId('template-name').fill('Workday');
    await page.getByRole('button', { name: '+ Block' }).click();
    const second = page.getByTestId('template-row').nth(1);
    await second.getByRole('textbox', { name: 'Block' }).fill('Evening off');
    await create.click();
    await page.getByText('Template "Workday" created').waitFor();

    await page.getByTestId('schedule-next').click();
    await page.getByRole('button', { name: 'Workday Apply' }).click();
    await page.getByText('"Workday" applied for').waitFor();
    const day = page.locator('[data-day-col="2026-03-12"]');
    await expect.poll(() => day.locator('[data-item-key^="b-"]').count()).toBe(2);
    expect(await timesOf(page, day.locator('[data-item-key^="b-"]', { hasText: 'Work' }).first())).toBe('09:00-18:00');
    expect(await timesOf(page, day.locator('[data-item-key^="b-"]', { hasText: 'Evening off' }))).toBe('19:00-23:00');
    await page.getByTestId('schedule-prev').click();
    await expect.poll(() => page.locator('[data-day-col="2026-03-11"]').count()).toBe(1);
    expect(await page.locator('[data-item-key^="b-"]').count()).toBe(0);
  });

  it('month and year navigation land on the chosen day, and the route view is not stored', async () => {
    const page = await openSchedule('/schedule?view=month&day=2026-03-15');
    expect(await page.getByTestId('schedule-title').textContent()).toBe('March 2026');
    expect(await page.evaluate(() => localStorage.getItem('schedule-view-mode'))).toBeNull();
    await page.getByTestId('schedule-next').click();
    await expect.poll(() => page.getByTestId('schedule-title').textContent()).toBe('April 2026');
    await page.locator('[data-testid="month-grid"] [data-day="2026-04-09"]').click();
    await expect.poll(() => page.locator('[data-day-col="2026-04-09"]').count()).toBe(1);
    expect(await page.locator('[data-day-col]').count()).toBe(1);

    await page.getByRole('tab', { name: 'Year' }).click();
    await expect.poll(() => page.evaluate(() => localStorage.getItem('schedule-view-mode'))).toBe('year');
    await expect.poll(() => page.getByTestId('schedule-title').textContent()).toBe('2026');
    await page.getByTestId('schedule-next').click();
    await expect.poll(() => page.getByTestId('schedule-title').textContent()).toBe('2027');
    await page.getByRole('button', { name: 'February', exact: true }).click();
    await expect.poll(() => page.getByTestId('schedule-title').textContent()).toBe('February 2027');
    await page.getByRole('tab', { name: 'Year' }).click();
    await page.locator('[data-testid="year-view"] [data-day="2027-07-21"]').first().click();
    await expect.poll(() => page.locator('[data-day-col="2027-07-21"]').count()).toBe(1);
    expect(await page.getByTestId('schedule-title').textContent()).toBe('July 2027');
  });
  it('at 1100x720 and scale 1.4 the wheel over the month scrolls down to the panel below it before it turns the month', async () => {
    const page = await openSchedule('/schedule?view=month&day=2026-03-15');
    await page.setViewportSize({ width: 1100, height: 720 });
    for (let i = 0; i < 8; i++) await page.keyboard.press('Control+Equal');
    const panel = page.getByText('Day templates');
    const inWindow = () => panel.evaluate((el) => el.getBoundingClientRect().top < window.innerHeight);
    await expect.poll(inWindow).toBe(false);
    const grid = (await page.getByTestId('month-grid').boundingBox())!;
    await page.mouse.move(grid.x + grid.width / 2, grid.y + 120);
    // Short wheels, as a trackpad sends, until the panel shows or the month turns.
    for (let i = 0; i < 40 && !(await inWindow()); i++) {
      await page.mouse.wheel(0, 50);
      await page.waitForTimeout(30);
    }
    expect(await page.getByTestId('schedule-title').textContent()).toBe('March 2026');
    expect(await inWindow()).toBe(true);
    // With the page at its end, a wheel over what shows of the grid turns the month.
    const shown = await page.getByTestId('month-grid').evaluate((grid) => {
      const scroller = grid.parentElement!.closest('[style*="overflow-y: auto"]')!;
      scroller.scrollBy(0, 10_000);
      const g = grid.getBoundingClientRect();
      const top = Math.max(g.top, scroller.getBoundingClientRect().top);
      return { x: g.left + g.width / 2, y: (top + g.bottom) / 2, height: g.bottom - top };
    });
    expect(shown.height).toBeGreaterThan(20);
    await page.mouse.move(shown.x, shown.y);
    for (let i = 0; i < 40 && (await page.getByTestId('schedule-title').textContent()) === 'March 2026'; i++) {
      await page.mouse.wheel(0, 50);
      await page.waitForTimeout(30);
    }
    expect(await page.getByTestId('schedule-title').textContent()).toBe('April 2026');
  });

  it('period and view keys move the open schedule, and the view they pick is remembered', async () => {
    const page = await openSchedule('/schedule?view=week');
    await page.keyboard.press(']');
    await expect.poll(() => page.locator('[data-day-col="2026-03-18"]').count()).toBe(1);
    await page.keyboard.press('k');
    await expect.poll(() => page.locator('[data-day-col="2026-03-11"]').count()).toBe(1);
    await page.keyboard.press('j');
    await page.keyboard.press('t');
    await expect.poll(() => page.locator('[data-day-col="2026-03-11"]').count()).toBe(1);
    await page.keyboard.press('d');
    await expect.poll(() => page.locator('[data-day-col]').count()).toBe(1);
    await page.keyboard.press('m');
    await page.getByTestId('month-grid').waitFor();
    await expect.poll(() => page.evaluate(() => localStorage.getItem('schedule-view-mode'))).toBe('month');
  });
});
