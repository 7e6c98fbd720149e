import { describe, expect, it } from 'vitest';
import type { Redemption, Reward } from '../../domain/types';
import { historyDayKey, parseCost, recentRedemptions, redeemToast, rewardRowState } from './rewardsModel';

const reward = (over: Partial<Reward>): Reward => ({
  id: 'r',
  title: 'A movie night',
  category: 'bonus',
  cost: 30,
  icon: 'gift',
  isRepeatable: true,
  timesRedeemed: 0,
  createdAt: '2026-03-01T10:00:00.000Z',
  updatedAt: '2026-03-01T10:00:00.000Z',
  ...over,
});

describe('reward row state', () => {
  it.each([
    ['bonus short of coins', {}, 25, { used: false, affordable: false, enabled: false, shortfall: 5 }],
    ['bonus with exactly its cost', {}, 30, { used: false, affordable: true, enabled: true, shortfall: 0 }],
    ['recovery with no coins', { category: 'recovery' as const, cost: 0 }, 0, { used: false, affordable: true, enabled: true, shortfall: 0 }],
    ['recovery with a stray cost and a debt', { category: 'recovery' as const, cost: 40 }, -10, { used: false, affordable: false, enabled: true, shortfall: 0 }],
    ['one-off bonus already bought', { isRepeatable: false, timesRedeemed: 1 }, 0, { used: true, affordable: false, enabled: false, shortfall: 0 }],
    ['repeatable bonus bought before', { timesRedeemed: 4 }, 100, { used: false, affordable: true, enabled: true, shortfall: 0 }],
    ['imported negative cost', { cost: -20 }, 0, { used: false, affordable: true, enabled: true, shortfall: 0 }],
    ['imported unreadable cost', { cost: 'lots' as unknown as number }, 0, { used: false, affordable: true, enabled: true, shortfall: 0 }],
    ['unknown category behaves as recovery', { category: 'mystery' as never, cost: 99 }, 0, { used: false, affordable: true, enabled: true, shortfall: 0 }],
  ])('%s', (_name, over, balance, expected) => {
    expect(rewardRowState(reward(over), balance)).toMatchObject(expected);
  });
});

const redemption = (id: string, occurredAt: string): Redemption => ({
  id,
  rewardId: 'r',
  rewardTitle: id,
  category: 'bonus',
  coinsSpent: 5,
  xpEarned: 0,
  occurredAt,
  updatedAt: occurredAt,
});

describe('history', () => {
  it('keeps the ten newest by time whatever the stored order, unreadable times last', () => {
    const list = [
      redemption('broken', 'not a date'),
      ...Array.from({ length: 12 }, (_, i) => redemption(`d${i + 1}`, new Date(Date.UTC(2026, 2, i + 1, 12)).toISOString())),
    ].reverse();
    expect(recentRedemptions(list).map((r) => r.id)).toEqual(['d12', 'd11', 'd10', 'd9', 'd8', 'd7', 'd6', 'd5', 'd4', 'd3']);
    expect(recentRedemptions(list, 20).at(-1)?.id).toBe('broken');
  });

  it('dates a row with the day starting at 4, whatever the user chose', () => {
    const local = (hour: number) => new Date(2026, 2, 14, hour, 0).toISOString();
    expect(historyDayKey({ occurredAt: local(2) })).toBe('2026-03-13');
    expect(historyDayKey({ occurredAt: local(4) })).toBe('2026-03-14');
    expect(historyDayKey({ occurredAt: 'garbage' })).toBe('');
  });
});

describe('redeem toast', () => {
  it.each([
    ['a one-coin bonus', { ok: true, coinsSpent: 1, xpEarned: 0 }, '-1 coin, Tea'],
    ['a twenty-coin bonus', { ok: true, coinsSpent: 20, xpEarned: 0 }, '-20 coins, Tea'],
    ['a recovery reward', { ok: true, coinsSpent: 0, xpEarned: 8 }, 'Credited, +8 XP'],
    ['too few coins', { ok: false, reason: 'not-enough-coins' as const, coinsSpent: 0, xpEarned: 0 }, 'Not enough coins'],
    ['already used', { ok: false, reason: 'already-redeemed' as const, coinsSpent: 0, xpEarned: 0 }, null],
    ['gone', { ok: false, reason: 'not-found' as const, coinsSpent: 0, xpEarned: 0 }, null],
  ])('%s', (_name, result, text) => {
    expect(redeemToast(result, 'Tea', 'en')).toBe(text);
  });

  it('takes the plural forms of the locale', () => {
    expect(redeemToast({ ok: true, coinsSpent: 3, xpEarned: 0 }, 'Чай', 'ru')).toBe('-3 монеты, Чай');
    expect(redeemToast({ ok: true, coinsSpent: 25, xpEarned: 0 }, 'Ceai', 'ro')).toBe('-25 de monede, Ceai');
  });
});

describe('cost text', () => {
  it.each([
    ['50', 50],
    ['120 coins', 120],
    ['  7', 7],
    ['abc', 0],
    ['', 0],
    ['-5', -5],
    ['3.9', 3],
  ])('%j reads as %d', (text, cost) => {
    expect(parseCost(text)).toBe(cost);
  });
});
