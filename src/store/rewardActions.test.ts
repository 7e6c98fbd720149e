import '../testing/berlin';
import { describe, expect, it, vi } from 'vitest';
import type { LedgerEntry } from '../domain/types';
import { entry } from '../testing/ledgerFixtures';
import { loadedStoreEachTest, type Harness } from './storeHarness';

let h: Harness;
const act = () => h.store.getState();

loadedStoreEachTest((next) => (h = next));

/** A balance of coins earned earlier, held in memory only. */
const withCoins = (coins: number, more: LedgerEntry[] = []) =>
  h.store.setState({ ledger: [entry({ coinDelta: coins, occurredAt: '2025-03-01T10:00:00.000Z' }), ...more] });

const balance = () => act().ledger.filter((e) => e.status === 'paid').reduce((s, e) => s + e.coinDelta, 0);

describe('slips and penalties', () => {
  it('refuses a slip while penalties are off', () => {
    const habit = act().addHabit({ title: 'Snacking', sphereId: 's', polarity: 'negative', coinPenalty: 25 });
    expect(act().slipHabit(habit.id)).toBeNull();
  });

  it.each([
    // cap, already taken today, balance, penalty, hardcore -> charged
    [100, 90, 500, 25, false, 10],
    [100, 100, 500, 25, false, 0],
    [100, 0, 15, 40, false, 15],
    [100, 0, 15, 40, true, 40],
    [30, 0, 100, 40, true, 30],
  ])('cap %i with %i taken, balance %i, penalty %i, hardcore %s charges %i', async (cap, taken, coins, penalty, hardcore, charged) => {
    act().updateSettings({ penaltiesEnabled: true, penaltyDailyCap: cap, hardcoreBalance: hardcore });
    const earlier = taken ? [entry({ sourceType: 'penalty', coinDelta: -taken, occurredAt: '2025-03-14T08:00:00.000Z' })] : [];
    withCoins(coins + taken, earlier);
    const habit = act().addHabit({ title: 'Snacking', sphereId: 's', polarity: 'negative', coinPenalty: penalty });
    const result = act().slipHabit(habit.id)!;
    expect(result.coins).toBe(charged);
    expect(balance()).toBe(coins - charged);
    await h.flush();
    const stored = h.rows("SELECT coin_delta, note, source_id FROM ledger WHERE source_type = 'penalty'");
    expect(stored).toEqual(charged ? [{ coin_delta: -charged, note: 'slip:Snacking', source_id: habit.id }] : []);
  });

  it('gives an undone slip back to the day\'s cap, and undoes it only once', async () => {
    act().updateSettings({ penaltiesEnabled: true, penaltyDailyCap: 30 });
    withCoins(100);
    const habit = act().addHabit({ title: 'Snacking', sphereId: 's', polarity: 'negative', coinPenalty: 30 });
    const slip = act().slipHabit(habit.id)!;
    expect(act().slipHabit(habit.id)).toEqual({ coins: 0 });
    expect(act().undoSlip(slip.entryId!)).toBe(true);
    expect(act().undoSlip(slip.entryId!)).toBe(false);
    expect(act().slipHabit(habit.id)?.coins).toBe(30);
    expect(act().applyManualPenalty(10)).toEqual({ applied: 0 });
    await h.flush();
    expect(h.rows('SELECT source_type, coin_delta, note FROM ledger ORDER BY rowid')).toEqual([
      { source_type: 'penalty', coin_delta: -30, note: 'slip:Snacking' },
      { source_type: 'reversal', coin_delta: 30, note: `reversal:${slip.entryId}` },
      { source_type: 'penalty', coin_delta: -30, note: 'slip:Snacking' },
    ]);
  });

  it('books a manual penalty with the default note', async () => {
    act().updateSettings({ penaltiesEnabled: true });
    withCoins(50);
    expect(act().applyManualPenalty(20)).toEqual({ applied: 20 });
    await h.flush();
    expect(h.rows("SELECT source_id, coin_delta, note FROM ledger")).toEqual([{ source_id: 'manual', coin_delta: -20, note: 'manual penalty' }]);
  });
});

describe('habits', () => {
  it('checks in once a day and reverses the current amount on un-check', async () => {
    const habit = act().addHabit({ title: 'Read', sphereId: 's1' });
    expect(act().checkInHabit(habit.id)).toEqual({ xp: 5, streak: 1 });
    expect(act().checkInHabit(habit.id)).toBeNull();
    act().updateHabit(habit.id, { xpPerCheckIn: 10 });
    act().uncheckHabit(habit.id, '2025-03-14');
    expect(act().habits[0]).toMatchObject({ checkIns: [], currentStreak: 0, bestStreak: 1 });
    await h.flush();
    // Both carry the habit's sphere, which the per-sphere statistics count by.
    expect(h.rows('SELECT source_type, xp_delta, coin_delta, note, sphere_id FROM ledger ORDER BY rowid')).toEqual([
      { source_type: 'habit', xp_delta: 5, coin_delta: 1, note: null, sphere_id: 's1' },
      { source_type: 'reversal', xp_delta: -10, coin_delta: -2, note: null, sphere_id: 's1' },
    ]);
    expect(h.row('habits', habit.id)).toMatchObject({ check_ins: '[]', best_streak: 1, xp_per_check_in: 10 });
  });
});

describe('rewards', () => {
  it('refuses a bonus reward above the balance and pays a recovery reward with no coins', async () => {
    withCoins(10);
    const treat = act().addReward({ title: 'Cinema', category: 'bonus', cost: 11 });
    const nap = act().addReward({ title: 'Nap', category: 'recovery', cost: 50 });
    expect(nap.cost).toBe(0);
    const before = act().ledger;
    expect(act().redeemReward(treat.id)).toEqual({ ok: false, reason: 'not-enough-coins', coinsSpent: 0, xpEarned: 0 });
    expect(act().ledger).toBe(before);
    h.store.setState({ ledger: [] });
    expect(act().redeemReward(nap.id)).toEqual({ ok: true, coinsSpent: 0, xpEarned: 8 });
    await h.flush();
    const rest = act().spheres.find((s) => s.colorKey === 'rest')!.id;
    expect(h.rows('SELECT source_type, xp_delta, coin_delta, sphere_id FROM ledger')).toEqual([
      { source_type: 'reward', xp_delta: 8, coin_delta: 0, sphere_id: rest },
    ]);
    expect(h.rows('SELECT reward_title, coins_spent, xp_earned FROM redemptions')).toEqual([{ reward_title: 'Nap', coins_spent: 0, xp_earned: 8 }]);
    expect(h.row('rewards', nap.id)).toMatchObject({ times_redeemed: 1 });
  });

  it('reports no coins spent for a recovery reward that still carries a cost', () => {
    withCoins(0);
    const r = act().addReward({ title: 'Walk', category: 'bonus', cost: 30 });
    act().updateReward(r.id, { category: 'recovery' });
    expect(act().redeemReward(r.id)).toEqual({ ok: true, coinsSpent: 0, xpEarned: 8 });
    expect(balance()).toBe(0);
  });

  it.each([
    ['costing exactly the balance is bought', 30, 30, { ok: true, coinsSpent: 30, xpEarned: 0 }, 0],
    ['costing one more than the balance is refused', 30, 31, { ok: false, reason: 'not-enough-coins', coinsSpent: 0, xpEarned: 0 }, 30],
    ['with a negative cost spends and gives nothing', 30, -20, { ok: true, coinsSpent: 0, xpEarned: 0 }, 30],
  ])('a bonus reward %s', (_name, coins, cost, result, after) => {
    withCoins(coins);
    const r = act().addReward({ title: 'Cinema', category: 'bonus', cost: 1 });
    act().updateReward(r.id, { cost });
    expect(act().redeemReward(r.id)).toEqual(result);
    expect(balance()).toBe(after);
  });

  it('redeems a one-off reward once', () => {
    withCoins(100);
    const r = act().addReward({ title: 'Book', category: 'bonus', cost: 30, isRepeatable: false });
    expect(act().redeemReward(r.id).ok).toBe(true);
    expect(act().redeemReward(r.id).reason).toBe('already-redeemed');
  });

  it('keeps 200 live redemptions, tombstoning the oldest', async () => {
    withCoins(0);
    const nap = act().addReward({ title: 'Nap', category: 'recovery' });
    for (let i = 0; i < 201; i += 1) {
      vi.setSystemTime(new Date(Date.UTC(2025, 2, 14, 10, 0, i)));
      act().redeemReward(nap.id);
    }
    await h.flush();
    const oldest = h.rows('SELECT id FROM redemptions ORDER BY rowid LIMIT 1')[0]!.id;
    expect(act().redemptions).toHaveLength(200);
    expect(act().redemptions.some((r) => r.id === oldest)).toBe(false);
    expect(h.rows('SELECT COUNT(*) AS n FROM redemptions WHERE deleted_at IS NULL')).toEqual([{ n: 200 }]);
    expect(h.rows('SELECT id FROM redemptions WHERE deleted_at IS NOT NULL')).toEqual([{ id: oldest }]);
  });
});

describe('settings and profile', () => {
  it('turning escrow off pays every held entry at once', async () => {
    h.store.setState({ ledger: [entry({ id: 'held1', status: 'held', xpDelta: 20, note: 'stage:x' })] });
    h.bridge.db!.exec(`INSERT INTO ledger (id, occurred_at, source_type, source_id, xp_delta, coin_delta, status, note, updated_at)
      VALUES ('held1', '2025-03-10T10:00:00.000Z', 'task', 't1', 20, 0, 'held', 'stage:x', 'u')`);
    act().updateSettings({ escrow: { enabled: false, payoutPercent: 50 } });
    expect(act().ledger).toMatchObject([{ sourceType: 'escrow_release', xpDelta: 20, releaseOf: 'held1', status: 'paid' }]);
    await h.flush();
    expect(h.row('ledger', 'held1')?.deleted_at).not.toBeNull();
    expect(h.rows("SELECT release_of FROM ledger WHERE source_type = 'escrow_release'")).toEqual([{ release_of: 'held1' }]);
    expect(h.row('settings', 'singleton')).toMatchObject({ escrow: '{"enabled":false,"payoutPercent":50}', dirty: 1 });
  });

  it('pause on and off on the same day leaves no range; the interface scale is never stored', async () => {
    act().updateSettings({ pauseMode: true });
    expect(act().settings.pauseRanges).toEqual([{ from: '2025-03-14', to: null }]);
    act().updateSettings({ pauseMode: false });
    expect(act().settings.pauseRanges).toEqual([]);
    const statements = h.statementCount();
    act().updateSettings({ uiScale: 1.25 });
    await h.flush();
    expect(act().settings.uiScale).toBe(1.25);
    expect(h.statementCount()).toBe(statements);
    expect(h.row('settings', 'singleton')).toMatchObject({ pause_mode: 0, pause_ranges: '[]' });
  });

  it('writes the profile name to the singleton row', async () => {
    act().setProfileName('Ada');
    await h.flush();
    expect(act().profile.name).toBe('Ada');
    expect(h.row('profile', 'singleton')).toMatchObject({ name: 'Ada', dirty: 1 });
  });
});
