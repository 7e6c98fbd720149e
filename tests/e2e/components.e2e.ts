import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { buildKit } from './kit/buildKit';
import { startHarness, type Harness } from './harness';

let h: Harness;
beforeAll(async () => {
  h = await startHarness(await buildKit());
}, 120_000);
afterAll(async () => {
  await h?.close();
});

const open = (options: { now?: string; path?: string; before?: (page: Page) => Promise<unknown> } = {}) => h.openApp({ ...options, waitForReady: false });
const valueOf = (page: Page, id: string) => page.getByTestId(`${id}-value`).textContent();
const fieldText = (page: Page, id: string) => page.getByTestId(id).getByTestId('date-field-text').textContent();

describe('dialogs and toasts', () => {
  it('a destructive action confirms in a modal dialog, and the toast undo brings it back', async () => {
    const { page } = await open();
    await page.getByRole('button', { name: 'Delete note' }).click();
    const dialog = page.getByRole('dialog', { name: 'Delete this note?' });
    await dialog.waitFor();
    expect(await dialog.getAttribute('aria-modal')).toBe('true');
    // Escape (on release) dismisses without deleting.
    await page.keyboard.press('Escape');
    await dialog.waitFor({ state: 'detached' });
    expect(await page.getByTestId('notes').textContent()).toBe('Milk');

    await page.getByRole('button', { name: 'Delete note' }).click();
    await page.getByRole('button', { name: 'Confirm delete' }).click();
    expect(await page.getByTestId('notes').textContent()).toBe('');
    const toast = page.locator('[role="status"][aria-live="polite"]');
    expect(await toast.textContent()).toContain('Note deleted');
    await toast.getByRole('button', { name: 'Undo' }).click();
    expect(await page.getByTestId('notes').textContent()).toBe('Milk');
    expect(await toast.count()).toBe(0);
  });

  it('keeps keyboard focus inside an open dialog', async () => {
    const { page } = await open();
    await page.getByRole('button', { name: 'Delete note' }).click();
    await page.getByRole('dialog').waitFor();
    const focusInside = () => page.evaluate(() => document.activeElement?.closest('[role="dialog"]') !== null);
    for (let i = 0; i < 4; i++) {
      await page.keyboard.press('Tab');
      expect(await focusInside()).toBe(true);
    }
  });
});

describe('date fields', () => {
  it('reads a stored "DD.MM.YYYY HH:MM" value', async () => {
    const { page } = await open();
    expect(await fieldText(page, 'preset')).toBe('5 Jan 2026, 09:30');
  });

  it('a typed date and time emit "DD.MM.YYYY HH:MM"', async () => {
    const { page } = await open({ now: '2026-03-10T10:00:00Z' });
    await page.getByTestId('when').getByRole('button', { name: 'Date and time' }).click();
    const dialog = page.getByRole('dialog');
    await dialog.getByRole('textbox', { name: 'Time' }).fill('0930');
    await dialog.getByRole('textbox', { name: 'Date, DD.MM.YYYY' }).pressSequentially('15032026');
    expect(await valueOf(page, 'when')).toBe('15.03.2026 09:30');
    await dialog.getByRole('textbox', { name: 'Time' }).fill('2530');
    expect(await valueOf(page, 'when')).toBe('15.03.2026 23:30');
    await dialog.getByRole('button', { name: 'Done' }).click();
    expect(await fieldText(page, 'when')).toBe('15 Mar 2026, 23:30');
  });

  it('rejects 31.02.2026: the typed line turns to the danger colour and nothing is picked', async () => {
    const { page } = await open({ now: '2026-03-10T10:00:00Z' });
    const form = page.getByTestId('deadline');
    await form.getByRole('button', { name: 'Date' }).click();
    expect(await form.getByRole('alert').textContent()).toBe('Pick a date, or choose No deadline, to save');
    expect(await form.getByRole('button', { name: 'Save goal' }).isDisabled()).toBe(true);

    await form.getByRole('button', { name: 'Date', exact: true }).last().click();
    const line = page.getByRole('dialog').getByRole('textbox', { name: 'Date, DD.MM.YYYY' });
    await line.pressSequentially('31022026');
    expect(await line.inputValue()).toBe('31.02.2026');
    expect(await line.getAttribute('aria-invalid')).toBe('true');
    await line.press('Enter');
    expect(await valueOf(page, 'deadline')).toBe('');
    expect(await form.getByRole('alert').textContent()).toBe('Pick a date, or choose No deadline, to save');

    await line.fill('');
    await line.pressSequentially('28022026');
    await page.getByRole('dialog').waitFor({ state: 'detached' });
    expect(await valueOf(page, 'deadline')).toBe('28.02.2026');
    expect(await form.getByRole('alert').count()).toBe(0);
    expect(await form.getByRole('button', { name: 'Save goal' }).isDisabled()).toBe(false);
  });

  it("the picker's Today is the calendar date, not the logical day", async () => {
    // 00:30 in Berlin on 15 March; the logical day (starting at 04:00) is still the 14th.
    const { page } = await open({ now: '2026-03-14T23:30:00Z' });
    await page.getByTestId('day').getByRole('button', { name: 'Date', exact: true }).click();
    const dialog = page.getByRole('dialog');
    expect(await dialog.locator('[aria-current="date"]').getAttribute('data-day')).toBe('2026-03-15');
    await dialog.getByRole('button', { name: 'Today' }).click();
    await dialog.waitFor({ state: 'detached' });
    expect(await valueOf(page, 'day')).toBe('15.03.2026');
  });

  it('a date-only pick closes; with a time the empty row gives 12:00 and the picker stays', async () => {
    const { page } = await open({ now: '2026-03-10T10:00:00Z' });
    await page.getByTestId('day').getByRole('button', { name: 'Date', exact: true }).click();
    await page.getByRole('dialog').locator('[data-day="2026-03-20"]').click();
    await page.getByRole('dialog').waitFor({ state: 'detached' });
    expect(await valueOf(page, 'day')).toBe('20.03.2026');

    await page.getByTestId('when').getByRole('button', { name: 'Date and time' }).click();
    await page.getByRole('dialog').locator('[data-day="2026-03-20"]').click();
    expect(await valueOf(page, 'when')).toBe('20.03.2026 12:00');
    expect(await page.getByRole('dialog').count()).toBe(1);
  });

  it('in 12-hour mode 12:30 with AM stores 00:30 and PM stores 12:30', async () => {
    const { page } = await open({ now: '2026-03-10T10:00:00Z', before: (p) => p.addInitScript(() => localStorage.setItem('time-format', '12h')) });
    await page.getByTestId('when').getByRole('button', { name: 'Date and time' }).click();
    const dialog = page.getByRole('dialog');
    await dialog.locator('[data-day="2026-03-20"]').click();
    await dialog.getByRole('textbox', { name: 'Time' }).fill('1230');
    expect(await valueOf(page, 'when')).toBe('20.03.2026 12:30');
    await dialog.getByRole('tab', { name: 'Time, AM' }).click();
    expect(await valueOf(page, 'when')).toBe('20.03.2026 00:30');
    await dialog.getByRole('button', { name: 'Done' }).click();
    expect(await fieldText(page, 'when')).toBe('20 Mar 2026, 12:30 AM');
  });
});

/** A click on the empty page to the right of the kit's column. */
const clickOutside = (page: Page) => page.mouse.click(1200, 40);
const focusInside = (page: Page) => page.evaluate(() => document.activeElement?.closest('[role="dialog"]') !== null);

describe('bottom sheet', () => {
  it('is a modal that keeps focus inside and closes when Escape is released', async () => {
    const { page } = await open();
    await page.getByRole('button', { name: 'Open sheet' }).click();
    const sheet = page.getByRole('dialog', { name: 'Move block' });
    await sheet.waitFor();
    expect(await sheet.getAttribute('aria-modal')).toBe('true');
    expect(await sheet.getByRole('heading', { level: 2 }).textContent()).toBe('Move block');
    for (const key of ['Tab', 'Tab', 'Tab', 'Shift+Tab', 'Shift+Tab', 'Shift+Tab']) {
      await page.keyboard.press(key);
      expect(await focusInside(page)).toBe(true);
    }
    await page.keyboard.down('Escape');
    await page.waitForTimeout(100);
    expect(await sheet.count()).toBe(1);
    await page.keyboard.up('Escape');
    await sheet.waitFor({ state: 'detached' });
  });

  it('closes on a press of the backdrop but not of the panel', async () => {
    const { page } = await open();
    await page.getByRole('button', { name: 'Open sheet' }).click();
    const sheet = page.getByRole('dialog', { name: 'Move block' });
    await sheet.getByRole('button', { name: 'Later' }).click();
    await sheet.getByRole('heading').click();
    expect(await sheet.count()).toBe(1);
    await page.mouse.click(700, 40);
    await sheet.waitFor({ state: 'detached' });
  });
});

describe('help hint', () => {
  it.each([
    ['Got it', (page: Page) => page.getByRole('dialog').getByRole('button', { name: 'Got it' }).click()],
    ['Escape', (page: Page) => page.keyboard.press('Escape')],
    ['a click outside the card', (page: Page) => page.mouse.click(40, 40)],
  ])('opens its topic and closes with %s', async (_how, close) => {
    const { page } = await open();
    await page.getByRole('button', { name: 'What is this: What difficulty means' }).click();
    const dialog = page.getByRole('dialog', { name: 'What difficulty means' });
    await dialog.waitFor();
    expect(await dialog.getByRole('heading', { level: 2 }).textContent()).toBe('What difficulty means');
    expect(await dialog.locator('p').textContent()).toMatch(/^How much the task resists you/);
    await close(page);
    await dialog.waitFor({ state: 'detached' });
  });
});

describe('pickers', () => {
  const trigger = (page: Page, id: string) => page.getByTestId(id).getByRole('button', { name: id, exact: true });
  const menu = (page: Page, id: string) => page.getByTestId(id).getByRole('menu');
  const log = (page: Page, id: string) => page.getByTestId(`${id}-log`).textContent();
  const sphereField = (page: Page) => page.getByTestId('sphere').locator('[aria-expanded]');
  const sphereList = (page: Page) => page.getByTestId('sphere').getByRole('listbox');

  it('the opening click leaves the panel open; a second press, Escape or an outside click closes it', async () => {
    const { page } = await open();
    for (const close of [() => trigger(page, 'size').click(), () => page.keyboard.press('Escape'), () => clickOutside(page)]) {
      await trigger(page, 'size').click();
      await page.waitForTimeout(50);
      expect(await menu(page, 'size').count()).toBe(1);
      expect(await trigger(page, 'size').getAttribute('aria-expanded')).toBe('true');
      await close();
      await expect.poll(() => menu(page, 'size').count()).toBe(0);
    }
    await expect.poll(() => log(page, 'size')).toBe('open closed open closed open closed');
  });

  it('picking the shown option closes without a change; another option is reported', async () => {
    const { page } = await open();
    expect(await trigger(page, 'unmatched').textContent()).toContain('Small');
    await trigger(page, 'size').click();
    expect(await menu(page, 'size').getByRole('menuitemradio', { checked: true }).textContent()).toContain('Medium');
    await menu(page, 'size').getByRole('menuitemradio', { name: 'Medium' }).click();
    await expect.poll(() => menu(page, 'size').count()).toBe(0);
    await trigger(page, 'size').click();
    await menu(page, 'size').getByRole('menuitemradio', { name: 'Large' }).click();
    await expect.poll(() => log(page, 'size')).toBe('open closed open change:l closed');
    expect(await trigger(page, 'size').textContent()).toContain('Large');
  });

  it('opening one picker closes the other, across both kinds', async () => {
    const { page } = await open();
    await trigger(page, 'size').click();
    await trigger(page, 'unmatched').click();
    await expect.poll(() => menu(page, 'size').count()).toBe(0);
    expect(await menu(page, 'unmatched').count()).toBe(1);

    await sphereField(page).click();
    await expect.poll(() => menu(page, 'unmatched').count()).toBe(0);
    await page.waitForTimeout(50);
    expect(await sphereList(page).count()).toBe(1);

    await trigger(page, 'size').click();
    await expect.poll(() => sphereList(page).count()).toBe(0);
    expect(await menu(page, 'size').count()).toBe(1);
  });

  it('the sphere list closes on Escape or an outside click, and reports every pick', async () => {
    const { page } = await open();
    for (const close of [() => page.keyboard.press('Escape'), () => clickOutside(page)]) {
      await sphereField(page).click();
      await page.waitForTimeout(50);
      expect(await sphereField(page).getAttribute('aria-expanded')).toBe('true');
      await close();
      await expect.poll(() => sphereList(page).count()).toBe(0);
    }
    await sphereField(page).click();
    await sphereList(page).getByRole('option', { name: 'Career' }).click();
    await expect.poll(() => sphereList(page).count()).toBe(0);
    await sphereField(page).click();
    await sphereList(page).getByRole('option', { name: 'Health' }).click();
    await expect.poll(() => log(page, 'sphere')).toBe('sp1 sp2');
    expect(await sphereField(page).textContent()).toContain('Health');
  });

  it('one Escape closes a picker open inside a dialog and leaves the dialog open', async () => {
    const { page } = await open();
    await page.getByRole('button', { name: 'Edit size' }).click();
    const dialog = page.getByRole('dialog', { name: 'Edit size' });
    await dialog.waitFor();
    await trigger(page, 'dialog-size').click();
    await page.waitForTimeout(50);
    expect(await menu(page, 'dialog-size').count()).toBe(1);
    await page.keyboard.press('Escape');
    await expect.poll(() => menu(page, 'dialog-size').count()).toBe(0);
    await page.waitForTimeout(300);
    expect(await dialog.count()).toBe(1);
    // The next Escape is the dialog's.
    await page.keyboard.press('Escape');
    await dialog.waitFor({ state: 'detached' });
  });
});

describe('not-found screen', () => {
  const path = (page: Page) => new URL(page.url()).pathname;
  const historyAt = (page: Page) => page.evaluate(() => ({ length: history.length, idx: (history.state as { idx?: number } | null)?.idx }));

  it('opened directly, "Go back" replaces the route with the list', async () => {
    const { page } = await open({ path: '/notes/gone' });
    await page.getByText('Note not found').waitFor();
    expect(await page.getByText('It may have been deleted here or on another device.').count()).toBe(1);
    const before = await historyAt(page);
    await page.getByRole('button', { name: 'Go back' }).click();
    await expect.poll(() => path(page)).toBe('/notes');
    expect(await historyAt(page)).toEqual(before);
  });

  it('reached from the list, "Go back" steps back in history', async () => {
    const { page } = await open({ path: '/notes' });
    await page.getByRole('link', { name: 'Deleted note' }).click();
    await page.getByText('Note not found').waitFor();
    const before = await historyAt(page);
    await page.getByRole('button', { name: 'Go back' }).click();
    await expect.poll(() => path(page)).toBe('/notes');
    expect(await historyAt(page)).toEqual({ length: before.length, idx: before.idx! - 1 });
    await page.goForward();
    await expect.poll(() => path(page)).toBe('/notes/gone');
  });
});
