/**
 * The data file round trip in the browser build, through the settings
 * screen: a plain and a password-protected export, a full reset, and both
 * files read back in. What the store holds is read by exporting it again,
 * after a reload, so the records are checked where they are stored.
 */
import { readFileSync } from 'node:fs';
import type { Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { startHarness, type Harness } from './harness';
import { goalRow, habitRow, ledgerRow, taskRow } from './seedRows';
import { base, toast } from './taskScreens';

let h: Harness;
beforeAll(async () => {
  h = await startHarness();
});
afterAll(async () => {
  await h?.close();
});

const PASSWORD = 'correct horse';
const LISTS = ['spheres', 'goals', 'tasks', 'habits', 'ledger'] as const;

const records = [
  taskRow({ id: 't-open', title: 'Water the plants', deadline: '2026-03-15T02:59:00.000Z' }),
  taskRow({ id: 't-done', title: 'File the tax return', status: 'done', completedAt: '2026-03-13T10:00:00.000Z' }),
  ledgerRow({ id: 'l-done', sourceType: 'task', sourceId: 't-done', xpDelta: 10, coinDelta: 1, occurredAt: '2026-03-13T10:00:00.000Z' }),
  habitRow({ id: 'h-walk', title: 'Evening walk' }),
  goalRow({ id: 'g-run', title: 'Run a marathon' }),
];

type Snapshot = Record<string, unknown>;

const waitForToast = (page: Page, text: string) => expect.poll(() => toast(page).allTextContents(), { timeout: 30_000 }).toContain(text);

/** A dialog once its card has faded in, so it is not closed halfway through opening. */
async function shownDialog(page: Page, name: string) {
  const dialog = page.getByRole('dialog', { name });
  const opacity = () => dialog.getByTestId('dialog-card').evaluate((el) => getComputedStyle(el).opacity).catch(() => '');
  await expect.poll(opacity, { timeout: 30_000 }).toBe('1');
  return dialog;
}

/** Runs the export dialog and returns the downloaded file's name and text. */
async function exportFile(page: Page, password?: string): Promise<{ name: string; text: string }> {
  await page.getByRole('button', { name: 'Export JSON' }).click();
  const dialog = await shownDialog(page, 'Export JSON');
  if (password !== undefined) {
    await dialog.getByRole('switch', { name: 'Protect with password' }).click();
    await dialog.getByLabel('Password', { exact: true }).fill(password);
  }
  const [download] = await Promise.all([page.waitForEvent('download'), dialog.getByRole('button', { name: 'Export', exact: true }).click()]);
  const path = await download.path();
  await waitForToast(page, 'Exported');
  await expect.poll(() => page.getByRole('dialog', { name: 'Export JSON' }).count(), { timeout: 30_000 }).toBe(0);
  return { name: download.suggestedFilename(), text: readFileSync(path, 'utf8') };
}

/** The store as a plain export reads it: the domain lists and the profile. */
async function snapshot(page: Page): Promise<Snapshot> {
  const data = JSON.parse((await exportFile(page)).text) as Snapshot;
  return Object.fromEntries([...LISTS.map((k) => [k, data[k]]), ['profile', data.profile]]);
}

async function chooseImport(page: Page, name: string, text: string): Promise<void> {
  const [chooser] = await Promise.all([page.waitForEvent('filechooser'), page.getByRole('button', { name: 'Import', exact: true }).click()]);
  await chooser.setFiles({ name, mimeType: 'application/json', buffer: Buffer.from(text) });
}

async function resetData(page: Page): Promise<void> {
  await page.getByRole('button', { name: 'Reset data' }).click();
  const dialog = await shownDialog(page, 'Delete all data?');
  await dialog.getByRole('button', { name: 'Delete', exact: true }).click();
  await waitForToast(page, 'Data reset');
  await expect.poll(() => dialog.count(), { timeout: 30_000 }).toBe(0);
}

async function reload(page: Page): Promise<void> {
  // A reset forgets the welcome wizard too; this scenario goes on as a device that has closed it.
  await page.evaluate(() => localStorage.setItem('velmarind-onboarding-seen', '1'));
  await page.reload();
  await page.waitForSelector('[data-testid="settings-screen"]');
}

const ids = (s: Snapshot, list: string) => (s[list] as { id: string }[]).map((r) => r.id).sort();

function expectNoRecords(s: Snapshot): void {
  for (const list of ['tasks', 'ledger', 'habits', 'goals']) expect(ids(s, list), list).toEqual([]);
}

describe('data file', () => {
  it('exports plain and protected, resets, and reads both files back; a wrong password or a bad file changes nothing', { timeout: 150_000 }, async () => {
    const { page } = await h.openApp({ path: '/settings', seed: [...base(), ...records] });
    await page.waitForSelector('[data-testid="settings-screen"]');

    const before = await snapshot(page);
    expect(ids(before, 'tasks')).toEqual(['t-done', 't-open']);
    expect(ids(before, 'ledger')).toEqual(['l-done']);
    expect(ids(before, 'habits')).toEqual(['h-walk']);
    expect(ids(before, 'goals')).toEqual(['g-run']);

    const plain = await exportFile(page);
    expect(plain.name).toMatch(/^velmarind-export-\d{4}-\d{2}-\d{2}\.json$/);
    const protectedFile = await exportFile(page, PASSWORD);
    expect(protectedFile.name).toBe(plain.name.replace(/\.json$/, '.velmarind.json'));
    // The sealed file gives away none of the records.
    for (const title of ['Water the plants', 'Evening walk', 'Run a marathon']) expect(protectedFile.text).not.toContain(title);
    expect(() => JSON.parse(protectedFile.text)).not.toThrow();

    await resetData(page);
    await reload(page);
    expectNoRecords(await snapshot(page));

    await chooseImport(page, plain.name, plain.text);
    await waitForToast(page, 'Imported');
    await reload(page);
    expect(await snapshot(page)).toEqual(before);

    await resetData(page);
    await chooseImport(page, protectedFile.name, protectedFile.text);
    let dialog = await shownDialog(page, 'Password required');
    await dialog.getByLabel('Password', { exact: true }).fill('not the password');
    await dialog.getByRole('button', { name: 'Unlock' }).click();
    await expect.poll(() => dialog.getByText('Wrong password').count(), { timeout: 30_000 }).toBe(1);
    await dialog.getByRole('button', { name: 'Cancel' }).click();
    await expect.poll(() => dialog.count(), { timeout: 30_000 }).toBe(0);
    await reload(page);
    expectNoRecords(await snapshot(page));

    await chooseImport(page, protectedFile.name, protectedFile.text);
    dialog = await shownDialog(page, 'Password required');
    await dialog.getByLabel('Password', { exact: true }).fill(PASSWORD);
    await dialog.getByRole('button', { name: 'Unlock' }).click();
    await waitForToast(page, 'Imported');
    await reload(page);
    expect(await snapshot(page)).toEqual(before);

    // A file that is not JSON is refused whole.
    await chooseImport(page, 'notes.json', 'this is not json {');
    await waitForToast(page, 'Invalid file');
    await reload(page);
    expect(await snapshot(page)).toEqual(before);
  });

  it('reads back a file too large for one part of a write', { timeout: 150_000 }, async () => {
    const { page } = await h.openApp({ path: '/settings', seed: [...base(), ...records] });
    await page.waitForSelector('[data-testid="settings-screen"]');
    // About 3,000,000 characters: the rows reach the database in several parts.
    const at = '2026-03-13T10:00:00.000Z';
    const ledger = Array.from({ length: 30 }, (_, i) => ({
      id: `l-${i}`,
      occurredAt: at,
      sourceType: 'task',
      sourceId: 't-big',
      xpDelta: 1,
      coinDelta: 0,
      status: 'paid',
      note: 'n'.repeat(100_000),
    }));
    const task = { id: 't-big', title: 'Large', kind: 'single', difficulty: 'easy', xp: 5, status: 'open', subtasks: [], currentCount: 0, checkIns: [], createdAt: at, updatedAt: at };
    await chooseImport(page, 'large.json', JSON.stringify({ ledger, tasks: [task] }));
    await waitForToast(page, 'Imported');
    await reload(page);
    const after = await snapshot(page);
    expect(ids(after, 'ledger')).toEqual(ledger.map((l) => l.id).sort());
    expect(ids(after, 'tasks')).toEqual(['t-big']);
  });
});
