import '../testing/berlin';
import { describe, expect, it } from 'vitest';
import { loadedStoreEachTest, type Harness } from '../store/storeHarness';
import type { SyncEnv } from './env';

let h: Harness;
loadedStoreEachTest((next) => (h = next));

/** The sync side of this device, reloading the real store from the same database. */
const storeEnv = (): SyncEnv =>
  ({
    db: () => h.db.getDb(),
    userId: () => 'account-b',
    reloadStore: () => h.store.getState().hydrate(),
    googlePullIdle: async () => undefined,
    wipeGoogleCalendar: async () => undefined,
  }) as unknown as SyncEnv;

const questPeriods = () =>
  h
    .rows('SELECT DISTINCT scope, period_start FROM quests ORDER BY scope')
    .map((r) => `${String(r.scope)} ${String(r.period_start)}`);

describe('taking the account\'s data in place of this device\'s', () => {
  it('seeds the preset spheres and the current quests again at the reload', async () => {
    const seeded = questPeriods();
    expect(seeded).toEqual(['daily 2025-03-14T04:00:00', 'weekly 2025-03-10T04:00:00']);
    h.store.getState().addTask({ title: 'made here', difficulty: 'easy' });
    await h.flush();

    // Same module graph as the store under test.
    const { applyAdoptChoice } = await import('./adoption');
    await applyAdoptChoice(storeEnv(), 'discard', 'account-b');
    await h.flush();

    expect(h.rows('SELECT COUNT(*) AS n FROM tasks')).toEqual([{ n: 0 }]);
    expect(questPeriods()).toEqual(seeded);
    expect(h.store.getState().quests).toHaveLength(5);
    expect(h.store.getState().spheres).toHaveLength(6);
    expect(h.rows("SELECT value FROM sync_state WHERE key = 'user_id'")).toEqual([{ value: 'account-b' }]);
  });
});
