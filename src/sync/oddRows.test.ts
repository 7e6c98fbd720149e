/**
 * Rows the cloud would refuse as they are: one too large to store, or with a
 * time another writer left odd. Each fails alone or is mended; every other
 * row, and every later table, still syncs.
 */
import { eq } from 'drizzle-orm';
import { describe, expect, it, vi } from 'vitest';
import {
  addHabit,
  addTask,
  cloudRows,
  editTask,
  readHabit,
  readTask,
  requestsTo,
  standIn,
  storedRow,
  syncStatus,
  syncTo,
  type Device,
} from '../../tests/support/syncDevices';
import { tasks } from '../db';

vi.setConfig({ testTimeout: 60_000 });

const cloud = standIn('odd@example.com');
const devices = () => cloud.pair();

const dirtyIds = (d: Device, table: string) =>
  (d.bridge.db!.prepare(`SELECT id FROM ${table} WHERE dirty = 1`).all() as { id: string }[]).map((r) => r.id);
/** Sets stored columns as another writer would, bypassing every rule of this app. */
const spoil = (d: Device, table: string, id: string, columns: Record<string, string>) => {
  const names = Object.keys(columns);
  d.bridge.db!.prepare(`UPDATE ${table} SET ${names.map((n) => `${n} = ?`).join(', ')} WHERE id = ?`).run(...Object.values(columns), id);
};
const ISO = /^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z$/;

describe('a row too large for the cloud', () => {
  const notes = 'n'.repeat(1_100_000);

  it('fails alone: the other rows and tables sync, the record is named, and pushing goes on', async () => {
    const [a, b] = await devices();
    await addTask(a, { id: 'big', title: 'Collected notes', notes });
    await addTask(a, { id: 'small', title: 'Small' });
    await addHabit(a, { id: 'habit', title: 'Walk' });
    await syncTo(a, 'error');
    expect(syncStatus(a).unsentRows).toEqual([{ table: 'tasks', id: 'big', title: 'Collected notes', reason: 'too-large' }]);
    expect((await cloudRows(a)).map((r) => r.id).sort()).toEqual(['habit', 'small']);
    await syncTo(b);
    expect(await readTask(b, 'small')).toMatchObject({ title: 'Small' });
    expect(await readHabit(b, 'habit')).toMatchObject({ title: 'Walk' });
    expect(await readTask(b, 'big')).toBeUndefined();

    // Not a full cloud: nothing is paused, and the next edit goes out at once.
    await addTask(a, { id: 'later', title: 'Later' });
    await syncTo(a, 'error');
    expect((await cloudRows(a)).map((r) => r.id)).toContain('later');
    expect(dirtyIds(a, 'tasks')).toEqual(['big']);

    // Shortened, it syncs and the warning goes.
    await a.db.update(tasks).set({ notes: 'kept short', updatedAt: '2030-01-01T00:00:00.000Z', dirty: true }).where(eq(tasks.id, 'big')).run();
    await syncTo(a);
    expect(syncStatus(a).unsentRows).toEqual([]);
    await syncTo(b);
    expect(await readTask(b, 'big')).toMatchObject({ notes: 'kept short' });
  });

  it('takes the cloud\'s word for a row it refuses for its size, and sends the rest of that batch one by one', async () => {
    const [a, b] = await devices();
    await syncTo(a);
    for (const id of ['r1', 'r2', 'r3']) await addTask(a, { id, title: id });
    // The cloud refuses the batch, then its first row alone.
    const refusal = { path: '/rest/v1/rpc/push_sync_rows', status: 400, body: { code: 'P0001', message: 'sync_limit: row_size', details: null, hint: null }, times: 2 };
    await cloud.backend.control('POST', '/faults', refusal);
    a.requests.length = 0;
    await syncTo(a, 'error');
    expect(syncStatus(a).unsentRows).toEqual([{ table: 'tasks', id: 'r1', title: 'r1', reason: 'too-large' }]);
    expect(requestsTo(a, 'rpc/push_sync_rows')).toBe(4);
    expect(dirtyIds(a, 'tasks')).toEqual(['r1']);
    await syncTo(b);
    expect(await readTask(b, 'r2')).toBeDefined();
  });
});

describe('times another writer left odd', () => {
  it.each([
    ['a deletion time that is not a time', { deleted_at: 'gone' }],
    ['an update time in year 0', { updated_at: '0000-06-01T00:00:00.000Z' }],
    ['an update time in year 10000', { updated_at: '+010000-01-01T00:00:00.000Z' }],
    ['an update time that is not a time', { updated_at: 'yesterday' }],
  ])('mend %s: the row, the rest of its table and every later table sync, and the devices agree', async (_what, odd) => {
    const [a, b] = await devices();
    await addTask(a, { id: 'before', title: 'before' });
    await addTask(a, { id: 'odd', title: 'odd' });
    await addTask(a, { id: 'after', title: 'after' });
    await addHabit(a, { id: 'habit', title: 'Walk' });
    spoil(a, 'tasks', 'odd', odd);
    await syncTo(a);
    await syncTo(b);
    for (const id of ['before', 'odd', 'after']) expect(storedRow(b, 'tasks', id), id).toEqual(storedRow(a, 'tasks', id));
    expect(storedRow(b, 'habits', 'habit')).toEqual(storedRow(a, 'habits', 'habit'));
    const mended = storedRow(a, 'tasks', 'odd')!;
    expect(mended.updated_at).toMatch(ISO);
    if ('deleted_at' in odd) expect(mended.deleted_at).toMatch(ISO);
    expect(dirtyIds(a, 'tasks')).toEqual([]);

    a.requests.length = 0;
    await syncTo(a);
    expect(requestsTo(a, 'rpc/push_sync_rows')).toBe(0);
  });

  it('lets a pulled copy replace a row whose update time is not a time', async () => {
    const [a, b] = await devices();
    await addTask(a, { id: 'x', title: 'first' });
    await syncTo(a);
    await syncTo(b);
    spoil(a, 'tasks', 'x', { updated_at: 'yesterday', title: 'spoilt' });
    await editTask(b, 'x', 'edited on B', '2030-01-01T00:00:00.000Z');
    await syncTo(b);
    await syncTo(a);
    await syncTo(b);
    for (const d of [a, b]) expect(await readTask(d, 'x'), d.name).toMatchObject({ title: 'edited on B', dirty: false });
  });

  it('seals update times written without milliseconds or with an offset in the form the other device opens, and sends them once', async () => {
    const [a, b] = await devices();
    await addTask(a, { id: 'no-ms', title: 'no ms', updatedAt: '2030-01-01T10:00:00Z' });
    await addTask(a, { id: 'offset', title: 'offset', updatedAt: '2030-01-01T12:00:00.000+02:00' });
    await syncTo(a);
    await syncTo(b);
    expect(await readTask(b, 'no-ms')).toMatchObject({ title: 'no ms', updatedAt: '2030-01-01T10:00:00.000Z' });
    expect(await readTask(b, 'offset')).toMatchObject({ title: 'offset', updatedAt: '2030-01-01T10:00:00.000Z' });
    a.requests.length = 0;
    await syncTo(a);
    expect(requestsTo(a, 'rpc/push_sync_rows')).toBe(0);
  });
});
