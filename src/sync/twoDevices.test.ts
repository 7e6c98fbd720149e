import { eq, getTableColumns, getTableName } from 'drizzle-orm';
import { describe, expect, it, vi } from 'vitest';
import {
  addTask,
  cloudRows,
  DEVICE_PASSWORD,
  editTask,
  openDevice,
  readTask,
  requestsTo,
  seedAccount,
  standIn,
  storedRow,
  syncStatus,
  syncTo,
  taskTitles,
  type Device,
} from '../../tests/support/syncDevices';
import { agentState, habits, profile, settings, tasks, type SyncedTable } from '../db';
import { singletonProfileRow, singletonSettingsRow } from '../store/seed';
import { habit, task } from '../testing/records';
import { applyAdoptChoice, finishLocalReset, localRowCounts, remoteRowCount, resetCloud } from './adoption';
import { decryptRow, encryptRow, rowAad } from './crypto';
import { fromPgHex, normalizeTime, toHex } from './encoding';
import { AdoptChoiceRequiredError, PassphraseAlreadyOnError, PassphraseDowngradeError } from './errors';
import { acceptPassphraseDowngrade, disablePassphrase, enablePassphrase, ensureDek, getWrapMethod } from './keys';
import { check, cloudStamps, rowPlace, rowsWithIds, type RemoteRow } from './remote';
import { syncTable } from './tables';
import * as state from './syncState';

// Whole syncs of hundreds of rows through a real cloud.backend.
vi.setConfig({ testTimeout: 60_000 });

const EMAIL = 'two@example.com';
const cloud = standIn(EMAIL);
const devices = () => cloud.pair();

const openable = (row: RemoteRow, dek: Uint8Array) => {
  try {
    decryptRow(fromPgHex(row.ciphertext), dek, rowAad(row.user_id, row.table_name, row.id, normalizeTime(row.updated_at)));
    return true;
  } catch {
    return false;
  }
};

describe('keys shared by the devices of one account', () => {
  it('provisions a server wrap on the first sync, and a second device reads the first one\'s rows with the same key', async () => {
    const [a, b] = await devices();
    await addTask(a, { id: 'shared', title: 'Plant tomatoes' });
    await syncTo(a);
    expect(await getWrapMethod(a.env)).toBe('server');
    expect(await state.getCachedGeneration(a.db)).toBe(1);

    await syncTo(b);
    expect((await readTask(b, 'shared'))?.title).toBe('Plant tomatoes');
    expect(await state.getCachedDek(b.db)).toEqual(await state.getCachedDek(a.db));
    expect(b.reloads).toBeGreaterThan(0);

    // Nothing new on either side: one page request, no push.
    a.requests.length = 0;
    await syncTo(a);
    expect(requestsTo(a, 'sync_rows')).toBe(1);
    expect(requestsTo(a, 'rpc/push_sync_rows')).toBe(0);
  });

  it('lets two new devices race their first sync to one key: the loser fails once, then unwraps the shared key', async () => {
    const [a, b] = await devices();
    await addTask(a, { id: 'from-a' });
    await addTask(b, { id: 'from-b' });
    // Hold both at the provisioning call until both are there.
    let arrived = 0;
    let release!: () => void;
    const bothThere = new Promise<void>((resolve) => (release = resolve));
    for (const d of [a, b]) {
      d.beforeRequest = async (path) => {
        if (path !== 'rpc/provision_server_wrap') return;
        if (++arrived === 2) release();
        await bothThere;
      };
    }
    await Promise.all([a.engine.syncNow(), b.engine.syncNow()]);
    const outcomes = [syncStatus(a), syncStatus(b)].map((s) => s.status).sort();
    expect(outcomes).toEqual(['error', 'idle']);
    const loser = syncStatus(a).status === 'error' ? a : b;
    expect(syncStatus(loser).error).toContain('already has a data key');

    for (const d of [loser, a, b]) await syncTo(d);
    expect(await state.getCachedDek(a.db)).toEqual(await state.getCachedDek(b.db));
    expect(Object.keys(await taskTitles(a)).sort()).toEqual(['from-a', 'from-b']);
    expect(Object.keys(await taskTitles(b)).sort()).toEqual(['from-a', 'from-b']);
  });
});

describe('conflicts', () => {
  it.each(['A', 'B'])('keeps the later edit on both devices when %s syncs first, and loses nothing else', async (firstName) => {
    const [a, b] = await devices();
    await addTask(a, { id: 'both', title: 'original' });
    await syncTo(a);
    await syncTo(b);
    await editTask(a, 'both', 'earlier edit on A', '2030-01-01T10:00:00.000Z');
    await editTask(b, 'both', 'later edit on B', '2030-01-01T10:00:00.001Z');
    await addTask(a, { id: 'only-a', title: 'A alone' });
    await addTask(b, { id: 'only-b', title: 'B alone' });

    const [first, second] = firstName === 'A' ? [a, b] : [b, a];
    await syncTo(first);
    await syncTo(second);
    await syncTo(first);
    const expected = { both: 'later edit on B', 'only-a': 'A alone', 'only-b': 'B alone' };
    expect(await taskTitles(a)).toEqual(expected);
    expect(await taskTitles(b)).toEqual(expected);
    expect((await readTask(a, 'both'))?.dirty).toBe(false);
  });

  it('sends the pause ranges a pulled copy was merged with, so every device and the cloud hold them all', async () => {
    const [a, b] = await devices();
    await a.db.insert(settings).values({ ...singletonSettingsRow(), dirty: true, updatedAt: '2030-01-01T00:00:00.000Z' }).run();
    await syncTo(a);
    await syncTo(b);
    const pause = (d: Device, from: string, to: string, updatedAt: string) =>
      d.db.update(settings).set({ pauseRanges: [{ from, to }], updatedAt, dirty: true }).run();
    await pause(a, '2030-02-01', '2030-02-03', '2030-03-01T00:00:00.000Z');
    await pause(b, '2030-02-10', '2030-02-12', '2030-03-02T00:00:00.000Z');
    for (const d of [a, b, a, b]) await syncTo(d);
    const c = await openDevice(cloud.backend, EMAIL, 'C');
    await syncTo(c);
    const both = [
      { from: '2030-02-01', to: '2030-02-03' },
      { from: '2030-02-10', to: '2030-02-12' },
    ];
    for (const d of [a, b, c]) expect((await d.db.select().from(settings).get())?.pauseRanges, d.name).toEqual(both);
  });
});

describe('edits made while a sync runs', () => {
  /** The user's own write, landing between the engine's statements. */
  const userEdit = (d: Device, id: string, title: string, updatedAt: string) =>
    d.userDb.update(tasks).set({ title, updatedAt, dirty: true }).where(eq(tasks.id, id)).run();
  const writesTasks = (sql: string) => /^(update|insert into) "tasks"/.test(sql);

  it('keeps an edit made while a pulled copy of the same task is being written, and sends it next', async () => {
    const [a, b] = await devices();
    await addTask(a, { id: 'x', title: 'original', updatedAt: '2030-01-01T10:00:00.000Z' });
    await syncTo(a);
    await syncTo(b);
    await editTask(a, 'x', 'edit on A', '2030-01-01T10:01:00.000Z');
    await syncTo(a);

    // B has read its copy of the page's rows; the user's later edit lands before the pulled copy is written.
    let landed = false;
    b.beforeStatement = async (sql) => {
      if (landed || !writesTasks(sql)) return;
      landed = true;
      await userEdit(b, 'x', 'edit on B', '2030-01-01T10:02:00.000Z');
    };
    await syncTo(b);
    b.beforeStatement = null;
    expect(landed).toBe(true);
    expect(await readTask(b, 'x')).toMatchObject({ title: 'edit on B', dirty: true });

    await syncTo(b);
    await syncTo(a);
    for (const d of [a, b]) expect(await readTask(d, 'x'), d.name).toMatchObject({ title: 'edit on B', dirty: false });
  });

  it('keeps a task edited while its push is in flight dirty, and sends the edit at the next sync', async () => {
    const [a, b] = await devices();
    await addTask(a, { id: 'x', title: 'first', updatedAt: '2030-01-01T10:00:00.000Z' });
    a.beforeRequest = async (path) => {
      if (path !== 'rpc/push_sync_rows') return;
      a.beforeRequest = null;
      await userEdit(a, 'x', 'second', '2030-01-01T10:00:01.000Z');
    };
    await syncTo(a);
    expect(await readTask(a, 'x')).toMatchObject({ title: 'second', dirty: true });

    await syncTo(a);
    await syncTo(b);
    for (const d of [a, b]) expect(await readTask(d, 'x'), d.name).toMatchObject({ title: 'second', dirty: false });
  });
});

describe('clocks that disagree', () => {
  /** A's clock runs ahead of B's: A edits at 10:05 by its clock, B pulls it, then edits at 10:00 by its own. */
  async function refusedOnB() {
    const [a, b] = await devices();
    await addTask(a, { id: 'x', title: 'original', updatedAt: '2030-01-01T09:00:00.000Z' });
    await syncTo(a);
    await syncTo(b);
    await editTask(a, 'x', 'edit on A', '2030-01-01T10:05:00.000Z');
    await syncTo(a);
    await syncTo(b);
    await editTask(b, 'x', 'edit on B', '2030-01-01T10:00:00.000Z');
    return [a, b] as const;
  }

  it('settles a push the cloud refuses as older by taking the cloud\'s copy, so both devices agree', async () => {
    const [a, b] = await refusedOnB();
    await syncTo(b);
    expect(await readTask(b, 'x')).toMatchObject({ title: 'edit on A', updatedAt: '2030-01-01T10:05:00.000Z', dirty: false });
    expect(b.reloads).toBeGreaterThan(0);
    await syncTo(a);
    await syncTo(b);
    for (const d of [a, b]) expect(await readTask(d, 'x'), d.name).toMatchObject({ title: 'edit on A', dirty: false });
  });

  it('reports a sync with a refused row it could not settle as failed, and settles it at the next sync', async () => {
    const [, b] = await refusedOnB();
    await syncTo(b);
    const settledAt = syncStatus(b).lastSyncedAt;
    // The same refusal again, now with the local write of the cloud's copy failing.
    await editTask(b, 'x', 'edit on B', '2030-01-01T10:00:00.000Z');
    b.beforeStatement = (_sql, params) => {
      if (params.includes('edit on A')) throw 'disk I/O error';
    };
    await syncTo(b, 'error');
    expect(syncStatus(b)).toMatchObject({
      error: '1 row(s) were refused by the cloud, which holds a newer copy that could not be applied',
      refusedRows: 1,
      lastSyncedAt: settledAt,
    });
    expect(await readTask(b, 'x')).toMatchObject({ title: 'edit on B', dirty: true });

    b.beforeStatement = null;
    await syncTo(b);
    expect(await readTask(b, 'x')).toMatchObject({ title: 'edit on A', dirty: false });
    expect(syncStatus(b).refusedRows).toBe(0);
  });
});

describe('reading the account\'s rows by id', () => {
  it('finds ids with commas, quotes, brackets and backslashes, in as many requests as keep each address short', async () => {
    const [a] = await devices();
    const odd = ['a,b', 'say "hi", then', '"quoted"', '(x)', 'comma,back\\slash', ' spaced ', 'rest:2030-01-01'];
    const many = Array.from({ length: 400 }, (_, i) => `00000000-0000-4000-8000-${String(i).padStart(12, '0')}`);
    const ids = [...odd, ...many];
    for (let i = 0; i < ids.length; i += 200) {
      const rows = ids.slice(i, i + 200).map((id) => ({ table_name: 'tasks', id, updated_at: '2030-01-01T00:00:00.000Z', deleted_at: null, ciphertext_hex: '00' }));
      check(await a.client.rpc('push_sync_rows', { p_rows: rows, p_generation: 1 }));
    }
    a.requests.length = 0;
    const found = await rowsWithIds(a.client, 'tasks', [...ids, 'not stored', 'a']);
    expect(found.map((r) => r.id).sort()).toEqual([...ids].sort());
    expect(requestsTo(a, 'sync_rows')).toBeGreaterThan(1);
    expect(await rowsWithIds(a.client, 'goals', odd)).toEqual([]);
  });
});

describe('reading the account\'s update times', () => {
  it('reads every row\'s, tombstones included, over as many pages as the account fills', async () => {
    const [a] = await devices();
    const ids = Array.from({ length: 1100 }, (_, i) => `r${i}`);
    for (let i = 0; i < ids.length; i += 200) {
      const rows = ids.slice(i, i + 200).map((id, k) => ({
        table_name: i === 0 ? 'goals' : 'tasks',
        id,
        updated_at: new Date(Date.UTC(2030, 0, 1, 0, 0, 0, i + k)).toISOString(),
        deleted_at: k === 0 ? '2030-01-01T00:00:00.000Z' : null,
        ciphertext_hex: '00',
      }));
      check(await a.client.rpc('push_sync_rows', { p_rows: rows, p_generation: 1 }));
    }
    const stamps = await cloudStamps(a.client);
    expect(stamps.size).toBe(1100);
    expect(normalizeTime(stamps.get(rowPlace('goals', 'r0'))!)).toBe('2030-01-01T00:00:00.000Z');
    expect(normalizeTime(stamps.get(rowPlace('tasks', 'r1099'))!)).toBe('2030-01-01T00:00:01.099Z');
    expect(stamps.has(rowPlace('tasks', 'r0'))).toBe(false);
  });
});

describe('interrupted and limited pushes', () => {
  it('pushes 450 dirty tasks in calls of 200, 200 and 50, and the other device pulls them all', async () => {
    const [a, b] = await devices();
    for (let i = 0; i < 450; i++) await addTask(a, { id: `bulk-${i}` });
    const sizes: number[] = [];
    a.beforeRequest = (path, body) => {
      if (path === 'rpc/push_sync_rows') sizes.push((body as { p_rows: unknown[] }).p_rows.length);
    };
    await syncTo(a);
    expect(sizes).toEqual([200, 200, 50]);
    await syncTo(b);
    expect(Object.keys(await taskTitles(b))).toHaveLength(450);
  });

  it('leaves nothing half-applied when a push is cut off, and the next sync completes', async () => {
    const [a, b] = await devices();
    for (let i = 0; i < 450; i++) await addTask(a, { id: `cut-${i}` });
    let pushes = 0;
    a.beforeRequest = (path) => {
      if (path === 'rpc/push_sync_rows' && ++pushes === 2) throw new DOMException('The operation was aborted.', 'AbortError');
    };
    await syncTo(a, 'error');
    const rows = await a.db.select({ dirty: tasks.dirty }).from(tasks).all();
    expect(rows.filter((r) => !r.dirty)).toHaveLength(200);
    expect(await cloudRows(a)).toHaveLength(200);

    await syncTo(a);
    expect((await a.db.select({ dirty: tasks.dirty }).from(tasks).all()).every((r) => !r.dirty)).toBe(true);
    await syncTo(b);
    expect(Object.keys(await taskTitles(b))).toHaveLength(450);
  });

  it('pauses pushing after a sync limit, still pulls, and pushes again once the pause is lifted', async () => {
    const [a, b] = await devices();
    await cloud.backend.control('POST', '/seed', { limits: [{ email: EMAIL, maxRows: 3, maxBytes: 10_000_000 }] });
    for (let i = 0; i < 5; i++) await addTask(a, { id: `q-${i}` });
    await syncTo(a, 'quota-exceeded');
    await addTask(b, { id: 'from-b' });
    await syncTo(b);

    a.requests.length = 0;
    await syncTo(a, 'quota-exceeded');
    expect(requestsTo(a, 'rpc/push_sync_rows')).toBe(0);
    expect(await readTask(a, 'from-b')).toBeDefined();

    await cloud.backend.control('POST', '/seed', { limits: [{ email: EMAIL, maxRows: 100, maxBytes: 10_000_000 }] });
    a.engine.clearPushPause();
    await syncTo(a);
    expect(await cloudRows(a)).toHaveLength(6);
  });
});

// The query builder's types do not follow a union of tables.
interface LooseWriter {
  insert(t: SyncedTable): { values(v: unknown): { run(): Promise<unknown> } };
  update(t: SyncedTable): { set(v: unknown): { where(w: unknown): { run(): Promise<unknown> } } };
}

describe('a stored value that is not the JSON its column holds', () => {
  // Another writer (an older build, a hand edit) left text in a JSON column; sync reads such rows all the same.
  const spoil = (d: Device, table: string, column: string, id: string) =>
    d.bridge.db!.prepare(`UPDATE ${table} SET ${column} = 'not json' WHERE id = ?`).run(id);

  it('pushes a dirty row holding it as stored, and the rows beside it', async () => {
    const [a, b] = await devices();
    for (const id of ['before', 'odd', 'after']) await addTask(a, { id, title: id });
    spoil(a, 'tasks', 'subtasks', 'odd');
    await syncTo(a);
    await syncTo(b);
    expect(a.bridge.db!.prepare('SELECT id FROM tasks WHERE dirty = 1').all()).toEqual([]);
    for (const id of ['before', 'after']) expect(storedRow(b, 'tasks', id), id).toEqual(storedRow(a, 'tasks', id));
    expect(storedRow(b, 'tasks', 'odd')).toMatchObject({ title: 'odd', subtasks: JSON.stringify('not json') });
  });

  it.each([
    ['a task, in a column deciding does not read', tasks, 'x', 'subtasks', { title: 'edited' }],
    ['the settings, in the pause ranges the pulled copy merges with', settings, singletonSettingsRow().id, 'pause_ranges', { dayStartHour: 7 }],
  ] as const)('takes a newer pulled copy over %s', async (_what, table, id, column, edit) => {
    const [a, b] = await devices();
    const name = getTableName(table);
    const first = name === 'tasks'
      ? { ...task({ id, title: 'first' }), deletedAt: null, syncedAt: null, dirty: true, userId: null }
      : { ...singletonSettingsRow(), pauseRanges: [{ from: '2030-02-01', to: null }], dirty: true };
    const writer = a.db as unknown as LooseWriter;
    await writer.insert(table).values(first).run();
    await addTask(a, { id: 'beside', title: 'beside' });
    await syncTo(a);
    await syncTo(b);
    spoil(b, name, column, id);
    await writer.update(table).set({ ...edit, updatedAt: '2030-03-01T00:00:00.000Z', dirty: true }).where(eq(table.id, id)).run();
    await editTask(a, 'beside', 'beside, edited', '2030-03-01T00:00:00.000Z');
    await syncTo(a);
    await syncTo(b);
    for (const rowId of [id, 'beside']) expect(storedRow(b, name, rowId), rowId).toEqual(storedRow(a, name, rowId));
  });
});

describe('rows that fail to apply', () => {
  /** Rows under the account that no key opens. */
  async function pushGarbage(d: Device, count: number, prefix: string) {
    const at = '2030-02-01T00:00:00.000Z';
    for (let i = 0; i < count; i += 200) {
      const rows = Array.from({ length: Math.min(200, count - i) }, (_, k) => ({
        table_name: 'tasks',
        id: `${prefix}-${i + k}`,
        updated_at: at,
        deleted_at: null,
        ciphertext_hex: toHex(encryptRow({ id: 'x' }, new Uint8Array(32).fill(9), rowAad(d.userId, 'tasks', 'x', at))),
      }));
      const { error } = await d.client.rpc('push_sync_rows', { p_rows: rows, p_generation: 1 });
      if (error) throw new Error(error.message);
    }
  }

  it('moves past a page that never applies after a few attempts, keeps its rows for retry and keeps syncing', async () => {
    const [a, b] = await devices();
    await syncTo(a);
    await pushGarbage(a, 500, 'bad');
    await addTask(a, { id: 'after', title: 'behind the bad page' });
    await syncTo(a, 'error');

    await syncTo(b, 'error');
    expect(syncStatus(b).error).toBe('500 row(s) failed to apply during pull');
    expect(await state.getCursor(b.db)).toBeNull();
    await syncTo(b, 'error');
    expect(await state.getCursor(b.db)).toBeNull();
    // The third reading of the same page moves on.
    await syncTo(b, 'error');
    expect((await readTask(b, 'after'))?.title).toBe('behind the bad page');
    expect(syncStatus(b).failedRows).toBe(500);
    expect(await state.getFailedSeqs(b.db)).toHaveLength(500);

    // Later syncs retry the remembered rows, count as reconciled and push again.
    await addTask(b, { id: 'from-b', title: 'still pushed' });
    await syncTo(b);
    await syncTo(b);
    expect(syncStatus(b).failedRows).toBe(500);
    // A reads the same bad page (its first reading was right after pushing it).
    await syncTo(a, 'error');
    await syncTo(a, 'error');
    await syncTo(a);
    expect((await readTask(a, 'from-b'))?.title).toBe('still pushed');
  });

  it('forgets remembered rows the cloud no longer holds, once their newer copies arrive', async () => {
    const [a, b] = await devices();
    await syncTo(a);
    await pushGarbage(a, 1, 'bad');
    await addTask(a, { id: 'good', title: 'beside it' });
    await syncTo(a, 'error');
    await syncTo(b, 'error');
    await syncTo(b);
    expect(syncStatus(b).failedRows).toBe(1);

    // The row is written again, readable now: its old sequence number is gone from the cloud.
    await addTask(a, { id: 'bad-0', title: 'readable now', updatedAt: '2030-03-01T00:00:00.000Z' });
    await syncTo(a);
    await syncTo(b);
    expect(await readTask(b, 'bad-0')).toMatchObject({ title: 'readable now' });
    expect(syncStatus(b).failedRows).toBe(0);
    expect(await state.getFailedSeqs(b.db)).toEqual([]);
  });
});

describe('key changes on one device', () => {
  it('recovers a device holding the old key after a cloud reset elsewhere, without pushing rows no key opens', async () => {
    const [a, b] = await devices();
    await addTask(a, { id: 'kept', title: 'before reset' });
    await syncTo(a);
    await syncTo(b);
    const oldKey = (await state.getCachedDek(b.db))!;

    await resetCloud(a.env, { password: DEVICE_PASSWORD });
    expect(await state.isResetPending(a.db)).toBe(false);
    expect(await state.getCachedDek(a.db)).toBeNull();
    await syncTo(a);
    const newKey = (await state.getCachedDek(a.db))!;
    expect(newKey).not.toEqual(oldKey);

    await editTask(b, 'kept', 'edited on B', '2030-01-01T00:00:00.000Z');
    await syncTo(b);
    expect(await state.getCachedDek(b.db)).toEqual(newKey);
    expect((await cloudRows(b)).every((row) => openable(row, newKey))).toBe(true);
    await syncTo(b);
    await syncTo(a);
    expect((await readTask(a, 'kept'))?.title).toBe('edited on B');
    expect((await cloudRows(a)).every((row) => openable(row, newKey))).toBe(true);
  });

  it('recovers the new key from its pull after a cloud reset elsewhere, with nothing of its own to push', async () => {
    const [a, b] = await devices();
    await addTask(a, { id: 'kept', title: 'before reset' });
    await syncTo(a);
    await syncTo(b);
    await resetCloud(a.env, { password: DEVICE_PASSWORD });
    await addTask(a, { id: 'new', title: 'after reset' });
    await syncTo(a);
    const newKey = (await state.getCachedDek(a.db))!;

    await b.engine.syncNow();
    await syncTo(b);
    expect(await state.getCachedDek(b.db)).toEqual(newKey);
    expect(await readTask(b, 'new')).toMatchObject({ title: 'after reset' });
    expect(syncStatus(b).failedRows).toBe(0);
  });

  it('turns the passphrase on while another device pushes, retries the rotation, and the other device unlocks with the passphrase', async () => {
    const [a, b] = await devices();
    await addTask(a, { id: 'r1', title: 'one' });
    await syncTo(a);
    await syncTo(b);
    let raced = false;
    a.beforeRequest = async (path) => {
      if (path !== 'rpc/stage_rotated_rows' || raced) return;
      raced = true;
      await editTask(b, 'r1', 'pushed mid-rotation', '2030-03-01T00:00:00.000Z');
      await syncTo(b);
    };
    await enablePassphrase(a.env, 'café au lait');
    a.beforeRequest = null;
    expect(raced).toBe(true);
    await expect(enablePassphrase(b.env, 'another one')).rejects.toBeInstanceOf(PassphraseAlreadyOnError);
    expect(await getWrapMethod(a.env)).toBe('passphrase');
    expect(await state.getCachedGeneration(a.db)).toBe(2);
    const newKey = (await state.getCachedDek(a.db))!;
    expect((await cloudRows(a)).every((row) => openable(row, newKey))).toBe(true);

    // B is refused for its old generation, recovers, and needs the passphrase.
    await editTask(b, 'r1', 'after rotation', '2030-03-02T00:00:00.000Z');
    await syncTo(b, 'needs-passphrase');
    await syncTo(b, 'needs-passphrase');
    // Typed in decomposed form; both sides normalise.
    await ensureDek(b.env, 'cafe\u0301 au lait');
    await syncTo(b);
    await syncTo(a);
    expect((await readTask(a, 'r1'))?.title).toBe('after rotation');

    // Turning it off elsewhere: a device that must unlock again asks to confirm the downgrade.
    await disablePassphrase(a.env, 'café au lait');
    await state.setCachedDek(b.db, null);
    await expect(ensureDek(b.env)).rejects.toBeInstanceOf(PassphraseDowngradeError);
    await syncTo(b, 'needs-downgrade-confirm');
    await acceptPassphraseDowngrade(b.env);
    expect(await ensureDek(b.env)).toEqual(newKey);
  });
});

/** A row of the table with every required column at its empty value. */
function plainRow(table: SyncedTable, over: Record<string, unknown> = {}): Record<string, unknown> {
  const at = '2025-01-01T00:00:00.000Z';
  const row: Record<string, unknown> = { id: 'own', createdAt: at, updatedAt: at, deletedAt: null, syncedAt: null, dirty: true, userId: null };
  for (const [prop, column] of Object.entries(getTableColumns(table))) {
    if (prop in row || !column.notNull) continue;
    row[prop] = column.dataType === 'boolean' ? false : column.dataType === 'json' ? [] : column.dataType === 'number' ? 0 : '';
  }
  return { ...row, ...over };
}

describe('a database last synced with another account', () => {
  // What the user made is asked about, and changes the other account never got; defaults,
  // derived and account-bound rows that reached it are not, nor Google links, which never move.
  it.each([
    ...['tasks', 'goals', 'plans', 'stages', 'habits', 'rewards', 'routines', 'blocks'].map((name) => [name, 'live', true] as const),
    ...['profile', 'settings', 'spheres', 'calendars', 'quests', 'redemptions', 'ledger', 'google_links'].map((name) => [name, 'live', false] as const),
    ['habits', 'deleted', false] as const,
    ['spheres', 'unsent', true] as const,
    ['google_links', 'unsent', false] as const,
  ])('with only a %s row (%s), asks first: %s', async (name, kind, asked) => {
    await seedAccount(cloud.backend, EMAIL);
    const d = await openDevice(cloud.backend, EMAIL, 'D', false);
    const { table } = syncTable(name)!;
    const at = '2025-02-01T00:00:00.000Z';
    const sent = kind === 'unsent' ? {} : { dirty: false, syncedAt: at };
    await (d.db as unknown as { insert(t: SyncedTable): { values(v: unknown): { run(): Promise<unknown> } } })
      .insert(table)
      .values(plainRow(table, { deletedAt: kind === 'deleted' ? at : null, ...sent }))
      .run();
    await state.setSyncUserId(d.db, 'someone-else');
    if (asked) {
      await expect(ensureDek(d.env)).rejects.toBeInstanceOf(AdoptChoiceRequiredError);
      await syncTo(d, 'needs-adopt-choice');
      expect(await d.db.select().from(table).all()).toHaveLength(1);
    } else {
      await ensureDek(d.env);
      expect(await d.db.select().from(table).all()).toEqual([]);
    }
  });


  it('asks before touching authored data, and empties a database without any', async () => {
    const [a, b] = await devices();
    await addTask(a, { id: 'authored' });
    for (const d of [a, b]) await state.setSyncUserId(d.db, 'someone-else');
    await expect(ensureDek(a.env)).rejects.toBeInstanceOf(AdoptChoiceRequiredError);
    await b.db.insert(profile).values({ ...singletonProfileRow(), name: 'old account' }).run();
    await ensureDek(b.env);
    expect(await state.getSyncUserId(b.db)).toBe(b.userId);
    expect(await b.db.select().from(profile).all()).toEqual([]);
  });
});

describe('a cloud reset whose local side did not finish', () => {
  it('reports it at every sync, still pulling, until the local finish runs', async () => {
    const [a, b] = await devices();
    await addTask(b, { id: 'from-b' });
    await syncTo(b);
    await syncTo(a);
    await state.setResetPending(a.db, true);
    await addTask(a, { id: 'waiting' });
    await syncTo(a, 'reset-incomplete');
    await syncTo(a, 'reset-incomplete');
    expect(requestsTo(a, 'rpc/push_sync_rows')).toBe(0);
    await finishLocalReset(a.db);
    await syncTo(a);
    await syncTo(b);
    expect(Object.keys(await taskTitles(b)).sort()).toEqual(['from-b', 'waiting']);
  });
});

describe('one sync at a time', () => {
  it('gives a second caller the running sync, and starts none while a paused operation runs', async () => {
    const [a] = await devices();
    const first = a.engine.syncNow();
    expect(a.engine.syncNow()).toBe(first);
    await first;

    let finish!: () => void;
    const paused = a.engine.withSyncPaused(() => new Promise<string>((resolve) => (finish = () => resolve('done'))));
    await Promise.resolve();
    a.requests.length = 0;
    const during = a.engine.syncNow();
    finish();
    await expect(paused).resolves.toBe('done');
    await during;
    expect(a.requests).toEqual([]);
  });
});

describe('a device that signs in holding its own data', () => {
  /** A device's name and day start, as edited there (dirty, never synced). */
  const ownSingletons = async (d: Device, name: string, dayStartHour: number, updatedAt = T0) => {
    await d.db.insert(profile).values({ ...singletonProfileRow(), name, updatedAt, dirty: true }).run();
    await d.db.insert(settings).values({ ...singletonSettingsRow(), dayStartHour, updatedAt, dirty: true }).run();
  };
  const singletons = async (d: Device) => ({
    name: (await d.db.select().from(profile).get())?.name,
    dayStartHour: (await d.db.select().from(settings).get())?.dayStartHour,
  });
  const T0 = '2025-01-01T00:00:00.000Z';

  /** The account's data, pushed by A; C is a device of its own with a profile, a kept and an outdated task. */
  async function accountAndNewcomer() {
    const [a] = await devices();
    await ownSingletons(a, 'Account', 6);
    await addTask(a, { id: 'shared', title: 'account copy', updatedAt: '2025-01-02T00:00:00.000Z' });
    await addTask(a, { id: 'older', title: 'account copy', updatedAt: '2025-01-02T00:00:00.000Z' });
    await syncTo(a);
    const c = await openDevice(cloud.backend, EMAIL, 'C', false);
    await ownSingletons(c, 'Device', 7, '2025-06-01T00:00:00.000Z');
    await addTask(c, { id: 'shared', title: 'device copy', updatedAt: '2025-01-03T00:00:00.000Z' });
    await addTask(c, { id: 'older', title: 'device copy', updatedAt: '2025-01-01T00:00:00.000Z' });
    await addTask(c, { id: 'mine', title: 'device only' });
    await c.db.insert(agentState).values({ key: 'model', value: 'm' }).run();
    return [a, c] as const;
  }

  it('stops before any key request and offers counts of both sides', async () => {
    const [a, c] = await accountAndNewcomer();
    await syncTo(c, 'needs-adopt-choice');
    expect(c.requests).toEqual([]);
    expect(await localRowCounts(c.db)).toMatchObject({ tasks: 3, profile: 1, goals: 0 });
    expect(await remoteRowCount(a.env)).toBe(2);
  });

  it('puts every row back when the re-stamp fails part-way, and stores no account', async () => {
    const [, c] = await accountAndNewcomer();
    await c.db.insert(habits).values({ ...habit({ id: 'h' }), deletedAt: null, syncedAt: null, dirty: true, userId: null }).run();
    // Habits come after the name, the settings and the tasks.
    c.bridge.db!.exec("CREATE TRIGGER refuse BEFORE UPDATE ON habits BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    const columns = async () =>
      Object.fromEntries(
        await Promise.all(
          [profile, settings, tasks].map(async (t) => [
            getTableName(t),
            await c.db
              .select({ id: t.id, userId: t.userId, dirty: t.dirty, updatedAt: t.updatedAt, syncedAt: t.syncedAt })
              .from(t)
              .all(),
          ]),
        ),
      );
    const before = await columns();
    await expect(applyAdoptChoice(c.env, 'upload', c.userId)).rejects.toThrow(/update "habits"/);
    expect(await columns()).toEqual(before);
    expect(await state.getSyncUserId(c.db)).toBeNull();
  });

  it('counts and sends this device\'s data when one of its rows holds text that is not JSON in a list column', async () => {
    const [a, c] = await accountAndNewcomer();
    c.bridge.db!.prepare(`UPDATE tasks SET check_ins = 'not json' WHERE id = 'mine'`).run();
    expect(await localRowCounts(c.db)).toMatchObject({ tasks: 3 });
    await applyAdoptChoice(c.env, 'upload', c.userId);
    await syncTo(c);
    await syncTo(a);
    expect(a.bridge.db!.prepare(`SELECT title, check_ins FROM tasks WHERE id = 'mine'`).get()).toEqual({
      title: 'device only',
      check_ins: JSON.stringify('not json'),
    });
  });

  const accountOwn = { name: 'Account', dayStartHour: 6 };
  const deviceOwn = { name: 'Device', dayStartHour: 7 };

  it('sends this device\'s data with "upload" even where the account\'s copies carry a fast clock\'s later stamps', async () => {
    // A's clock runs ten minutes ahead of C's.
    const ahead = new Date(Date.now() + 10 * 60_000).toISOString();
    const [a] = await devices();
    await ownSingletons(a, 'Account', 6, ahead);
    await addTask(a, { id: 'shared', title: 'account copy', updatedAt: ahead });
    await addTask(a, { id: 'gone', title: 'account copy', updatedAt: ahead });
    await syncTo(a);
    const c = await openDevice(cloud.backend, EMAIL, 'C', false);
    await ownSingletons(c, 'Device', 7);
    await addTask(c, { id: 'shared', title: 'device copy' });
    await addTask(c, { id: 'gone', title: 'deleted here' });
    await c.db.update(tasks).set({ deletedAt: T0 }).where(eq(tasks.id, 'gone')).run();

    await applyAdoptChoice(c.env, 'upload', c.userId);
    await syncTo(c);
    await syncTo(a);
    for (const d of [a, c]) {
      expect(await readTask(d, 'shared'), d.name).toMatchObject({ title: 'device copy', dirty: false });
      expect((await readTask(d, 'gone'))?.deletedAt, d.name).not.toBeNull();
      expect(await singletons(d), d.name).toEqual(deviceOwn);
    }
  });

  it.each([
    ['merge', { shared: 'device copy', older: 'account copy', mine: 'device only' }, accountOwn],
    // Upload replaces the account's name and settings, though this device never synced them.
    ['upload', { shared: 'device copy', older: 'device copy', mine: 'device only' }, deviceOwn],
    ['discard', { shared: 'account copy', older: 'account copy' }, accountOwn],
  ] as const)('applies "%s" and both devices end with the same records', async (choice, expected, own) => {
    const [a, c] = await accountAndNewcomer();
    await applyAdoptChoice(c.env, choice, c.userId);
    expect(await c.db.select().from(agentState).all()).toEqual([]);
    expect(await state.getSyncUserId(c.db)).toBe(c.userId);
    await syncTo(c);
    await syncTo(a);
    for (const d of [a, c]) {
      expect(await taskTitles(d), d.name).toEqual(expected);
      expect(await singletons(d), d.name).toEqual(own);
    }
  });
});
