import '../testing/berlin';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { loadedHarness, openHarness, type Harness } from './storeHarness';

let h: Harness;

afterEach(() => {
  h?.bridge.uninstall();
  vi.useRealTimers();
  vi.doUnmock('./accountLink');
});

const EPOCH = '1970-01-01T00:00:00.000Z';

describe('loading a fresh database', () => {
  it('creates clean singletons, six clean preset spheres and the period quests, then turns ready', async () => {
    vi.useFakeTimers({ toFake: ['Date'] });
    vi.setSystemTime(new Date('2025-03-12T10:00:00+01:00')); // a Wednesday
    h = await loadedHarness();
    const state = h.store.getState();
    expect(state.ready).toBe(true);
    expect(state.pendingFirstSync).toBe(true);

    for (const table of ['profile', 'settings']) {
      expect(h.rows(`SELECT id, updated_at, dirty FROM ${table}`)).toEqual([{ id: 'singleton', updated_at: EPOCH, dirty: 0 }]);
    }
    const spheres = h.rows('SELECT name, color_key, sort_order, dirty, synced_at FROM spheres ORDER BY sort_order');
    expect(spheres.map((s) => s.name)).toEqual(['Career', 'Health', 'Finance', 'Relationships', 'Growth', 'Rest']);
    expect(spheres.every((s) => s.dirty === 0 && s.synced_at === null)).toBe(true);
    expect(state.spheres.map((s) => s.id).sort()).toEqual(h.rows('SELECT id FROM spheres').map((r) => r.id).sort());

    const quests = h.rows('SELECT scope, kind, target, period_start, period_end, dirty FROM quests ORDER BY scope, kind');
    expect(quests).toEqual([
      { scope: 'daily', kind: 'checkAllHabits', target: 1, period_start: '2025-03-12T04:00:00', period_end: '2025-03-13T04:00:00', dirty: 0 },
      { scope: 'daily', kind: 'closeTasks', target: 3, period_start: '2025-03-12T04:00:00', period_end: '2025-03-13T04:00:00', dirty: 0 },
      { scope: 'daily', kind: 'earnXp', target: 60, period_start: '2025-03-12T04:00:00', period_end: '2025-03-13T04:00:00', dirty: 0 },
      { scope: 'weekly', kind: 'earnXp', target: 400, period_start: '2025-03-10T04:00:00', period_end: '2025-03-17T04:00:00', dirty: 0 },
      { scope: 'weekly', kind: 'noOverdueWeek', target: 1, period_start: '2025-03-10T04:00:00', period_end: '2025-03-17T04:00:00', dirty: 0 },
    ]);
    expect(state.quests.find((q) => q.kind === 'closeTasks')?.title).toBe('Close 3 tasks');
    expect(h.rows('SELECT key FROM sync_state ORDER BY key').map((r) => r.key)).toEqual([
      'quests_seeded:daily:2025-03-12T04:00:00',
      'quests_seeded:weekly:2025-03-10T04:00:00',
      'spheres_seeded',
    ]);
  });

  it('claims nothing again on a second load, also when every sphere was removed meanwhile', async () => {
    h = await loadedHarness();
    const claims = h.rows('SELECT key, value FROM sync_state ORDER BY key');
    const again = h.reopen();
    await again.getState().hydrate();
    await h.flush();
    expect(h.rows('SELECT key, value FROM sync_state ORDER BY key')).toEqual(claims);
    expect(h.rows('SELECT COUNT(*) AS n FROM spheres')).toEqual([{ n: 6 }]);
    expect(h.rows('SELECT COUNT(*) AS n FROM quests')).toEqual([{ n: 5 }]);
    expect(again.getState().quests).toHaveLength(5);

    h.bridge.db!.exec('DELETE FROM spheres');
    await again.getState().hydrate();
    await h.flush();
    expect(again.getState().spheres).toEqual([]);
    expect(h.rows('SELECT COUNT(*) AS n FROM spheres')).toEqual([{ n: 0 }]);
  });

  it('reports a database that cannot be opened and stays not ready', async () => {
    h = await openHarness({ initError: 'failed to open encrypted database: file is not a database' });
    const log = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    await h.createStore.startLoading(h.store);
    const state = h.store.getState();
    expect(state).toMatchObject({ ready: false, dbError: 'unknown' });
    expect(state.dbErrorDetail).toContain('file is not a database');
    expect(log).toHaveBeenCalledWith('[store] hydrate failed', expect.anything());
  });
});

describe('repairs made while loading', () => {
  it('turns embedded subtasks into child tasks in order, keeping their done state', async () => {
    h = await loadedHarness();
    h.bridge.db!.prepare(
      `INSERT INTO tasks (id, title, kind, difficulty, xp, status, subtasks, current_count, check_ins, created_at, updated_at, sphere_id, goal_id, stage_id)
       VALUES ('p', 'Move', 'single', 'easy', 15, 'open', ?, 0, '[]', 'c', 'u', 's9', 'g9', 'st9')`,
    ).run(JSON.stringify([{ title: 'Boxes', done: true }, { title: 'Van', done: false }]));
    await h.store.getState().hydrate();
    await h.flush();
    const tasks = h.store.getState().tasks;
    expect(tasks.map((t) => [t.title, t.parentTaskId ?? null, t.status])).toEqual([
      ['Move', null, 'open'],
      ['Boxes', 'p', 'done'],
      ['Van', 'p', 'open'],
    ]);
    expect(tasks[0]!.subtasks).toEqual([]);
    const stored = h.rows(
      "SELECT title, parent_task_id, status, sphere_id, goal_id, stage_id, difficulty, xp, dirty FROM tasks WHERE parent_task_id = 'p' ORDER BY title",
    );
    expect(stored).toEqual([
      { title: 'Boxes', parent_task_id: 'p', status: 'done', sphere_id: 's9', goal_id: 'g9', stage_id: 'st9', difficulty: 'trivial', xp: 0, dirty: 1 },
      { title: 'Van', parent_task_id: 'p', status: 'open', sphere_id: 's9', goal_id: 'g9', stage_id: 'st9', difficulty: 'trivial', xp: 0, dirty: 1 },
    ]);
    expect(h.row('tasks', 'p')).toMatchObject({ subtasks: '[]', dirty: 1 });
  });

  it('normalises the pause ranges quietly and keeps the interface scale of this run', async () => {
    vi.useFakeTimers({ toFake: ['Date'] });
    vi.setSystemTime(new Date('2025-03-12T10:00:00+01:00'));
    h = await loadedHarness();
    h.store.getState().updateSettings({ uiScale: 1.2 });
    // Pause mode is off but a range is still open: the range closes today.
    h.bridge.db!.prepare(`UPDATE settings SET pause_ranges = ?, dirty = 0, updated_at = ?`).run(
      JSON.stringify([{ from: '2025-03-01', to: null }]),
      EPOCH,
    );
    await h.store.getState().hydrate();
    await h.flush();
    expect(h.store.getState().settings.pauseRanges).toEqual([{ from: '2025-03-01', to: '2025-03-12' }]);
    // A reload within the run keeps the zoom; a new run (a fresh store) starts at 1.
    expect(h.store.getState().settings.uiScale).toBe(1.2);
    const fresh = h.reopen();
    await fresh.getState().hydrate();
    expect(fresh.getState().settings.uiScale).toBe(1);
    expect(h.rows('SELECT pause_ranges, dirty, updated_at FROM settings')).toEqual([
      { pause_ranges: JSON.stringify([{ from: '2025-03-01', to: '2025-03-12' }]), dirty: 0, updated_at: EPOCH },
    ]);
  });
});

describe('after the first sync with an account', () => {
  async function signedIn(): Promise<void> {
    vi.doMock('./accountLink', () => ({
      signedInUserId: () => 'user-1',
      getReconciledOnce: async () => true,
      restoreIfConfigured: async () => undefined,
      subscribeAuth: () => () => undefined,
    }));
  }

  const sphereRow = (id: string, name: string, color: string, synced: string | null) =>
    `INSERT INTO spheres (id, name, color_key, icon, is_archived, sort_order, created_at, updated_at, synced_at, dirty)
     VALUES ('${id}', '${name}', '${color}', 'i', 0, 0, '2025-01-01T00:00:00.000Z', '2025-01-01T00:00:00.000Z', ${synced ? `'${synced}'` : 'NULL'}, 0)`;
  const questRow = (id: string, scope: string, start: string, synced: string | null) =>
    `INSERT INTO quests (id, scope, title, kind, target, bonus_xp, bonus_coins, status, period_start, period_end, reward_claimed, created_at, updated_at, synced_at, dirty)
     VALUES ('${id}', '${scope}', 'Earn 60 XP', 'earnXp', 60, 15, 3, 'active', '${start}', '2099-01-01T04:00:00', 0, 'c', '2025-01-01T00:00:00.000Z', ${synced ? `'${synced}'` : 'NULL'}, 0)`;

  it("drops this device's pristine seeds when the account's spheres and quests are here", async () => {
    vi.useFakeTimers({ toFake: ['Date'] });
    vi.setSystemTime(new Date('2025-03-12T10:00:00+01:00'));
    await signedIn();
    h = await openHarness();
    await h.db.initDb();
    h.bridge.db!.exec(sphereRow('mine', 'Career', 'career', null));
    h.bridge.db!.exec(sphereRow('acc', 'Health', 'health', '2025-02-01T00:00:00.000Z'));
    h.bridge.db!.exec(questRow('myDaily', 'daily', '2025-03-12T04:00:00', null));
    h.bridge.db!.exec(questRow('accDaily', 'daily', '2025-03-12T04:00:00', '2025-02-01T00:00:00.000Z'));
    h.bridge.db!.exec(questRow('myWeekly', 'weekly', '2025-03-10T04:00:00', null));
    await h.store.getState().hydrate();
    await h.flush();
    expect(h.store.getState().pendingFirstSync).toBe(false);
    expect(h.store.getState().spheres.map((s) => s.id)).toEqual(['acc']);
    expect(h.rows('SELECT id FROM spheres')).toEqual([{ id: 'acc' }]);
    // The daily seed of the account's period goes; the weekly one is pushed as the account's.
    expect(h.rows('SELECT id, dirty FROM quests ORDER BY id')).toEqual([
      { id: 'accDaily', dirty: 0 },
      { id: 'myWeekly', dirty: 1 },
    ]);
  });

  it('writes the period quests it creates as dirty, to be pushed as the account\'s', async () => {
    vi.useFakeTimers({ toFake: ['Date'] });
    vi.setSystemTime(new Date('2025-03-12T10:00:00+01:00'));
    await signedIn();
    h = await openHarness();
    await h.store.getState().hydrate();
    await h.flush();
    expect(h.rows('SELECT COUNT(*) AS n, MIN(dirty) AS dirty FROM quests')).toEqual([{ n: 5, dirty: 1 }]);
    expect(h.store.getState().quests.every((q) => q.dirty === true)).toBe(true);
  });

  it('tombstones on disk the held XP of a stage deleted on another device', async () => {
    await signedIn();
    h = await openHarness();
    await h.db.initDb();
    const db = h.bridge.db!;
    db.exec(`INSERT INTO stages (id, title, plan_id, sort_order, bonus_xp, status, gating, created_at, updated_at, deleted_at, dirty)
      VALUES ('st', '', 'p', 0, 0, '', '', 'c', '2025-01-01T00:00:00.000Z', '2025-03-01T00:00:00.000Z', 0)`);
    for (const [id, status] of [['held', 'held'], ['paid', 'paid']]) {
      db.exec(`INSERT INTO ledger (id, occurred_at, source_type, source_id, xp_delta, coin_delta, status, note, updated_at, dirty)
        VALUES ('${id}', '2025-02-01T00:00:00.000Z', 'task', 't', 20, 0, '${status}', 'stage:st', '2025-02-01T00:00:00.000Z', 0)`);
    }
    await h.store.getState().hydrate();
    await h.flush();
    expect(h.store.getState().ledger.map((e) => e.id)).toEqual(['paid']);
    expect(h.rows('SELECT id, deleted_at IS NOT NULL AS gone, dirty FROM ledger ORDER BY id')).toEqual([
      { id: 'held', gone: 1, dirty: 1 },
      { id: 'paid', gone: 0, dirty: 0 },
    ]);
    // Loaded again, nothing is left to repair.
    await h.reopen().getState().hydrate();
    await h.flush();
    expect(h.rows("SELECT COUNT(*) AS n FROM ledger WHERE deleted_at IS NULL AND status = 'held'")).toEqual([{ n: 0 }]);
  });

  it('marks pristine spheres for pushing when the account has no spheres yet', async () => {
    await signedIn();
    h = await openHarness();
    await h.db.initDb();
    h.bridge.db!.exec(sphereRow('mine', 'Career', 'career', null));
    await h.store.getState().hydrate();
    await h.flush();
    expect(h.rows('SELECT id, dirty FROM spheres')).toEqual([{ id: 'mine', dirty: 1 }]);
    expect(h.store.getState().spheres).toMatchObject([{ id: 'mine', dirty: true }]);
  });

  it('merges spheres of one identity and repairs orphans, then finds nothing more to do', async () => {
    await signedIn();
    h = await openHarness();
    await h.db.initDb();
    const db = h.bridge.db!;
    db.exec(sphereRow('old', 'Health', 'health', '2025-02-01T00:00:00.000Z'));
    db.exec(sphereRow('young', 'health ', 'health', '2025-02-01T00:00:00.000Z').replace(/'2025-01-01T00:00:00.000Z', '2025-01-01/, "'2025-01-02T00:00:00.000Z', '2025-01-02"));
    db.exec(`INSERT INTO goals (id, title, primary_sphere_id, secondary_sphere_ids, difficulty, bonus_xp, status, progress_mode, created_at, updated_at, deleted_at)
      VALUES ('deadGoal', '', 'old', '[]', '', 0, '', '', 'c', 'u', '2025-03-01T00:00:00.000Z')`);
    db.exec(`INSERT INTO tasks (id, title, kind, difficulty, xp, status, subtasks, current_count, check_ins, created_at, updated_at, sphere_id, goal_id)
      VALUES ('t', 'Walk', 'single', 'easy', 15, 'open', '[]', 0, '[]', 'c', '2025-01-01T00:00:00.000Z', 'young', 'deadGoal')`);
    await h.store.getState().hydrate();
    await h.flush();
    expect(h.store.getState().spheres.map((s) => s.id)).toEqual(['old']);
    expect(h.row('spheres', 'young')).toMatchObject({ dirty: 1 });
    expect(h.row('spheres', 'young')?.deleted_at).not.toBeNull();
    expect(h.row('tasks', 't')).toMatchObject({ sphere_id: 'old', goal_id: null, dirty: 1 });

    const before = h.rows('SELECT id, updated_at FROM tasks UNION ALL SELECT id, updated_at FROM spheres');
    await h.store.getState().hydrate();
    await h.flush();
    expect(h.rows('SELECT id, updated_at FROM tasks UNION ALL SELECT id, updated_at FROM spheres')).toEqual(before);
  });
});
