import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { installTestBridge, createTestBridge, type TestBridge } from '../../tests/support/testBridge';
import type { tasks as tasksTable } from './schema';

type TaskRow = typeof tasksTable.$inferInsert;

type DbModule = typeof import('./index');

let bridge: TestBridge & { uninstall(): void };
let m: DbModule;

const task = (id: string, extra: Partial<TaskRow> = {}): TaskRow => ({
  id,
  title: 'Run',
  notes: 'shoes',
  kind: 'single',
  stageId: 'st1',
  goalId: 'g1',
  sphereId: 's1',
  parentTaskId: 'p1',
  difficulty: 'hard',
  xp: 40,
  deadline: '2025-03-10',
  status: 'open',
  subtasks: [{ title: 'a', done: false }],
  currentCount: 2,
  checkIns: ['2025-03-09'],
  createdAt: '2025-03-01T00:00:00.000Z',
  updatedAt: '2025-03-01T00:00:00.000Z',
  ...extra,
});

const rawRow = (table: string, id: string) =>
  bridge.db!.prepare(`SELECT * FROM ${table} WHERE id = ?`).get(id) as Record<string, unknown>;

async function open(options = {}) {
  bridge = installTestBridge(createTestBridge(options));
  vi.resetModules();
  m = await import('./index');
}

beforeEach(async () => {
  await open();
  await m.initDb();
});
afterEach(() => {
  bridge.uninstall();
  vi.restoreAllMocks();
});

describe('opening', () => {
  it('opens once and shares a failure with every later caller', async () => {
    await open({ initError: 'failed to open encrypted database (wrong key or corrupt file): file is not a database' });
    await expect(m.initDb()).rejects.toThrow('file is not a database');
    await expect(m.initDb()).rejects.toThrow('file is not a database');
    expect(bridge.calls.filter((c) => c.cmd === 'db_init')).toHaveLength(1);
    expect(() => m.getDb()).toThrow('db not initialized - call initDb() first');
  });

  it('asks for the remembered data folder, or the default one', async () => {
    expect(bridge.calls[0]).toEqual({ cmd: 'db_init', args: { customDir: null } });
    const store = new Map([['velmarind-custom-data-dir', '/data/elsewhere']]);
    vi.stubGlobal('localStorage', { getItem: (k: string) => store.get(k) ?? null, setItem() {} });
    await open();
    await m.initDb();
    expect(bridge.calls[0]).toEqual({ cmd: 'db_init', args: { customDir: '/data/elsewhere' } });
    vi.unstubAllGlobals();
  });

  // The page stores a chosen folder only once the move answered, so it may
  // have lost it; the host's answer says which folder it opened.
  it.each([
    ['a moved folder the page never stored', null, { recordedDir: '/data/moved' }, '/data/moved'],
    ['a move back to the default folder', '/data/old', { recordedDir: null }, null],
    ['the folder the page asked for', '/data/mine', {}, '/data/mine'],
  ])('remembers the folder the host opened: %s', async (_, remembered, options, after) => {
    const store = new Map(remembered ? [['velmarind-custom-data-dir', remembered]] : []);
    vi.stubGlobal('localStorage', {
      getItem: (k: string) => store.get(k) ?? null,
      setItem: (k: string, v: string) => void store.set(k, v),
      removeItem: (k: string) => void store.delete(k),
    });
    await open(options);
    await m.initDb();
    expect(store.get('velmarind-custom-data-dir') ?? null).toBe(after);
    vi.unstubAllGlobals();
  });
});

describe('record mapping', () => {
  it('reads booleans and JSON back and fills declared defaults on insert', async () => {
    m.persistInsert(m.settings, {
      id: 'singleton', theme: 'system', penaltiesEnabled: true, penaltyDailyCap: 100, hardcoreBalance: false,
      escrow: { enabled: false, payoutPercent: 50 }, qualityPromptEnabled: true, pauseMode: false,
      dayStartHour: 4, dailyNormWeight: 15, questCount: { daily: 3, weekly: 2 }, updatedAt: 'u',
    });
    await m.flushDb();
    const row = await m.getDb().select().from(m.settings).get();
    expect(row).toMatchObject({ penaltiesEnabled: true, hardcoreBalance: false, escrow: { enabled: false, payoutPercent: 50 }, dirty: true, pauseRanges: [], userId: null });
    expect(rawRow('settings', 'singleton')).toMatchObject({ dirty: 1, pause_ranges: '[]', penalties_enabled: 1 });
  });

  it('maps sort_order to order', async () => {
    m.persistInsert(m.spheres, { id: 's1', name: 'Career', colorKey: 'career', icon: 'briefcase', isArchived: false, order: 3, createdAt: 'c', updatedAt: 'u' });
    await m.flushDb();
    expect(rawRow('spheres', 's1').sort_order).toBe(3);
    expect((await m.getDb().select().from(m.spheres).get())?.order).toBe(3);
  });

  it('reads nothing found as undefined, not as a row of empty columns', async () => {
    expect(await m.getDb().select().from(m.tasks).get()).toBeUndefined();
  });

  it('upsert overwrites an existing row, dirty as given', async () => {
    m.persistInsert(m.tasks, task('t1'));
    m.persistUpsert(m.tasks, task('t1', { title: 'Walk', dirty: false }));
    m.persistUpsert(m.tasks, task('t2'));
    await m.flushDb();
    expect(rawRow('tasks', 't1')).toMatchObject({ title: 'Walk', dirty: 0 });
    expect(rawRow('tasks', 't2')).toMatchObject({ title: 'Run', dirty: 1 });
  });
});

describe('patches', () => {
  beforeEach(async () => {
    m.persistInsertMany(m.tasks, [task('t1', { dirty: false }), task('t2', { dirty: false })]);
    await m.flushDb();
  });

  it('an empty patch still marks the row dirty with a new update time', async () => {
    m.persistPatch(m.tasks, 't1', {});
    await m.flushDb();
    const row = rawRow('tasks', 't1');
    expect(row.dirty).toBe(1);
    expect(row.updated_at).not.toBe('2025-03-01T00:00:00.000Z');
    expect(Date.parse(row.updated_at as string)).toBeGreaterThan(Date.parse('2025-03-01'));
  });

  it("keeps the patch's own update time", async () => {
    m.persistPatchMany(m.tasks, ['t1', 't2'], { title: 'Both', updatedAt: '2025-04-01T10:00:00.000Z' });
    await m.flushDb();
    for (const id of ['t1', 't2']) expect(rawRow('tasks', id)).toMatchObject({ title: 'Both', updated_at: '2025-04-01T10:00:00.000Z', dirty: 1 });
  });

  // A row last written by a device whose clock runs ahead, in the forms other writers leave.
  it.each([
    ['a patch', () => m.persistPatch(m.tasks, 't1', { title: 'Edited' }), '2999-01-01T00:00:00.000Z', '2999-01-01T00:00:00.001Z'],
    ['a patch with its own time', () => m.persistPatch(m.tasks, 't1', { updatedAt: '2025-04-01T10:00:00.000Z' }), '2999-01-01T00:00:00.000Z', '2999-01-01T00:00:00.001Z'],
    ['a patch of many rows', () => m.persistPatchMany(m.tasks, ['t1'], { title: 'Both' }), '2999-01-01T02:00:00+02:00', '2999-01-01T00:00:00.001Z'],
    ['a deletion', () => m.persistDelete(m.tasks, 't1'), '2999-01-01T00:00:00Z', '2999-01-01T00:00:00.001Z'],
    ['a deletion of many rows', () => m.persistDeleteMany(m.tasks, ['t1']), '2999-01-01T00:00:00.000Z', '2999-01-01T00:00:00.001Z'],
  ])('%s is stamped after the version it replaces when that one is later than now', async (_name, write, stored, expected) => {
    bridge.db!.prepare('UPDATE tasks SET updated_at = ? WHERE id = ?').run(stored, 't1');
    write();
    await m.flushDb();
    const row = rawRow('tasks', 't1');
    expect(row).toMatchObject({ updated_at: expected, dirty: 1 });
    if (row.deleted_at !== null) expect(row.deleted_at).toBe(expected);
  });

  it.each(['yesterday', '+010000-01-01T00:00:00.000Z', '2025-03-01T00:00:00.000Z'])('a patch over a stored time %s is stamped now', async (stored) => {
    bridge.db!.prepare('UPDATE tasks SET updated_at = ? WHERE id = ?').run(stored, 't1');
    const before = Date.now();
    m.persistPatch(m.tasks, 't1', { title: 'Edited' });
    await m.flushDb();
    const at = rawRow('tasks', 't1').updated_at as string;
    expect(at).toMatch(/^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z$/);
    expect(Date.parse(at)).toBeGreaterThanOrEqual(before);
    expect(Date.parse(at)).toBeLessThanOrEqual(Date.now());
  });

  it.each([
    ['absent value leaves an optional column', (p: Record<string, unknown>) => p, '2025-03-10'],
    ['absent value through nullCleared clears it', (p: Record<string, unknown>) => m.nullCleared(m.tasks, p), null],
    ['explicit null clears it', (p: Record<string, unknown>) => ({ ...p, deadline: null }), null],
  ])('%s', async (_name, prepare, expected) => {
    m.persistPatch(m.tasks, 't1', prepare({ deadline: undefined, title: 'Kept' }));
    await m.flushDb();
    expect(rawRow('tasks', 't1')).toMatchObject({ deadline: expected, title: 'Kept' });
  });

  it('nullCleared leaves required columns and unknown properties alone', () => {
    expect(m.nullCleared(m.tasks, { title: undefined, deadline: undefined, extra: undefined, xp: 5 })).toEqual({
      title: undefined, deadline: null, extra: undefined, xp: 5,
    });
  });
});

describe('tombstones', () => {
  it('a deleted task keeps its links and blanks the rest', async () => {
    m.persistInsert(m.tasks, task('t1', { dirty: false }));
    m.persistDelete(m.tasks, 't1');
    await m.flushDb();
    const row = rawRow('tasks', 't1');
    expect(row).toMatchObject({
      stage_id: 'st1', goal_id: 'g1', sphere_id: 's1', parent_task_id: 'p1', created_at: '2025-03-01T00:00:00.000Z',
      title: '', notes: null, xp: 0, subtasks: '[]', check_ins: '[]', deadline: null, current_count: 0, dirty: 1,
    });
    expect(row.deleted_at).toBeTruthy();
    expect(row.deleted_at).toBe(row.updated_at);
  });

  const AT = '2025-05-05T05:05:05.000Z';
  it.each([
    ['habits', { cadence: [], title: '', isArchived: false, description: null, xpPerCheckIn: 0 }, ['sphereId', 'goalId']],
    ['spheres', { icon: '', order: 0, isArchived: false, description: null }, ['name', 'colorKey']],
    ['settings', { escrow: [], questCount: [], pauseRanges: [], theme: '', dayStartHour: 0, pauseMode: false }, []],
    ['blocks', { allDay: null, start: '', isRecurring: false, title: null }, ['taskId', 'habitId', 'calendarId']],
    ['ledger', { xpDelta: 0, note: null, sourceType: '' }, ['sourceId', 'releaseOf', 'sphereId', 'goalId']],
    ['stages', { title: '', order: 0, bonusXp: 0, status: '' }, ['planId']],
    ['plans', { title: '', bonusXp: 0, status: '' }, ['goalId']],
    ['profile', { name: '' }, []],
  ] as const)('%s tombstone', (name, blanked, kept) => {
    const patch = m.tombstonePatch(m.SYNCED_TABLES[name], AT);
    expect(patch).toMatchObject({ ...blanked, deletedAt: AT, updatedAt: AT, dirty: true });
    for (const key of [...kept, 'id', 'createdAt', 'syncedAt', 'userId']) expect(patch).not.toHaveProperty(key);
  });
});

describe('empty lists and failures', () => {
  it.each([
    ['persistInsertMany', () => m.persistInsertMany(m.tasks, [])],
    ['persistPatchMany', () => m.persistPatchMany(m.tasks, [], { title: 'x' })],
    ['persistDeleteMany', () => m.persistDeleteMany(m.tasks, [])],
  ])('%s with an empty list sends nothing', async (_name, call) => {
    const before = bridge.statements().length;
    call();
    await m.flushDb();
    expect(bridge.statements()).toHaveLength(before);
  });

  it('deleteMany tombstones every listed row and leaves the others alone', async () => {
    m.persistInsertMany(m.tasks, [task('a', { dirty: false }), task('b', { dirty: false }), task('c', { dirty: false })]);
    m.persistDeleteMany(m.tasks, ['a', 'b']);
    await m.flushDb();
    expect(['a', 'b', 'c'].map((id) => [rawRow('tasks', id).title, rawRow('tasks', id).deleted_at !== null, rawRow('tasks', id).dirty])).toEqual([
      ['', true, 1],
      ['', true, 1],
      ['Run', false, 0],
    ]);
  });

  it('flushDb returns with nothing pending and survives a write that fails meanwhile', async () => {
    await expect(m.flushDb()).resolves.toBeUndefined();
    const log = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    m.persistInsert(m.tasks, task('t1'));
    m.persistInsert(m.tasks, task('t1')); // same id: the host refuses it
    m.persistPatch(m.tasks, 't1', { title: 'After' });
    await expect(m.flushDb()).resolves.toBeUndefined();
    expect(log).toHaveBeenCalledTimes(1);
    expect(log.mock.calls[0]?.[0]).toBe('[db] write failed');
    expect(rawRow('tasks', 't1').title).toBe('After'); // later writes still land, in issue order
  });

  it('a write before the database is open is logged, not thrown', async () => {
    await open();
    const log = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    expect(() => m.persistPatch(m.tasks, 't1', {})).not.toThrow();
    await m.flushDb();
    expect(log).toHaveBeenCalledWith('[db] write failed', expect.objectContaining({ message: 'db not initialized - call initDb() first' }));
  });
});
