/**
 * The schedule's Calendars section: calendars with imported events show in
 * the side panel, hiding one takes its blocks off the grid, and the default
 * mark moves.
 */
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { startHarness, type Harness } from './harness';
import { blockRow, insert } from './seedRows';

let h: Harness;
beforeAll(async () => {
  h = await startHarness();
}, 120_000);
afterAll(async () => {
  await h?.close();
});

// Wednesday 11 March 2026, 09:00 in Berlin.
const NOW = '2026-03-11T08:00:00Z';
const STAMP = '2026-03-01T10:00:00.000Z';

const calendarRow = (id: string, name: string) =>
  insert('calendars', { id, name, colorKey: '#4285F4', googleCalendarId: `${id}@group.calendar.google.com`, createdAt: STAMP, updatedAt: STAMP, dirty: false });

const seed = [
  calendarRow('cal-work', 'Work'),
  calendarRow('cal-home', 'Home'),
  blockRow({ id: 'b-standup', type: 'free', title: 'Standup from Google', start: '2026-03-11T10:00:00.000Z', end: '2026-03-11T11:00:00.000Z', calendarId: 'cal-work', googleEventId: 'evt1', googleUpdatedAt: STAMP, importedFromGoogle: true }),
  blockRow({ id: 'b-laundry', type: 'busy', title: 'Laundry', start: '2026-03-11T14:00:00.000Z', end: '2026-03-11T15:00:00.000Z', calendarId: 'cal-home' }),
];

describe('calendars on the schedule', () => {
  it('lists the calendars, hides a calendar and its blocks, and moves the default mark', async () => {
    const { page } = await h.openApp({ now: NOW, path: '/schedule?view=day&day=2026-03-11', seed });
    const section = page.getByTestId('schedule-calendars');
    await section.waitFor();
    const chip = page.locator('[data-item-key]', { hasText: 'Standup from Google' });
    await chip.first().waitFor();

    const work = section.getByRole('checkbox', { name: 'Work' });
    expect(await work.getAttribute('aria-checked')).toBe('true');
    await work.click();
    await expect.poll(() => chip.count()).toBe(0);
    expect(await page.locator('[data-item-key]', { hasText: 'Laundry' }).count()).toBeGreaterThan(0);
    await work.click();
    await expect.poll(() => chip.count()).toBeGreaterThan(0);

    await section.getByRole('button', { name: 'Add new blocks to Home' }).click();
    await section.getByRole('button', { name: 'New blocks go to Home' }).waitFor();
    expect(await page.evaluate(() => Object.values(localStorage).includes('cal-home'))).toBe(true);

    await section.getByRole('button', { name: 'Options for Work' }).click();
    await page.getByRole('button', { name: 'Remove from velmarind' }).click();
    await expect.poll(() => section.getByRole('checkbox', { name: 'Work' }).count()).toBe(0);
    // The untouched import leaves with its calendar.
    await expect.poll(() => chip.count()).toBe(0);
  });

  it('shows the blocks of a calendar the account can only read without offering to change them', async () => {
    const readOnly = [...seed, insert('google_calendar_state', { key: 'access_role:cal-work', value: '"reader"' })];
    const { page } = await h.openApp({ now: NOW, path: '/schedule?view=day&day=2026-03-11', seed: readOnly });
    const section = page.getByTestId('schedule-calendars');
    await section.getByText('Read-only').waitFor();
    expect(await section.getByRole('button', { name: 'Add new blocks to Work' }).count()).toBe(0);

    await page.locator('[data-item-key]', { hasText: 'Standup from Google' }).first().click();
    await page.getByText("This calendar is read-only in Google Calendar, so its events can't be changed here.").waitFor();
    expect(await page.getByTestId('edit-delete').count()).toBe(0);
    expect(await page.getByTestId('edit-save').count()).toBe(0);
    expect(await page.getByRole('button', { name: 'Calendar' }).count()).toBe(0);
    await page.getByRole('button', { name: 'Close' }).click();

    // A block of another calendar cannot be moved into it.
    await page.locator('[data-item-key]', { hasText: 'Laundry' }).first().click();
    await page.getByRole('button', { name: 'Calendar' }).click();
    const options = await page.getByRole('listbox', { name: 'Calendar' }).getByRole('option').allTextContents();
    expect(options.map((o) => o.trim())).toEqual(['No calendar', 'Home']);
  });
});
