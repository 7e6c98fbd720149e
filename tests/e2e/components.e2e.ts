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

const open = (options: { now?: string; before?: (page: Page) => Promise<unknown> } = {}) => h.openApp({ ...options, waitForReady: false });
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
