/**
 * A real double click on a button that creates, buys, charges or applies
 * something acts once: the forms that close after acting, and the row
 * buttons that stay.
 */
import type { Locator, Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { startHarness, type Harness, type SeedStatement } from './harness';
import { coins, rewardRow } from './progressSeed';
import { habitRow, insert } from './seedRows';
import { base, NOW, recordWrites, writesSoFar } from './taskScreens';

let h: Harness;
beforeAll(async () => {
  h = await startHarness();
});
afterAll(async () => {
  await h?.close();
});

const STAMP = '2026-03-01T10:00:00.000Z';
const inserts = async (page: Page, table: string) => (await writesSoFar(page)).filter((s) => new RegExp(`^\\s*insert into [\`"]?${table}[\`"]? `, 'i').test(s)).length;

interface Case {
  path: string;
  seed?: SeedStatement[];
  /** Gets the button ready to be double-clicked. */
  ready(page: Page): Promise<Locator>;
  table: string;
}

const CASES: Record<string, Case> = {
  'Create goal': {
    path: '/goals/new',
    ready: async (page) => {
      await page.getByRole('textbox', { name: 'Name' }).fill('Run a marathon');
      return page.getByRole('button', { name: 'Create goal' });
    },
    table: 'goals',
  },
  'Create reward': {
    path: '/rewards/new',
    ready: async (page) => {
      await page.getByRole('textbox', { name: 'Name' }).fill('Cinema');
      return page.getByTestId('reward-form').getByRole('button', { name: 'Create', exact: true });
    },
    table: 'rewards',
  },
  'Buy a repeatable reward': {
    path: '/rewards',
    seed: [rewardRow({ id: 'r1', title: 'Coffee', cost: 5 }), coins('c1', 100)],
    ready: async (page) => page.getByRole('button', { name: 'Buy for 5 coins' }),
    table: 'redemptions',
  },
  'Mark a slip': {
    path: '/habits',
    seed: [habitRow({ id: 'n', title: 'Doomscrolling', polarity: 'negative', coinPenalty: 5 }), coins('c1', 100)],
    ready: async (page) => page.getByRole('button', { name: 'Mark a slip' }),
    table: 'ledger',
  },
  'Apply a day template': {
    path: '/schedule?view=day&day=2026-03-14',
    seed: [insert('routines', { id: 'ro', title: 'Workday', blocks: [{ id: 'x', startMinute: 540, endMinute: 600, type: 'free', title: 'Focus' }], createdAt: STAMP, updatedAt: STAMP })],
    ready: async (page) => page.getByRole('button', { name: 'Workday Apply' }),
    table: 'blocks',
  },
};

describe('a double click', () => {
  it.each(Object.entries(CASES))('%s acts once', async (_name, c) => {
    const { page } = await h.openApp({ now: NOW, path: c.path, seed: [...base({ penaltiesEnabled: true }), ...(c.seed ?? [])], before: recordWrites });
    const button = await c.ready(page);
    const before = await inserts(page, c.table);
    await button.dblclick();
    await expect.poll(() => inserts(page, c.table)).toBeGreaterThan(before);
    // Time for a second action to land, had the second click made one.
    await page.waitForTimeout(600);
    expect(await inserts(page, c.table)).toBe(before + 1);
  });
});
