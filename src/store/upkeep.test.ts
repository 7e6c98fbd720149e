import '../testing/berlin';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { questTargets } from './upkeep';
import { loadedHarness, type Harness } from './storeHarness';

let h: Harness;

afterEach(() => {
  h?.bridge.uninstall();
  vi.useRealTimers();
});

const at = (local: string) => vi.setSystemTime(new Date(local));

describe('quest targets', () => {
  it.each([
    [15, 3, 60, 400],
    [1, 1, 10, 70],
    [0, 1, 10, 70],
    [30, 6, 120, 800],
  ])('norm %i gives %i tasks, %i XP a day and %i XP a week', (norm, tasks, daily, weekly) => {
    expect(questTargets(norm)).toEqual({ closeTasks: tasks, dailyXp: daily, weeklyXp: weekly });
  });
});

describe('daily upkeep', () => {
  it('makes quests once per period and none again on a later run or after a day-start change', async () => {
    vi.useFakeTimers({ toFake: ['Date'] });
    at('2025-03-12T10:00:00+01:00');
    h = await loadedHarness();
    const s = h.store.getState();
    s.updateSettings({ dayStartHour: 6 });
    await h.store.getState().init();
    await h.flush();
    expect(h.rows('SELECT COUNT(*) AS n FROM quests')).toEqual([{ n: 5 }]);
    expect(h.store.getState().quests).toHaveLength(5);

    // The next day brings three new daily quests; the week's stay.
    at('2025-03-13T10:00:00+01:00');
    await h.store.getState().init();
    await h.flush();
    expect(h.rows("SELECT period_start FROM quests WHERE scope = 'daily' AND status = 'active'")).toEqual([
      { period_start: '2025-03-13T06:00:00' },
      { period_start: '2025-03-13T06:00:00' },
      { period_start: '2025-03-13T06:00:00' },
    ]);
    expect(h.rows("SELECT COUNT(*) AS n FROM quests WHERE scope = 'weekly'")).toEqual([{ n: 2 }]);
  });

  it('expires quests at their period end and writes each expiry only once', async () => {
    vi.useFakeTimers({ toFake: ['Date'] });
    at('2025-03-12T10:00:00+01:00');
    h = await loadedHarness();
    h.store.getState().updateSettings({ pauseMode: true });
    await h.flush();

    at('2025-03-13T03:59:59+01:00'); // still the day of the quests
    await h.store.getState().init();
    expect(h.store.getState().quests.every((q) => q.status === 'active')).toBe(true);

    at('2025-03-13T04:00:01+01:00');
    await h.store.getState().init();
    await h.flush();
    const expired = h.rows("SELECT id, updated_at, dirty FROM quests WHERE status = 'expired'");
    expect(expired).toHaveLength(3);
    expect(h.store.getState().quests.filter((q) => q.status === 'expired')).toHaveLength(3);
    // Paused: no new quests, yet expiry ran.
    expect(h.rows('SELECT COUNT(*) AS n FROM quests')).toEqual([{ n: 5 }]);

    // A later run leaves the stored expired quests alone (no re-stamp, nothing to push again).
    h.bridge.db!.exec("UPDATE quests SET dirty = 0 WHERE status = 'expired'");
    at('2025-03-13T12:00:00+01:00');
    const before = h.statementCount();
    await h.store.getState().init();
    await h.flush();
    expect(h.rows("SELECT id, updated_at FROM quests WHERE status = 'expired'")).toEqual(
      expired.map(({ id, updated_at }) => ({ id, updated_at })),
    );
    expect(h.rows("SELECT COUNT(*) AS n FROM quests WHERE dirty = 1 AND status = 'expired'")).toEqual([{ n: 0 }]);
    expect(h.statementCount()).toBe(before);
  });

  it('pays an honoured rest block once, under the day\'s fixed id, to the rest sphere', async () => {
    vi.useFakeTimers({ toFake: ['Date'] });
    at('2025-03-12T08:00:00+01:00');
    h = await loadedHarness();
    const restSphere = h.store.getState().spheres.find((s) => s.colorKey === 'rest')!.id;
    const block = {
      id: 'b1',
      start: '2025-03-12T12:00:00.000Z',
      end: '2025-03-12T13:00:00.000Z',
      type: 'rest' as const,
      isRecurring: false,
      createdAt: '2025-03-12T07:00:00.000Z',
      updatedAt: '2025-03-12T07:00:00.000Z',
    };
    h.store.setState({ blocks: [block] });
    at('2025-03-12T15:00:00+01:00');
    await h.store.getState().init();
    await h.store.getState().init();
    await h.flush();
    expect(h.store.getState().restPaidXp).toBe(8);
    expect(h.rows('SELECT id, source_type, source_id, xp_delta, coin_delta, sphere_id, occurred_at FROM ledger')).toEqual([
      { id: 'rest:2025-03-12', source_type: 'rest', source_id: 'b1', xp_delta: 8, coin_delta: 0, sphere_id: restSphere, occurred_at: block.end },
    ]);
  });

  /** A store holding a rest block of 13:00 to 14:00 planned that morning, stored and in memory; the clock then stands at 15:00. */
  async function afterStoredRestBlock() {
    vi.useFakeTimers({ toFake: ['Date'] });
    at('2025-03-12T08:00:00+01:00');
    h = await loadedHarness();
    h.bridge.db!.exec(`INSERT INTO blocks (id, start, "end", type, is_recurring, created_at, updated_at)
      VALUES ('b1', '2025-03-12T12:00:00.000Z', '2025-03-12T13:00:00.000Z', 'rest', 0, '2025-03-12T07:00:00.000Z', '2025-03-12T07:00:00.000Z')`);
    h.store.setState({
      blocks: [
        { id: 'b1', start: '2025-03-12T12:00:00.000Z', end: '2025-03-12T13:00:00.000Z', type: 'rest', isRecurring: false, createdAt: '2025-03-12T07:00:00.000Z', updatedAt: '2025-03-12T07:00:00.000Z' },
      ],
    });
    at('2025-03-12T15:00:00+01:00');
  }

  it('reports a rest payout once when a reload is in flight as it is paid', async () => {
    await afterStoredRestBlock();
    // The reload reads the ledger before the payout is written, and finds the block unpaid.
    const reload = h.store.getState().hydrate();
    await h.store.getState().init();
    await reload;
    await h.flush();
    expect(h.rows("SELECT id, xp_delta FROM ledger WHERE source_type = 'rest'")).toEqual([{ id: 'rest:2025-03-12', xp_delta: 8 }]);
    expect(h.store.getState().ledger.filter((e) => e.sourceType === 'rest')).toHaveLength(1);
    expect(h.store.getState().restPaidXp).toBe(8);
  });

  it('pays the rest of a day once when two loads run the upkeep at the same moment, and neither write fails', async () => {
    await afterStoredRestBlock();
    const errors = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    const other = h.reopen();
    await Promise.all([h.store.getState().hydrate(), other.getState().hydrate()]);
    await h.flush();
    expect(errors.mock.calls).toEqual([]);
    errors.mockRestore();
    expect(h.rows("SELECT id, xp_delta FROM ledger WHERE source_type = 'rest'")).toEqual([{ id: 'rest:2025-03-12', xp_delta: 8 }]);
  });
});
