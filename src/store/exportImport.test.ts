import '../testing/berlin';
import { describe, expect, it } from 'vitest';
import { decryptExport, encryptExport } from '../sync/exportEnvelope';
import { IMPORT_MAX_CHARS, IMPORT_MAX_ROWS, pickImportData } from './exportImport';
import { EPOCH_STAMP as EPOCH } from './readers/fields';
import { selectCoinBalance, selectLevel, selectQuestsWithProgress, selectTaskSections } from './selectors';
import { DOMAIN_LISTS } from './state';
import { loadedStoreEachTest, type Harness } from './storeHarness';

let h: Harness;
const act = () => h.store.getState();

loadedStoreEachTest((next) => (h = next));

/** Some records in every kind of list the actions reach, all written. */
async function fillStore() {
  act().setProfileName('Ada');
  const sphere = act().spheres[0]!;
  act().addGoal({ title: 'Run a marathon', primarySphereId: sphere.id, difficulty: 'hard' });
  const t = act().addTask({ title: 'Buy shoes', difficulty: 'easy' });
  act().completeTask(t!.id);
  act().addTask({ title: 'Stretch', difficulty: 'trivial' });
  act().updateSettings({ dayStartHour: 6 });
  await h.flush();
}

const lists = () => Object.fromEntries(DOMAIN_LISTS.map((k) => [k, act()[k]]));
const storedIds = () =>
  Object.fromEntries(DOMAIN_LISTS.map((k) => [k, h.rows(`SELECT id FROM ${k} ORDER BY id`).map((r) => r.id)]));
const sortedIds = (records: Record<string, { id: string }[]>) =>
  Object.fromEntries(Object.entries(records).map(([k, v]) => [k, v.map((r) => r.id).sort()]));

/** The SQL a bridge call carries: its statement, or each statement of its batch. */
const sqlOf = (args: Record<string, unknown> | undefined): string[] =>
  args?.statements ? (args.statements as { sql: string }[]).map((s) => s.sql) : [String(args?.sql)];
const writesTasks = (args: Record<string, unknown> | undefined) => sqlOf(args).some((sql) => sql.startsWith('insert into "tasks"'));

function seedSyncAndLinks() {
  h.bridge.db!.exec(
    "INSERT INTO sync_state (key, value) VALUES ('cursor', '41'), ('user_id', 'u1'), ('dek', 'AAAA');" +
      "INSERT INTO google_links (id, google_email, client, refresh_token, created_at, updated_at, dirty)" +
      " VALUES ('g1', 'a@example.test', 'desktop', 'r', 'c', 'u', 0)",
  );
}

describe('export', () => {
  it('writes the state in the fixed key order, two-space indented, without the ready flag', async () => {
    await fillStore();
    const text = act().exportState();
    const value = JSON.parse(text);
    expect(Object.keys(value)).toEqual([
      'schemaVersion', 'profile', 'settings', 'locale', ...DOMAIN_LISTS,
      'restPaidXp', 'pendingFirstSync', 'dbError', 'dbErrorDetail',
    ]);
    expect(text.split('\n')[1]).toBe('  "schemaVersion": 1,');
    expect(value.tasks.map((t: { title: string }) => t.title).sort()).toEqual(['Buy shoes', 'Stretch']);
    expect(value.profile.name).toBe('Ada');
  });
});

describe('import', () => {
  it.each([
    ['a plain export', false],
    ['a password-protected export', true],
  ])('brings back %s after a reset, in memory and on disk', async (_, sealed) => {
    await fillStore();
    const text = act().exportState();
    const file = sealed ? await encryptExport(text, 'correct horse') : text;
    const exported = JSON.parse(text);
    const before = lists();
    expect(await act().resetAll()).toBe(true);
    expect(act().tasks).toEqual([]);
    const opened = sealed ? await decryptExport(file, 'correct horse') : file;
    expect(await act().importState(opened)).toBe('ok');
    await h.flush();
    expect(lists()).toEqual(before);
    expect(act().settings.dayStartHour).toBe(6);
    expect(act().profile).toEqual(exported.profile);
    expect(storedIds()).toEqual(sortedIds(before as Record<string, { id: string }[]>));
    expect(h.row('profile', 'singleton')).toMatchObject({ name: 'Ada', dirty: 1 });
    // Another load of the page reads the same records back from disk.
    const again = h.reopen();
    await again.getState().hydrate();
    expect(again.getState().tasks.map((t) => t.title).sort()).toEqual(['Buy shoes', 'Stretch']);
    expect(selectLevel(again.getState())).toEqual(selectLevel(act()));
  }, 30_000);

  it('deletes the Google links and clears the sync state', async () => {
    await h.registerResetSteps();
    seedSyncAndLinks();
    expect(await act().importState('{"ledger": []}')).toBe('ok');
    await h.flush();
    expect(h.rows('SELECT COUNT(*) AS n FROM google_links')).toEqual([{ n: 0 }]);
    expect(h.rows("SELECT key FROM sync_state WHERE key IN ('cursor', 'user_id', 'dek')")).toEqual([]);
  });

  it('takes only the tables the file has; an empty ledger empties the ledger alone', async () => {
    await fillStore();
    const tasks = act().tasks;
    expect(act().ledger.length).toBeGreaterThan(0);
    expect(await act().importState('{"ledger": [], "schemaVersion": 99, "ready": false, "extra": 1}')).toBe('ok');
    await h.flush();
    expect(act().ledger).toEqual([]);
    expect(act().tasks).toEqual(tasks);
    expect(act().ready).toBe(true);
    expect(h.rows('SELECT COUNT(*) AS n FROM ledger')).toEqual([{ n: 0 }]);
    expect(h.rows('SELECT COUNT(*) AS n FROM tasks')).toEqual([{ n: tasks.length }]);
  });

  it('takes an imported locale in memory only, leaving the device preference', async () => {
    const prefs = await import('../platform/prefs');
    const stored = prefs.getStoredLocale();
    expect(await act().importState('{"ledger": [], "locale": "de"}')).toBe('ok');
    expect(act().locale).toBe('de');
    expect(prefs.getStoredLocale()).toBe(stored);
    expect(await act().importState('{"ledger": [], "locale": "pt"}')).toBe('ok');
    expect(act().locale).toBe('de');
  });

  it('stores a record with odd fields as it is, holds it readable, and the selectors still answer', async () => {
    const odd = {
      id: 'odd',
      title: 'Odd',
      kind: 'mystery',
      sphereId: 'no-such-sphere',
      difficulty: 'legendary',
      status: 'zombie',
      deadline: 'soon',
      xp: 10,
      subtasks: [],
      currentCount: 0,
      checkIns: [],
      createdAt: 'yesterday',
      updatedAt: 'now',
      colour: 'plaid',
    };
    const ledger = [{ id: 'l1', occurredAt: 'when', sourceType: 'odd', sourceId: 'x', xpDelta: 5, coinDelta: 2, status: 'paid' }];
    expect(await act().importState(JSON.stringify({ tasks: [odd], ledger }))).toBe('ok');
    await h.flush();
    expect(act().tasks).toEqual([{ ...odd, kind: 'single', difficulty: 'medium', status: 'open', deadline: null, createdAt: EPOCH, updatedAt: EPOCH }]);
    expect(() => selectTaskSections(act())).not.toThrow();
    expect(() => selectQuestsWithProgress(act())).not.toThrow();
    expect(selectLevel(act())).toMatchObject({ level: 1, xpIntoLevel: 5 });
    expect(selectCoinBalance(act())).toBe(2);
    expect(h.row('tasks', 'odd')).toMatchObject({ status: 'zombie', deadline: 'soon' });
  });

  it('puts the previous state back in memory and on disk when the write fails', async () => {
    await fillStore();
    const before = lists();
    const invoke = h.bridge.invoke.bind(h.bridge);
    let failures = 1;
    h.bridge.invoke = async (cmd, args) => {
      if (writesTasks(args) && failures-- > 0) throw 'disk I/O error';
      return invoke(cmd, args);
    };
    seedSyncAndLinks();
    const file = { ledger: [], tasks: [{ id: 'new', title: 'New' }] };
    expect(await act().importState(JSON.stringify(file))).toBe('write-failed');
    await h.flush();
    expect(lists()).toEqual(before);
    expect(storedIds()).toEqual(sortedIds(before as Record<string, { id: string }[]>));
    // The roll-back keeps the links and the sync state.
    expect(h.rows('SELECT COUNT(*) AS n FROM google_links')).toEqual([{ n: 1 }]);
    expect(h.rows("SELECT value FROM sync_state WHERE key = 'cursor'")).toEqual([{ value: '41' }]);
  });

  // Too large for one part of a batch, the rows travel in several.
  it.each([
    ['every part arrives', 0, 'ok'],
    ['the host fails a later part', 2, 'write-failed'],
  ])('answers as for one batch when %s', async (_, failingPart, result) => {
    await fillStore();
    const before = storedIds();
    const invoke = h.bridge.invoke.bind(h.bridge);
    let parts = 0;
    h.bridge.invoke = async (cmd, args) => {
      if (cmd === 'db_batch' && args?.batch !== undefined && ++parts === failingPart) throw 'disk I/O error';
      return invoke(cmd, args);
    };
    const ledger = Array.from({ length: 40 }, (_, i) => ({
      id: `l-${i}`,
      occurredAt: '2025-03-13T10:00:00.000Z',
      sourceType: 'task',
      sourceId: 't',
      xpDelta: 5,
      coinDelta: 1,
      status: 'paid',
      note: 'n'.repeat(100_000),
    }));
    expect(await act().importState(JSON.stringify({ ledger }))).toBe(result);
    await h.flush();
    expect(h.bridge.calls.filter((c) => c.cmd === 'db_batch' && c.args?.more).length).toBeGreaterThan(1);
    expect(storedIds()).toEqual(result === 'ok' ? { ...before, ledger: ledger.map((l) => l.id).sort() } : before);
  });

  it('says so when the roll-back write fails too, with the previous state in memory', async () => {
    await fillStore();
    const before = lists();
    const invoke = h.bridge.invoke.bind(h.bridge);
    h.bridge.invoke = async (cmd, args) => {
      if (writesTasks(args)) throw 'disk I/O error';
      return invoke(cmd, args);
    };
    expect(await act().importState(JSON.stringify({ ledger: [], tasks: [{ id: 'n', title: 'N' }] }))).toBe(
      'rollback-failed',
    );
    expect(lists()).toEqual(before);
  });
});

describe('a refused import changes nothing', () => {
  const task = (id: string) => ({ id, title: id });
  const rows = (n: number) => Array.from({ length: n }, (_, i) => ({ id: `r${i}` }));
  it.each([
    ['text that is not JSON', '{"ledger": ['],
    ['a JSON list', '[]'],
    ['a JSON number', '42'],
    ['no ledger, though every other table is there', JSON.stringify({ tasks: [], goals: [], spheres: [] })],
    ['a table that is not a list', JSON.stringify({ ledger: {} })],
    ['a row that is not an object', JSON.stringify({ ledger: [1] })],
    ['a row without a text id', JSON.stringify({ ledger: [{ id: 7 }] })],
    ['two tasks with the same id', JSON.stringify({ ledger: [], tasks: [task('a'), task('a')] })],
    ['a profile without createdAt', JSON.stringify({ ledger: [], profile: { name: 'A' } })],
    ['settings that are a list', JSON.stringify({ ledger: [], settings: [] })],
    ['a table over the row limit', JSON.stringify({ ledger: rows(IMPORT_MAX_ROWS + 1) })],
    ['text over the size limit', `{"ledger": [], "pad": "${'x'.repeat(IMPORT_MAX_CHARS)}"}`],
  ])('%s', async (_, text) => {
    await fillStore();
    seedSyncAndLinks();
    const memory = act().exportState();
    const disk = storedIds();
    const statements = h.statementCount();
    expect(await act().importState(text)).toBe('invalid');
    await h.flush();
    expect(act().exportState()).toBe(memory);
    expect(h.statementCount()).toBe(statements);
    expect(storedIds()).toEqual(disk);
    expect(h.rows('SELECT COUNT(*) AS n FROM google_links')).toEqual([{ n: 1 }]);
  });
});

describe('what an import takes', () => {
  it('keeps only default settings keys of the default shape', () => {
    const picked = pickImportData({
      ledger: [],
      settings: { dayStartHour: '7', dailyNormWeight: 20, escrow: 'on', pauseRanges: [], questCount: { daily: 1 }, bogus: 1 },
      profile: { name: 'A', createdAt: 'c', avatar: 'x' },
      locale: 'pt',
    });
    expect(picked).toEqual({
      ledger: [],
      settings: { dailyNormWeight: 20, pauseRanges: [], questCount: { daily: 1 } },
      profile: { name: 'A', createdAt: 'c' },
    });
  });

  it('fills the settings a file leaves out with the defaults', async () => {
    act().updateSettings({ dayStartHour: 7 });
    expect(await act().importState('{"ledger": [], "settings": {"dayStartHour": "9", "dailyNormWeight": 20}}')).toBe('ok');
    expect(act().settings).toMatchObject({ dayStartHour: 4, dailyNormWeight: 20 });
  });

  it.each([
    ['a file with a scale of its own', '{"ledger": [], "settings": {"uiScale": 0.85}}'],
    ['a file without settings', '{"ledger": []}'],
  ])('keeps the zoom of this run for %s', async (_label, text) => {
    act().updateSettings({ uiScale: 1.3 });
    expect(await act().importState(text)).toBe('ok');
    expect(act().settings.uiScale).toBe(1.3);
  });
});
