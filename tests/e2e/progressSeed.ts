/** Seed rows and page helpers of the rewards, statistics and profile scenarios. */
import type { Locator, Page } from 'playwright-core';
import type { SeedStatement } from './harness';
import { insert, ledgerRow } from './seedRows';

const STAMP = '2026-03-01T10:00:00.000Z';
const synced = { updatedAt: STAMP, dirty: false };

export const rewardRow = (f: Record<string, unknown>): SeedStatement =>
  insert('rewards', { title: 'Reward', category: 'bonus', cost: 10, icon: 'gift', isRepeatable: true, timesRedeemed: 0, createdAt: STAMP, ...synced, ...f });

export const redemptionRow = (f: Record<string, unknown>): SeedStatement =>
  insert('redemptions', { rewardId: 'gone', rewardTitle: 'Old reward', category: 'bonus', coinsSpent: 5, xpEarned: 0, occurredAt: STAMP, ...synced, ...f });

/** A paid entry that only moves coins. */
export const coins = (id: string, amount: number, occurredAt = STAMP): SeedStatement => ledgerRow({ id, xpDelta: 0, coinDelta: amount, occurredAt });

/** Text content with runs of white space (thin spaces kept) made single blanks. */
export const textOf = async (page: Page, selector: string) => ((await page.locator(selector).first().textContent()) ?? '').replace(/[ \t\n]+/g, ' ').trim();

/** What a reader sees of an element: its text without icon glyphs (hidden from assistive technology). */
export const seen = (locator: Locator) =>
  locator.first().evaluate((el) => {
    const copy = el.cloneNode(true) as HTMLElement;
    copy.querySelectorAll('[aria-hidden]').forEach((n) => n.remove());
    return copy.textContent ?? '';
  });
