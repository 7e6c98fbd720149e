import '../testing/berlin';
import { describe, expect, it } from 'vitest';
import type { LedgerEntry } from '../domain/types';
import { entry } from '../testing/ledgerFixtures';
import {
  formatXpAmount,
  addTotals,
  ledgerTotals,
  makeEntry,
  makeReversalEntry,
  reversalWindowOpen,
  suggestCoins,
  suggestXp,
  unreversedEntries,
  xpByDay,
  xpBySphere,
} from './ledger';
import { dayKeyOf } from '../lib/dayKeys';

describe('ledgerTotals', () => {
  const payout = entry({ id: 'pay', xpDelta: 25, coinDelta: 5 });
  const held = entry({ id: 'hold', xpDelta: 12, coinDelta: 3, status: 'held', note: 'stage:s1' });
  const purchase = entry({ id: 'buy', sourceType: 'reward', sourceId: 'r1', coinDelta: -4 });
  const penalty = entry({ id: 'pen', sourceType: 'penalty', sourceId: 'h1', coinDelta: -10 });
  const undoPayout = entry({ sourceType: 'reversal', xpDelta: -25, coinDelta: -5, note: 'reversal:pay' });
  const undoPenalty = entry({ sourceType: 'reversal', sourceId: 'h1', coinDelta: 10, note: 'reversal:pen' });
  // A habit un-check reverses by amount and names no entry.
  const uncheck = entry({ sourceType: 'reversal', sourceId: 'h2', xpDelta: -5, coinDelta: -1 });
  const checkIn = entry({ sourceType: 'habit', sourceId: 'h2', xpDelta: 5, coinDelta: 1 });

  const cases: [string, LedgerEntry[], ReturnType<typeof ledgerTotals>][] = [
    ['empty', [], { totalXp: 0, totalCoinsEarned: 0, coinsSpent: 0, coinBalance: 0, heldXp: 0 }],
    ['held entries count only as held', [payout, held], { totalXp: 25, totalCoinsEarned: 5, coinsSpent: 0, coinBalance: 5, heldXp: 12 }],
    ['purchases and penalties are spent', [payout, purchase, penalty], { totalXp: 25, totalCoinsEarned: 5, coinsSpent: 14, coinBalance: -9, heldXp: 0 }],
    ['an undone payout is neither earned nor spent', [payout, undoPayout], { totalXp: 0, totalCoinsEarned: 0, coinsSpent: 0, coinBalance: 0, heldXp: 0 }],
    ['an undone penalty is no longer spent', [payout, penalty, undoPenalty], { totalXp: 25, totalCoinsEarned: 5, coinsSpent: 0, coinBalance: 5, heldXp: 0 }],
    ['an un-checked habit gives its coins back', [checkIn, uncheck], { totalXp: 0, totalCoinsEarned: 0, coinsSpent: 0, coinBalance: 0, heldXp: 0 }],
    ['a negative total is allowed', [undoPayout], { totalXp: -25, totalCoinsEarned: -5, coinsSpent: 0, coinBalance: -5, heldXp: 0 }],
  ];
  it.each(cases)('%s', (_name, entries, totals) => {
    expect(ledgerTotals(entries)).toEqual(totals);
  });

  it('keeps the balance equal to the sum of unheld coin deltas', () => {
    const all = [payout, held, purchase, penalty, undoPayout, undoPenalty, uncheck, checkIn];
    const sum = all.filter((e) => e.status !== 'held').reduce((s, e) => s + e.coinDelta, 0);
    expect(ledgerTotals(all).coinBalance).toBe(sum);
  });

  it('adds the totals of two runs to the totals of both together, wherever the ledger is split', () => {
    const all = [payout, held, purchase, penalty, undoPayout, undoPenalty, uncheck, checkIn];
    for (let cut = 0; cut <= all.length; cut++) {
      expect(addTotals(ledgerTotals(all.slice(0, cut)), ledgerTotals(all.slice(cut)))).toEqual(ledgerTotals(all));
    }
  });
});

describe('amounts', () => {
  it.each([
    [25, 5],
    [2, 0],
    [3, 1],
    [62.5, 13],
    [12, 2],
    [13, 3],
    [-62.5, -12],
    [0, 0],
  ])('suggestCoins(%d) = %i', (xp, coins) => {
    expect(suggestCoins(xp)).toBe(coins);
  });

  it('suggestXp follows the difficulty table', () => {
    expect(['trivial', 'easy', 'medium', 'hard', 'epic'].map((d) => suggestXp(d as never))).toEqual([5, 15, 25, 40, 60]);
  });

  it.each([
    [25, '+25 XP'],
    [0, '+0 XP'],
    [-0, '+0 XP'],
    [-5, '-5 XP'],
  ])('formatXpAmount(%d) = %s', (n, text) => {
    expect(formatXpAmount(n)).toBe(text);
  });
});

describe('makeEntry and reversals', () => {
  const at = '2025-03-10T10:00:00.000Z';

  it('rounds halves up, defaults to paid and stamps both times', () => {
    const e = makeEntry({ sourceType: 'penalty', sourceId: 'manual', coinDelta: -12.5, xpDelta: 4.5, note: 'late' }, at);
    expect(e).toMatchObject({ occurredAt: at, updatedAt: at, xpDelta: 5, coinDelta: -12, status: 'paid', note: 'late', releaseOf: null });
    expect(e.id).toMatch(/^[0-9a-f-]{36}$/);
    expect(makeEntry({ sourceType: 'goal', sourceId: 'g' }, at)).toMatchObject({ xpDelta: 0, coinDelta: 0 });
  });

  it('a reversal negates the amounts and names the entry', () => {
    const original = entry({ id: 'p1', xpDelta: 40, coinDelta: 8, sphereId: 's', goalId: 'g' });
    const r = makeReversalEntry(original, at);
    expect(r).toMatchObject({
      sourceType: 'reversal',
      sourceId: 't1',
      xpDelta: -40,
      coinDelta: -8,
      status: 'paid',
      sphereId: 's',
      goalId: 'g',
      note: 'reversal:p1',
    });
    expect(Object.is(makeReversalEntry(entry({ xpDelta: 0 }), at).xpDelta, 0)).toBe(true);
  });

  it.each([
    ['exactly 24 hours', '2025-03-10T10:00:00.000Z', '2025-03-11T10:00:00.000Z', true],
    ['one millisecond later', '2025-03-10T10:00:00.000Z', '2025-03-11T10:00:00.001Z', false],
    ['25 hours', '2025-03-10T10:00:00.000Z', '2025-03-11T11:00:00.000Z', false],
    ['no completion time', null, '2025-03-11T11:00:00.000Z', true],
  ])('reversalWindowOpen after %s', (_name, done, now, open) => {
    expect(reversalWindowOpen(done, new Date(now))).toBe(open);
  });

  it('unreversedEntries leaves out reversed, held and foreign entries', () => {
    const a = entry({ id: 'a', sourceType: 'goal', sourceId: 'g1', xpDelta: 100 });
    const b = entry({ id: 'b', sourceType: 'goal', sourceId: 'g1', xpDelta: 100 });
    const other = entry({ id: 'c', sourceType: 'goal', sourceId: 'g2', xpDelta: 100 });
    const heldOne = entry({ id: 'd', sourceType: 'goal', sourceId: 'g1', status: 'held' });
    const undoA = entry({ sourceType: 'reversal', sourceId: 'g1', note: 'reversal:a' });
    // A reversal of another source that happens to name b does not count for g1.
    const stray = entry({ sourceType: 'reversal', sourceId: 'zz', note: 'reversal:b' });
    expect(unreversedEntries([a, b, other, heldOne, undoA, stray], 'goal', 'g1').map((e) => e.id)).toEqual(['b']);
  });
});

describe('statistics', () => {
  const dayOf = (stamp: string) => dayKeyOf(stamp, 4);
  const entries = [
    entry({ occurredAt: '2025-03-10T08:00:00.000Z', xpDelta: 10, sphereId: 's1' }),
    // 03:30 local on the 11th still belongs to the 10th
    entry({ occurredAt: '2025-03-11T02:30:00.000Z', xpDelta: 5, sphereId: 's2' }),
    entry({ occurredAt: '2025-03-11T09:00:00.000Z', xpDelta: 7, sphereId: 's1' }),
    entry({ occurredAt: '2025-03-11T09:00:00.000Z', xpDelta: 50, status: 'held', sphereId: 's1' }),
    entry({ occurredAt: '2025-03-11T09:30:00.000Z', sourceType: 'reversal', xpDelta: -7, sphereId: 's1' }),
    entry({ occurredAt: '2025-03-20T09:00:00.000Z', xpDelta: 99, sphereId: 's3' }),
  ];

  it('xpByDay sums positive paid XP by logical day in key order', () => {
    expect(xpByDay(entries, ['2025-03-11', '2025-03-10', '2025-03-12'], dayOf)).toEqual([7, 15, 0]);
  });

  it('xpBySphere sums positive paid XP per sphere', () => {
    expect(xpBySphere(entries)).toEqual({ s1: 17, s2: 5, s3: 99 });
  });
});
