import '../testing/berlin';
import { describe, expect, it } from 'vitest';
import { entry } from '../testing/ledgerFixtures';
import { coinsAfterPenalty, penaltyAllowance } from './penalties';

// Berlin winter time: local = UTC + 1. The logical day 2025-03-10 runs from 03:00Z on the 10th to 03:00Z on the 11th.
const now = new Date('2025-03-10T20:00:00.000Z');
const pen = (id: string, occurredAt: string, coins: number, extra = {}) =>
  entry({ id, sourceType: 'penalty', sourceId: 'h1', occurredAt, coinDelta: -coins, ...extra });

describe('penaltyAllowance', () => {
  it.each([
    ['nothing taken yet', [], 100],
    ['taken today', [pen('a', '2025-03-10T09:00:00.000Z', 30)], 70],
    ['03:30 local today belongs to yesterday', [pen('a', '2025-03-10T02:30:00.000Z', 30)], 100],
    ['04:00 local today counts', [pen('a', '2025-03-10T03:00:00.000Z', 30)], 70],
    ['reversed penalties give room back', [pen('a', '2025-03-10T09:00:00.000Z', 30), entry({ sourceType: 'reversal', sourceId: 'h1', coinDelta: 30, note: 'reversal:a' })], 100],
    ['held or other kinds do not count', [pen('a', '2025-03-10T09:00:00.000Z', 30, { status: 'held' }), entry({ sourceType: 'reward', coinDelta: -50 })], 100],
    ['never below zero', [pen('a', '2025-03-10T09:00:00.000Z', 80), pen('b', '2025-03-10T10:00:00.000Z', 80)], 0],
  ])('%s', (_name, entries, allowance) => {
    expect(penaltyAllowance(entries, 100, 4, now)).toBe(allowance);
  });

  it('uses the day-start hour given', () => {
    const early = [pen('a', '2025-03-10T02:30:00.000Z', 30)];
    expect(penaltyAllowance(early, 100, 0, now)).toBe(70);
  });
});

describe('coinsAfterPenalty', () => {
  it.each([
    [50, 20, false, 30],
    [10, 20, false, 0],
    [10, 20, true, -10],
    [-5, 20, true, -25],
  ])('(%i, %i, hardcore %s) = %i', (balance, amount, hardcore, out) => {
    expect(coinsAfterPenalty(balance, amount, hardcore)).toBe(out);
  });
});
