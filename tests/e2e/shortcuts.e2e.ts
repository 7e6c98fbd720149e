import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { startHarness, type Harness, type SeedStatement } from './harness';

let h: Harness;
beforeAll(async () => {
  h = await startHarness();
});
afterAll(async () => {
  await h?.close();
});

const path = (page: Page) => new URL(page.url()).pathname;
const frameZoom = (page: Page) => page.getByTestId('frame').evaluate((el) => getComputedStyle(el).zoom);
const palette = (page: Page) => page.getByTestId('palette');
const rowTitles = (page: Page) => page.locator('[data-testid="palette-results"] [role="option"]').evaluateAll((rows) => rows.map((r) => r.querySelector('span:not([aria-hidden])')?.textContent ?? ''));

function task(id: string, title: string, extra: { status?: string; deadline?: string | null; parent?: string | null; xp?: number } = {}): SeedStatement {
  return {
    sql: `INSERT INTO tasks (id, title, kind, difficulty, xp, deadline, status, subtasks, current_count, check_ins, created_at, updated_at, dirty, parent_task_id)
      VALUES (?, ?, 'single', 'hard', ?, ?, ?, '[]', 0, '[]', '2026-03-01T10:00:00.000Z', '2026-03-01T10:00:00.000Z', 0, ?)`,
    params: [id, title, extra.xp ?? 40, extra.deadline ?? null, extra.status ?? 'open', extra.parent ?? null],
  };
}

function habit(id: string, title: string, streak: number, archived = false): SeedStatement {
  return {
    sql: `INSERT INTO habits (id, title, sphere_id, polarity, cadence, xp_per_check_in, coin_penalty, current_streak, best_streak, freezes_left, check_ins, is_archived, created_at, updated_at, dirty)
      VALUES (?, ?, 'health', 'positive', '{"type":"daily"}', 10, 0, ?, ?, 0, '[]', ?, '2026-03-01T10:00:00.000Z', '2026-03-01T10:00:00.000Z', 0)`,
    params: [id, title, streak, streak, archived ? 1 : 0],
  };
}

function goal(id: string, title: string, status = 'active'): SeedStatement {
  return {
    sql: `INSERT INTO goals (id, title, primary_sphere_id, secondary_sphere_ids, difficulty, bonus_xp, status, progress_mode, created_at, updated_at, dirty)
      VALUES (?, ?, 'career', '[]', 'medium', 100, ?, 'auto', '2026-03-01T10:00:00.000Z', '2026-03-01T10:00:00.000Z', 0)`,
    params: [id, title, status],
  };
}

describe('go-to sequences', () => {
  it('G then a key opens its screen; a key after G that matches nothing is swallowed', async () => {
    const { page } = await h.openApp({ path: '/stats' });
    for (const [key, route] of [
      ['t', '/today'],
      ['k', '/tasks'],
      ['c', '/schedule'],
      ['h', '/habits'],
      ['g', '/goals'],
      ['r', '/rewards'],
      ['s', '/stats'],
      ['a', '/agent'],
      [',', '/settings'],
    ] as const) {
      // Let the previous screen finish mounting, so a long render does not fall between the two keys.
      await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
      await page.keyboard.press('g');
      await page.keyboard.press(key);
      await expect.poll(() => path(page)).toBe(route);
    }
    // "n" alone would open the new task form; right after "g" it belongs to the sequence.
    await page.keyboard.press('g');
    await page.keyboard.press('n');
    await page.waitForTimeout(300);
    expect(path(page)).toBe('/settings');
  });

  it('a key after the deadline counts afresh', async () => {
    const { page } = await h.openApp({ path: '/today' });
    await page.keyboard.press('g');
    await page.waitForTimeout(1700);
    await page.keyboard.press('n');
    await expect.poll(() => path(page)).toBe('/tasks/new');
  });

  it('Ctrl+, opens the settings', async () => {
    const { page } = await h.openApp({ path: '/today' });
    await page.keyboard.press('Control+Comma');
    await expect.poll(() => path(page)).toBe('/settings');
  });
});

describe('create from a list screen', () => {
  it.each([
    ['/goals', '/goals/new'],
    ['/habits', '/habits/new'],
    ['/rewards', '/rewards/new'],
    ['/tasks', '/tasks/new'],
  ])('N on %s opens %s, and N on the open form does nothing more', async (from, to) => {
    const { page } = await h.openApp({ path: from });
    await page.keyboard.press('n');
    await expect.poll(() => path(page)).toBe(to);
    // The form's layer mounts a moment after the address changes.
    await page.locator('[aria-modal="true"]').first().waitFor({ state: 'attached' });
    const entries = await page.evaluate(() => history.length);
    await page.keyboard.press('n');
    await page.waitForTimeout(200);
    expect(path(page)).toBe(to);
    expect(await page.evaluate(() => history.length)).toBe(entries);
  });

  it('N on the schedule asks for a new block on the same route', async () => {
    const { page } = await h.openApp({ path: '/schedule' });
    await page.keyboard.press('n');
    await expect.poll(() => new URL(page.url()).search).toBe('?add=block');
    expect(path(page)).toBe('/schedule');
  });
});

describe('scale and sidebar shortcuts', () => {
  it('Ctrl+= and Ctrl+- step the interface scale, held keys stop at the limit, Ctrl+0 resets', async () => {
    const { page } = await h.openApp();
    await page.keyboard.press('Control+Equal');
    await expect.poll(() => frameZoom(page)).toBe('1.05');
    await page.keyboard.press('Control+Minus');
    await page.keyboard.press('Control+Minus');
    await expect.poll(() => frameZoom(page)).toBe('0.95');
    // A held key repeats; the scale stops at 1.4.
    await page.evaluate(() => {
      for (let i = 0; i < 20; i++) window.dispatchEvent(new KeyboardEvent('keydown', { key: '=', code: 'Equal', ctrlKey: true, repeat: i > 0, cancelable: true }));
    });
    await expect.poll(() => frameZoom(page)).toBe('1.4');
    await page.keyboard.press('Control+Digit0');
    await expect.poll(() => frameZoom(page)).toBe('1');
  });

  it('a held Ctrl+B toggles the sidebar once', async () => {
    const { page } = await h.openApp();
    const width = () => page.getByTestId('rail').evaluate((el) => el.getBoundingClientRect().width);
    const before = await width();
    await page.evaluate(() => {
      for (let i = 0; i < 5; i++) window.dispatchEvent(new KeyboardEvent('keydown', { key: 'b', code: 'KeyB', ctrlKey: true, repeat: i > 0, cancelable: true }));
    });
    await expect.poll(width).toBe(60);
    expect(before).toBeGreaterThan(60);
  });
});

describe('the shortcuts sheet', () => {
  it('opens with ?, lists Ctrl+K for the palette, closes with ? and with Escape', async () => {
    const { page } = await h.openApp();
    await page.keyboard.press('Shift+Slash');
    const sheet = page.getByTestId('shortcuts-sheet');
    await sheet.waitFor();
    expect(await sheet.getByRole('heading', { level: 1 }).textContent()).toBe('Keyboard shortcuts');
    const paletteRow = sheet.locator('[data-shortcut="palette"]');
    expect((await paletteRow.innerText()).replace(/\s+/g, ' ')).toBe('Search and commands Ctrl K');
    expect((await sheet.locator('[data-shortcut="goSettings"]').innerText()).replace(/\s+/g, ' ')).toBe('Go to Settings G then , or Ctrl ,');
    expect(await sheet.locator('h3').allTextContents()).toEqual(['General', 'Dialogs and fields', 'Go to a screen', 'Schedule']);
    await page.keyboard.press('Shift+Slash');
    await sheet.waitFor({ state: 'detached' });
    await page.keyboard.press('Control+Slash');
    await sheet.waitFor();
    await page.keyboard.press('Escape');
    await sheet.waitFor({ state: 'detached' });
  });

  it('single keys stay off while it is open, and Ctrl+K swaps it for the palette', async () => {
    const { page } = await h.openApp({ path: '/today' });
    await page.keyboard.press('Shift+Slash');
    await page.getByTestId('shortcuts-sheet').waitFor();
    await page.keyboard.press('g');
    await page.keyboard.press('k');
    await page.keyboard.press('n');
    await page.waitForTimeout(200);
    expect(path(page)).toBe('/today');
    await page.keyboard.press('Control+k');
    await palette(page).waitFor();
    await page.getByTestId('shortcuts-sheet').waitFor({ state: 'detached' });
    // "?" types into the palette's field instead of opening the sheet over it.
    await page.keyboard.press('Shift+Slash');
    expect(await page.getByRole('textbox', { name: 'Search tasks, habits, goals...' }).inputValue()).toBe('?');
  });

  it('with the create menu open only bindings with Ctrl run', async () => {
    const { page } = await h.openApp({ path: '/today' });
    await page.getByRole('button', { name: 'Create', exact: true }).click();
    await page.getByTestId('create-menu').waitFor();
    await page.keyboard.press('Shift+Slash');
    await page.keyboard.press('n');
    await page.waitForTimeout(200);
    expect(await page.getByTestId('shortcuts-sheet').count()).toBe(0);
    expect(path(page)).toBe('/today');
    await page.keyboard.press('Control+Equal');
    await expect.poll(() => frameZoom(page)).toBe('1.05');
  });
});

describe('the command palette', () => {
  const seed = [
    task('t1', 'Pay the gas bill', { deadline: '2026-03-09T12:00:00.000Z' }),
    task('t2', 'Book the gas check', { status: 'done' }),
    task('t3', 'Gas meter photo', { deadline: '2026-03-10T15:00:00.000Z' }),
    task('t4', 'Gas later', { deadline: '2026-03-12T15:00:00.000Z' }),
    task('t5', 'Gas subtask', { parent: 't1' }),
    task('t6', 'Gas archived', { status: 'archived' }),
    habit('h1', 'Gas station walk', 3),
    habit('h2', 'Old gas habit', 0, true),
    goal('g1', 'Gas-free home'),
  ];

  it('with an empty query lists only the actions, and the search button opens it', async () => {
    const { page } = await h.openApp({ seed });
    await page.getByRole('button', { name: /^Search, Control K$/ }).click();
    await palette(page).waitFor();
    // Only the actions, though the seeded records would match an empty text.
    const keys = await page.locator('[role="option"]').evaluateAll((rows) => rows.map((r) => r.getAttribute('data-key')));
    expect(keys).toHaveLength(12);
    expect(keys.every((k) => k?.startsWith('a-'))).toBe(true);
    // Up from the first row wraps to the last one; Enter runs it.
    await page.keyboard.press('ArrowUp');
    expect(await page.locator('[role="option"][aria-selected="true"]').getAttribute('data-key')).toBe('a-shortcuts');
    await page.keyboard.press('Enter');
    await page.getByTestId('shortcuts-sheet').waitFor();
    // The palette leaves with its closing animation.
    await expect.poll(() => palette(page).count()).toBe(0);
  });

  it('a typed query lists records first with their dates and XP, then the matching actions and the create action', async () => {
    const { page } = await h.openApp({ seed, now: '2026-03-10T09:00:00Z' });
    await page.keyboard.press('Control+k');
    await page.keyboard.type('gas');
    await expect
      .poll(() => rowTitles(page))
      .toEqual(['Pay the gas bill', 'Gas meter photo', 'Gas later', 'Book the gas check', 'Gas station walk', 'Gas-free home', 'Create task "gas"']);
    const row = (key: string) => page.locator(`[data-key="${key}"]`);
    expect(await row('t-t1').innerText()).toContain('Hard · Overdue 1 day');
    expect(await row('t-t1').innerText()).toContain('+40 XP');
    expect(await row('t-t1').locator('b').textContent()).toBe('gas');
    expect(await row('t-t3').innerText()).toContain('Hard · Today');
    expect(await row('t-t4').innerText()).not.toMatch(/Today|Overdue/);
    expect(await row('t-t2').innerText()).toContain('Done');
    expect(await row('t-t2').innerText()).not.toContain('XP');
    expect(await row('h-h1').innerText()).toContain('Habit · 3-day streak');
    expect(await row('g-g1').innerText()).toContain('Goal');
    expect(await row('a-create').innerText()).toContain('Ctrl+Enter');

    await page.getByTestId('palette-card').getByRole('textbox').fill('go');
    const titles = await rowTitles(page);
    expect(titles.filter((t) => t.startsWith('Go to'))).toHaveLength(10);
    expect(titles).not.toContain('New task');
    expect(titles.at(-1)).toBe('Create task "go"');

    await page.getByTestId('palette-card').getByRole('textbox').fill('Pay the gas');
    await page.keyboard.press('Enter');
    await expect.poll(() => path(page)).toBe('/tasks/t1');
    await palette(page).waitFor({ state: 'detached' });
  });

  it('Ctrl+Enter creates a task with the typed title even with another row selected; with no text it does nothing', async () => {
    const { page } = await h.openApp({ path: '/today' });
    await page.keyboard.press('Control+k');
    await page.keyboard.press('Control+Enter');
    await page.waitForTimeout(100);
    expect(await palette(page).count()).toBe(1);
    await page.keyboard.type('  Water the ferns ');
    await page.keyboard.press('ArrowDown');
    await page.keyboard.press('Control+Enter');
    await palette(page).waitFor({ state: 'detached' });
    expect(path(page)).toBe('/today');
    await page.keyboard.press('Control+k');
    await page.keyboard.type('ferns');
    await expect.poll(() => rowTitles(page)).toEqual(['Water the ferns', 'Create task "ferns"']);
    expect(await page.locator('[data-key^="t-"]').innerText()).toContain('Medium');
    await page.keyboard.press('Escape');
    await palette(page).waitFor({ state: 'detached' });
  });
});
