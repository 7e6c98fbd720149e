import { beforeEach, describe, expect, it } from 'vitest';
import { openLocalDb } from '../../tests/support/syncDevices';
import type { TestBridge } from '../../tests/support/testBridge';
import { tasks, type Db } from '../db';
import { task } from '../testing/records';
import { insertRowsIfAbsent, markRowsClean, updateRowsIfUnchanged } from './batchWrites';

const T = '2030-01-01T10:00:00.000Z';
const LATER = '2030-01-01T10:00:00.001Z';
let db: Db;
let bridge: TestBridge;

beforeEach(async () => {
  ({ db, bridge } = await openLocalDb());
});

type Raw = Record<string, unknown> & { id: string };
const rawRows = (table: string): Record<string, Raw | undefined> =>
  Object.fromEntries((bridge.db!.prepare(`SELECT * FROM ${table} ORDER BY id`).all() as Raw[]).map((r) => [r.id, r]));
const stored = (table: string, id: string) => rawRows(table)[id];
const taskRow = (id: string, over: Record<string, unknown> = {}) => ({
  ...task({ id, title: `title ${id}`, updatedAt: T }),
  deletedAt: null,
  syncedAt: null,
  dirty: true,
  userId: null,
  ...over,
});

/** More rows than one statement holds for an insert or an update, so chunking and the row-by-row retry both run. */
const MANY = 300;
const ids = (n: number) => Array.from({ length: n }, (_, i) => `r${String(i).padStart(3, '0')}`);

describe('inserting rows that are not there yet', () => {
  it('stores the same values the query builder stores, defaults and all', async () => {
    const odd = {
      id: 'odd',
      title: 'Odd',
      kind: 'single',
      difficulty: 'hard',
      xp: 40,
      status: 'open',
      subtasks: [{ title: 'ü "quoted"', done: true }],
      checkIns: ['2030-01-01'],
      currentCount: 0,
      createdAt: T,
      updatedAt: T,
      notes: null,
      estimatedMinutes: 1.5,
      // No dirty (declared default), no sync columns, no parent: defaults or NULL.
    };
    const other = await openLocalDb();
    await other.db.insert(tasks).values(odd as never).run();
    const { written, failed } = await insertRowsIfAbsent(db, tasks, [odd]);
    expect([...written]).toEqual(['odd']);
    expect(failed.size).toBe(0);
    expect(stored('tasks', 'odd')).toEqual(other.bridge.db!.prepare('SELECT * FROM tasks').get());
  });

  it('leaves a row that appeared meanwhile as it is', async () => {
    await db.insert(tasks).values(taskRow('r001', { title: 'the user made it' })).run();
    const { written } = await insertRowsIfAbsent(db, tasks, ids(MANY).map((id) => taskRow(id, { dirty: false })));
    expect(written.size).toBe(MANY - 1);
    expect(written.has('r001')).toBe(false);
    expect(stored('tasks', 'r001')).toMatchObject({ title: 'the user made it', dirty: 1 });
    expect(stored('tasks', 'r059')).toMatchObject({ title: 'title r059', dirty: 0 });
  });
});

describe('updating rows only while they are as they were read', () => {
  it('writes the rows still as read, leaves absent properties alone, and skips rows changed since', async () => {
    await db.insert(tasks).values(ids(MANY).map((id) => taskRow(id, { notes: 'kept' }))).run();
    // The user edits two rows after the engine read them: one by its time, one by its dirty flag only.
    bridge.db!.prepare(`UPDATE tasks SET title = 'edit', updated_at = ? WHERE id = 'r010'`).run(LATER);
    bridge.db!.prepare(`UPDATE tasks SET title = 'edit', dirty = 0 WHERE id = 'r040'`).run();
    const updates = ids(MANY).map((id, i) => ({
      seen: { id, updatedAt: T, dirty: true },
      // Two shapes of record in one call: half of them carry no notes at all.
      values: { id, title: `pulled ${id}`, subtasks: [{ title: 's', done: i % 2 === 0 }], ...(i % 2 ? {} : { notes: 'pulled' }), dirty: false },
    }));
    const { written, failed } = await updateRowsIfUnchanged(db, tasks, updates);
    expect(failed.size).toBe(0);
    expect(written.size).toBe(MANY - 2);
    expect(written.has('r010') || written.has('r040')).toBe(false);
    const rows = rawRows('tasks');
    expect(rows.r010).toMatchObject({ title: 'edit', dirty: 1, updated_at: LATER });
    expect(rows.r040).toMatchObject({ title: 'edit', dirty: 0 });
    expect(rows.r002).toMatchObject({ title: 'pulled r002', notes: 'pulled', subtasks: '[{"title":"s","done":true}]', dirty: 0 });
    expect(rows.r003).toMatchObject({ title: 'pulled r003', notes: 'kept', subtasks: '[{"title":"s","done":false}]', dirty: 0 });
  });
});

describe('a row the database refuses', () => {
  // A required column left empty fails its statement; SQLite undoes the whole statement.
  it.each([
    [
      'insert',
      () => insertRowsIfAbsent(db, tasks, ids(MANY).map((id) => taskRow(id, { title: id === 'r030' ? null : 'fine' }))),
    ],
    [
      'update',
      async () => {
        await db.insert(tasks).values(ids(MANY).map((id) => taskRow(id, { title: 'before' }))).run();
        return updateRowsIfUnchanged(
          db,
          tasks,
          ids(MANY).map((id) => ({ seen: { id, updatedAt: T, dirty: true }, values: { id, title: id === 'r030' ? null : 'fine' } })),
        );
      },
    ],
  ])('fails alone: every other row of its %s lands', async (_what, write) => {
    const { written, failed } = await write();
    expect([...failed.keys()]).toEqual(['r030']);
    expect(String(failed.get('r030'))).toContain('NOT NULL');
    expect(written.size).toBe(MANY - 1);
    const rows = rawRows('tasks');
    expect(ids(MANY).filter((id) => rows[id]?.title === 'fine')).toEqual(ids(MANY).filter((id) => id !== 'r030'));
  });
});

describe('marking pushed rows clean', () => {
  it('marks only the rows still at the pushed update time, across many statements', async () => {
    const n = 1000;
    for (let i = 0; i < n; i += 100) await db.insert(tasks).values(ids(n).slice(i, i + 100).map((id) => taskRow(id))).run();
    bridge.db!.prepare(`UPDATE tasks SET updated_at = ? WHERE id IN ('r007', 'r999')`).run(LATER);
    await markRowsClean(db, tasks, ids(n).map((id) => ({ id, updatedAt: T })), LATER);
    const rows = rawRows('tasks');
    const dirty = Object.values(rows).filter((r) => r?.dirty === 1).map((r) => r!.id);
    expect(dirty).toEqual(['r007', 'r999']);
    expect(rows.r500).toMatchObject({ dirty: 0, synced_at: LATER });
    expect(rows.r007).toMatchObject({ synced_at: null });
  });
});
