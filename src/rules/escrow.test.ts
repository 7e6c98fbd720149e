import { describe, expect, it } from 'vitest';
import { entry } from '../testing/ledgerFixtures';
import { burnEscrow, payoutForTask, releaseEscrow } from './escrow';
import { ledgerTotals } from './ledger';

const at = '2025-03-10T10:00:00.000Z';
const base = { sourceType: 'task' as const, sourceId: 't1', sphereId: 's1', goalId: 'g1', note: 'stage:st1' };

describe('payoutForTask', () => {
  it.each([
    ['halves round up', 25, true, true, 50, 13, 12, 5],
    ['40 XP at 50 %', 40, true, true, 50, 20, 20, 8],
    ['70 %', 25, true, true, 70, 18, 7, 5],
    ['100 % holds nothing', 25, true, true, 100, 25, 0, 5],
    ['0 % holds everything, coins still paid', 25, true, true, 0, 0, 25, 5],
    ['outside a stage pays all', 25, false, true, 50, 25, 0, 5],
    ['escrow off pays all', 25, true, false, 50, 25, 0, 5],
    ['0 XP still pays an entry', 0, true, true, 50, 0, 0, 0],
    ['a percent above 100 never overpays', 25, true, true, 150, 25, 0, 5],
    ['a negative percent never pays negative XP', 25, true, true, -20, 0, 25, 5],
  ])('%s', (_name, xp, inStage, escrowEnabled, payoutPercent, paid, held, coins) => {
    const p = payoutForTask({ ...base, xp, inStage, escrowEnabled, payoutPercent }, at);
    expect([p.xpPaid, p.xpHeld, p.coinsPaid]).toEqual([paid, held, coins]);
    expect(p.paidEntry).toMatchObject({ xpDelta: paid, coinDelta: coins, status: 'paid', occurredAt: at, note: 'stage:st1', sphereId: 's1', goalId: 'g1' });
    if (held > 0) {
      expect(p.heldEntry).toMatchObject({ xpDelta: held, coinDelta: 0, status: 'held', occurredAt: at, note: 'stage:st1', sourceId: 't1' });
    } else {
      expect(p.heldEntry).toBeUndefined();
    }
  });
});

describe('closing a stage', () => {
  const hold1 = entry({ id: 'h1', sourceId: 'tA', xpDelta: 12, status: 'held', note: 'stage:st1', sphereId: 's1' });
  const hold2 = entry({ id: 'h2', sourceId: 'tB', xpDelta: 20, status: 'held', note: 'stage:st1' });
  const otherStage = entry({ id: 'h3', sourceId: 'tC', xpDelta: 9, status: 'held', note: 'stage:st2' });
  const nonTaskHold = entry({ id: 'h4', sourceType: 'stage', sourceId: 'st1', xpDelta: 4, status: 'held', note: 'stage:st1' });
  const paidPart = entry({ id: 'p1', sourceId: 'tA', xpDelta: 13, coinDelta: 5, note: 'stage:st1' });
  const ledger = [hold1, hold2, otherStage, nonTaskHold, paidPart];

  it('releases each held task entry of the stage as paid XP pointing at it', () => {
    const releases = releaseEscrow(ledger, 'st1', at);
    expect(releases.map((r) => [r.sourceType, r.sourceId, r.xpDelta, r.coinDelta, r.status, r.releaseOf, r.note])).toEqual([
      ['escrow_release', 'tA', 12, 0, 'paid', 'h1', null],
      ['escrow_release', 'tB', 20, 0, 'paid', 'h2', null],
    ]);
    expect(releases[0]?.sphereId).toBe('s1');
  });

  it('burning drops every hold of the stage, task or not, and nothing else', () => {
    expect(burnEscrow(ledger, 'st1').map((e) => e.id)).toEqual(['h3', 'p1']);
  });

  it('release plus burn moves held XP into the total exactly once', () => {
    const before = ledgerTotals(ledger);
    const after = ledgerTotals([...burnEscrow(ledger, 'st1'), ...releaseEscrow(ledger, 'st1', at)]);
    expect(after.totalXp).toBe(before.totalXp + 32);
    expect(after.heldXp).toBe(9);
  });
});
