import '../testing/berlin';
import { describe, expect, it } from 'vitest';
import { rowsPerInsert } from './bulkWrite';
import { loadedStoreEachTest, type Harness } from './storeHarness';

let h: Harness;
const act = () => h.store.getState();

loadedStoreEachTest((next) => (h = next));

describe('switching the locale', () => {
  it('renames only pristine preset spheres and quests, quietly', async () => {
    const [career, health] = act().spheres;
    h.bridge.db!.prepare('UPDATE spheres SET dirty = 1 WHERE id = ?').run(career!.id); // edited here
    const closeTasks = act().quests.find((q) => q.kind === 'closeTasks')!;
    await act().setLocale('ru');
    await h.flush();
    expect(act().locale).toBe('ru');
    const names = Object.fromEntries(h.rows('SELECT id, name, dirty, updated_at FROM spheres').map((r) => [r.id, r]));
    expect(names[career!.id]).toMatchObject({ name: 'Career' });
    expect(names[health!.id]).toMatchObject({ name: 'Здоровье', dirty: 0, updated_at: health!.updatedAt });
    expect(act().spheres.find((s) => s.id === health!.id)?.name).toBe('Здоровье');
    expect(h.row('quests', closeTasks.id)).toMatchObject({ title: 'Закрыть 3 задачи', dirty: 0 });
  });
});

describe('the bulk writer', () => {
  it('replaces every domain row, clears quest claims and writes clean singletons', async () => {
    const state = act();
    const big = Array.from({ length: 130 }, (_, i) => ({
      id: `e${i}`,
      occurredAt: '2025-03-10T10:00:00.000Z',
      sourceType: 'task' as const,
      sourceId: 't',
      xpDelta: 1,
      coinDelta: 0,
      status: 'paid' as const,
      updatedAt: '2025-03-10T10:00:00.000Z',
      dirty: true,
    }));
    const callsBefore = h.bridge.calls.length;
    await state.replaceAllDomainRows({ ...state, ledger: big, quests: [], profile: { name: 'Ada', createdAt: 'x' } }, true);
    // All of it in one batch, which the host runs as one transaction.
    expect(h.bridge.calls.slice(callsBefore).map((c) => c.cmd)).toEqual(['db_batch']);
    expect(h.rows('SELECT COUNT(*) AS n, SUM(dirty) AS d FROM ledger')).toEqual([{ n: 130, d: 0 }]);
    expect(h.rows('SELECT COUNT(*) AS n FROM quests')).toEqual([{ n: 0 }]);
    expect(h.rows("SELECT key FROM sync_state")).toEqual([{ key: 'spheres_seeded' }]);
    expect(h.row('profile', 'singleton')).toMatchObject({ name: 'Ada', updated_at: '1970-01-01T00:00:00.000Z', dirty: 0 });
    // 16 columns: 56 rows a statement.
    expect(rowsPerInsert((await import('../db')).ledger)).toBe(56);
    const inserts = h.bridge.sql().filter((sql) => sql.startsWith('insert into "ledger"'));
    expect(inserts).toHaveLength(3);
  });
});

describe('the full reset', () => {
  it('starts over with preset spheres and default settings in memory and on disk', async () => {
    const calendar = await h.registerResetSteps();
    act().setProfileName('Ada');
    act().addTask({ title: 'x', difficulty: 'easy' });
    act().updateSettings({ dayStartHour: 7 });
    h.bridge.db!.exec("INSERT INTO agent_conversations (id, title, created_at, updated_at) VALUES ('c', 't', 'c', 'u')");
    await h.flush();
    expect(await act().resetAll()).toBe(true);
    expect(act().tasks).toEqual([]);
    expect(act().settings.dayStartHour).toBe(4);
    expect(act().profile.name).toBe('Ada');
    expect(h.rows('SELECT COUNT(*) AS n FROM tasks')).toEqual([{ n: 0 }]);
    expect(h.rows('SELECT COUNT(*) AS n FROM agent_conversations')).toEqual([{ n: 0 }]);
    expect(h.rows('SELECT name, dirty FROM spheres ORDER BY sort_order').map((r) => r.name)).toHaveLength(6);
    expect(h.row('settings', 'singleton')).toMatchObject({ day_start_hour: 4, dirty: 0 });
    expect(calendar.wipeGoogleCalendarState).toHaveBeenCalledOnce();
  });

  it('ends a running guided tour', async () => {
    // The harness loads a fresh module graph per test; take the tour store from it.
    await h.registerResetSteps();
    const { useTourStore } = await import('../tour/tourStore');
    const { emptySnapshot } = await import('../tour/engine');
    useTourStore.getState().start(['today', 'finish'], emptySnapshot());
    expect(useTourStore.getState().run).not.toBeNull();
    expect(await act().resetAll()).toBe(true);
    expect(useTourStore.getState().run).toBeNull();
  });
});
