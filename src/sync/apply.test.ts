import { eq } from 'drizzle-orm';
import { beforeAll, beforeEach, describe, expect, it } from 'vitest';
import { openLocalDb } from '../../tests/support/syncDevices';
import type { TestBridge } from '../../tests/support/testBridge';
import { databaseOver, profile, settings, tasks, type Db } from '../db';
import type { SendCommand } from '../db/driver';
import { singletonProfileRow, singletonSettingsRow } from '../store/seed';
import { task } from '../testing/records';
import { applyPulledRow, applyPulledRows } from './apply';
import { cryptoReady, encryptRow, generateDek, rowAad } from './crypto';
import { toHex } from './encoding';
import type { RemoteRow } from './remote';
import { scrubOldTombstones } from './scrub';
import type { Row } from './tables';
import * as state from './syncState';
import type { SyncEnv } from './env';

const USER = 'user-1';
const T = '2030-01-01T10:00:00.000Z';
const LATER = '2030-01-01T10:00:00.001Z';
const EARLIER = '2030-01-01T09:59:59.999Z';
let dek: Uint8Array;
let db: Db;
let bridge: TestBridge;
let seq = 0;

beforeAll(async () => {
  await cryptoReady();
  dek = generateDek();
});
beforeEach(async () => {
  ({ db, bridge } = await openLocalDb());
});

function remote<R extends { id: string }>(table: string, record: R, updatedAt = T): RemoteRow {
  return {
    seq: ++seq,
    table_name: table,
    id: record.id,
    user_id: USER,
    // As the backend writes it.
    updated_at: updatedAt.replace('Z', '+00:00'),
    deleted_at: null,
    ciphertext: `\\x${toHex(encryptRow({ ...record, updatedAt }, dek, rowAad(USER, table, record.id, updatedAt)))}`,
  };
}

const localTask = (updatedAt: string, dirty: boolean) =>
  db.insert(tasks).values({ ...task({ id: 'x', title: 'local', updatedAt }), deletedAt: null, syncedAt: T, dirty, userId: USER }).run();
const stored = () => db.select().from(tasks).where(eq(tasks.id, 'x')).get();

describe('the conflict rule', () => {
  it.each([
    ['a later local row', LATER, false, 'skipped', 'local'],
    ['a later dirty local row', LATER, true, 'skipped', 'local'],
    // The cloud holds the copy pushed last among equal stamps: every device takes it.
    ['an equal clean local row', T, false, 'applied', 'pulled'],
    ['an equal dirty local row', T, true, 'applied', 'pulled'],
    ['an earlier dirty local row', EARLIER, true, 'applied', 'pulled'],
    ['a local row whose update time is not a time', 'yesterday', false, 'applied', 'pulled'],
    ['a local row from after year 9999', '+010000-01-01T00:00:00.000Z', false, 'applied', 'pulled'],
  ])('against %s', async (_what, localTime, dirty, result, title) => {
    await localTask(localTime, dirty);
    expect(await applyPulledRow(db, dek, remote('tasks', task({ id: 'x', title: 'pulled' })))).toBe(result);
    const row = await stored();
    expect(row?.title).toBe(title);
    if (result === 'applied') expect(row).toMatchObject({ updatedAt: T, dirty: false });
  });

  it('leaves an equal clean local row alone when it holds the pulled record already, as when its own push comes back', async () => {
    const record = { ...task({ id: 'x', title: 'same', updatedAt: T }), deletedAt: null, userId: USER };
    await db.insert(tasks).values({ ...record, syncedAt: T, dirty: false }).run();
    const before = bridge.statements().length;
    expect(await applyPulledRow(db, dek, remote('tasks', { ...record, dirty: true, syncedAt: null }))).toBe('skipped');
    expect(bridge.statements().slice(before).some((c) => /^update/i.test(String(c.args?.sql)))).toBe(false);
  });

  it('inserts a row it does not have, keeping only the table\'s own columns', async () => {
    const pulled = remote('tasks', { ...task({ id: 'x', title: 'new' }), surprise: 'ignored' });
    expect(await applyPulledRow(db, dek, pulled)).toBe('applied');
    expect(await stored()).toMatchObject({ title: 'new', dirty: false });
  });

  it('does not protect a never-synced profile row with a later time', async () => {
    await db.insert(profile).values({ ...singletonProfileRow(), name: 'device', updatedAt: LATER }).run();
    const pulled = remote('profile', { ...singletonProfileRow(), name: 'account' });
    expect(await applyPulledRow(db, dek, pulled)).toBe('applied');
    expect((await db.select().from(profile).get())?.name).toBe('account');
  });

  it('merges pause ranges of a pulled settings row with the local ones', async () => {
    const local = { ...singletonSettingsRow(), pauseRanges: [{ from: '2030-01-01', to: '2030-01-03' }] };
    await db.insert(settings).values(local).run();
    const pulledRanges = [{ from: '2030-02-01', to: null }];
    expect(await applyPulledRow(db, dek, remote('settings', { ...singletonSettingsRow(), pauseRanges: pulledRanges }))).toBe('merged');
    // The merge is a version of its own, after the pulled one, to be sent.
    expect(await db.select().from(settings).get()).toMatchObject({
      pauseRanges: [{ from: '2030-01-01', to: '2030-01-03' }, ...pulledRanges],
      dirty: true,
    });
    expect((await db.select().from(settings).get())!.updatedAt > T).toBe(true);
  });

  it('takes pulled settings clean when the local pause ranges add nothing to them', async () => {
    const ranges = [{ from: '2030-01-01', to: '2030-01-03' }];
    await db.insert(settings).values({ ...singletonSettingsRow(), pauseRanges: ranges }).run();
    expect(await applyPulledRow(db, dek, remote('settings', { ...singletonSettingsRow(), pauseRanges: ranges, dayStartHour: 6 }))).toBe('applied');
    expect(await db.select().from(settings).get()).toMatchObject({ dayStartHour: 6, dirty: false, updatedAt: T });
  });

  it.each([
    ['an unknown table', { table_name: 'wormholes' }, 'unknown-table'],
    ['a malformed ciphertext column', { ciphertext: '\\x0' }, 'corrupt'],
    ['a row from another context', { id: 'y' }, 'decrypt-failed'],
    ['a record the table refuses', { record: { id: 'x', title: null } }, 'write-failed'],
  ])('reports %s', async (_what, change, result) => {
    const { record, ...columns } = change as { record?: { id: string } } & Partial<RemoteRow>;
    const row = { ...remote('tasks', record ?? task({ id: 'x' })), ...columns };
    expect(await applyPulledRow(db, dek, row)).toBe(result);
  });
});

describe('a local row that changed after the engine read it', () => {
  type Local = { updatedAt: string; dirty: boolean; title: string } | null;
  const row = (l: NonNullable<Local>) => ({ ...task({ id: 'x', title: l.title, updatedAt: l.updatedAt }), deletedAt: null, syncedAt: T, dirty: l.dirty, userId: USER });
  const EARLIEST = '2030-01-01T09:00:00.000Z';

  it.each<[string, Local, Local, string, string]>([
    ['edited with a later time', { updatedAt: EARLIEST, dirty: false, title: 'old' }, { updatedAt: LATER, dirty: true, title: 'edit' }, 'skipped', 'edit'],
    ['edited by a clock behind the pulled copy', { updatedAt: EARLIEST, dirty: false, title: 'old' }, { updatedAt: EARLIER, dirty: true, title: 'edit' }, 'applied', 'pulled'],
    ['created with a later time', null, { updatedAt: LATER, dirty: true, title: 'edit' }, 'skipped', 'edit'],
    ['created with an earlier time', null, { updatedAt: EARLIER, dirty: true, title: 'edit' }, 'applied', 'pulled'],
    ['removed', { updatedAt: EARLIEST, dirty: false, title: 'old' }, null, 'applied', 'pulled'],
  ])('decides again when it was %s', async (_what, read, now, result, title) => {
    if (now) await db.insert(tasks).values(row(now)).run();
    const seen = read && (row(read) as unknown as Row);
    expect(await applyPulledRow(db, dek, remote('tasks', task({ id: 'x', title: 'pulled' })), seen)).toBe(result);
    expect(await stored()).toMatchObject({ title, dirty: result === 'skipped' });
  });
});

describe('a page of pulled rows', () => {
  const PAGE = 60;
  const id = (i: number) => `p${String(i).padStart(2, '0')}`;
  const localRow = (i: number, over: Record<string, unknown> = {}) => ({
    ...task({ id: id(i), title: 'local', updatedAt: EARLIER }),
    deletedAt: null,
    syncedAt: EARLIER,
    dirty: false,
    userId: USER,
    ...over,
  });
  /** Runs once, right before the page's first write of a task (straight on the database, as the user's own write). */
  let beforeFirstWrite: (() => void) | null;

  beforeEach(async () => {
    // Over the database the outer hook opened, with the hook in front.
    beforeFirstWrite = null;
    db = databaseOver(async (cmd, args) => {
      const hook = /^(update|insert into) "tasks"/.test(args.sql) ? beforeFirstWrite : null;
      if (hook) {
        beforeFirstWrite = null;
        hook();
      }
      return (bridge.invoke as SendCommand)(cmd, args);
    });
    // Half the page replaces stored rows, half is new.
    await db.insert(tasks).values(Array.from({ length: PAGE / 2 }, (_, i) => localRow(i))).run();
  });

  const titles = () =>
    Object.fromEntries((bridge.db!.prepare('SELECT id, title FROM tasks').all() as { id: string; title: string }[]).map((r) => [r.id, r.title]));

  it('fails only the rows the database refuses, and writes the rest', async () => {
    // Two pulled records lack a required title, one replacing a stored row and one new. A stored row
    // whose list column is not JSON is still read, and its newer pulled copy replaces it.
    bridge.db!.prepare(`UPDATE tasks SET subtasks = 'not json' WHERE id = ?`).run(id(3));
    const bad = new Set([id(7), id(40)]);
    const page = Array.from({ length: PAGE }, (_, i) =>
      remote('tasks', { ...task({ id: id(i), title: 'pulled' }), ...(bad.has(id(i)) ? { title: null } : {}) }),
    );
    const results = await applyPulledRows(db, dek, page);
    expect(page.filter((_, i) => results[i] === 'write-failed').map((r) => r.id)).toEqual([...bad]);
    expect(results.filter((r) => r === 'applied')).toHaveLength(PAGE - bad.size);
    const stored = titles();
    expect(Object.keys(stored).filter((k) => stored[k] === 'pulled')).toHaveLength(PAGE - bad.size);
    expect([stored[id(3)], stored[id(7)], stored[id(40)]]).toEqual(['pulled', 'local', undefined]);
  });

  it('keeps an edit the user makes while the page is being written', async () => {
    // The user renames a stored row and creates one the page also brings, after the engine read them.
    beforeFirstWrite = () => {
      bridge.db!.prepare(`UPDATE tasks SET title = 'edit', updated_at = ?, dirty = 1 WHERE id = ?`).run(LATER, id(5));
      bridge.db!
        .prepare(`INSERT INTO tasks (id, title, kind, difficulty, xp, status, subtasks, current_count, check_ins, created_at, updated_at, dirty)
          VALUES (?, 'made', 'single', 'medium', 25, 'open', '[]', 0, '[]', ?, ?, 1)`)
        .run(id(50), LATER, LATER);
    };
    const page = Array.from({ length: PAGE }, (_, i) => remote('tasks', task({ id: id(i), title: 'pulled' })));
    const results = await applyPulledRows(db, dek, page);
    expect([results[5], results[50]]).toEqual(['skipped', 'skipped']);
    expect(results.filter((r) => r === 'applied')).toHaveLength(PAGE - 2);
    expect([titles()[id(5)], titles()[id(50)], titles()[id(6)], titles()[id(51)]]).toEqual(['edit', 'made', 'pulled', 'pulled']);
  });

  it('applies two copies of one row in the order read', async () => {
    const page = [remote('tasks', task({ id: id(1), title: 'first' })), remote('tasks', task({ id: id(1), title: 'second' }), LATER)];
    expect(await applyPulledRows(db, dek, page)).toEqual(['applied', 'applied']);
    expect(titles()[id(1)]).toBe('second');
  });
});

describe('sync state', () => {
  it('keeps every failed number, however many, and reads odd values as empty', async () => {
    const many = Array.from({ length: 250 }, (_, i) => i + 1);
    await state.setFailedSeqs(db, many);
    expect(await state.getFailedSeqs(db)).toEqual(many);
    await state.writeKey(db, 'failed_seqs', '[1,"two",3]');
    expect(await state.getFailedSeqs(db)).toEqual([1, 3]);
    await state.writeKey(db, 'failed_seqs', '{"not":"a list"}');
    expect(await state.getFailedSeqs(db)).toEqual([]);
    await state.setFailedSeqs(db, []);
    expect(await state.readKey(db, 'failed_seqs')).toBeNull();
  });

  it('clears the engine\'s keys but keeps the passphrase marks and others\' keys', async () => {
    await state.setCursor(db, 7);
    await state.setCachedDek(db, dek);
    await state.setCachedGeneration(db, 2);
    await state.setSyncUserId(db, USER);
    await state.setReconciledOnce(db);
    await state.setPassphraseMode(db, USER, true);
    await state.writeKey(db, 'spheres_seeded', 'x');

    await state.clearCursorAndDek(db);
    expect([await state.getCursor(db), await state.getCachedDek(db), await state.getCachedGeneration(db)]).toEqual([null, null, null]);
    expect(await state.getSyncUserId(db)).toBe(USER);

    await state.clearSyncState(db);
    expect(await state.getSyncUserId(db)).toBeNull();
    expect(await state.getReconciledOnce(db)).toBe(false);
    expect(await state.getPassphraseMode(db, USER)).toBe(true);
    expect(await state.readKey(db, 'spheres_seeded')).toBe('x');
  });
});

describe('the tombstone scrub', () => {
  it('blanks tombstones once, stepping the time of those the cloud holds so the blank copy replaces them', async () => {
    const env = { db: () => db } as SyncEnv;
    const tomb = (id: string, syncedAt: string | null, dirty: boolean) =>
      db.insert(tasks).values({ ...task({ id, title: 'secret' }), updatedAt: T, deletedAt: T, syncedAt, dirty, userId: null }).run();
    await tomb('synced', T, false);
    await tomb('local-only', null, false);
    expect(await scrubOldTombstones(env)).toBe(2);
    const rows = Object.fromEntries((await db.select().from(tasks).all()).map((r) => [r.id, r]));
    expect(rows.synced).toMatchObject({ title: '', updatedAt: LATER, dirty: true });
    expect(rows['local-only']).toMatchObject({ title: '', updatedAt: T, dirty: false });
    expect(await scrubOldTombstones(env)).toBe(0);
  });

  it('blanks a tombstone whose list column another writer left as text that is not JSON, and those beside it', async () => {
    const env = { db: () => db } as SyncEnv;
    for (const id of ['odd', 'plain']) {
      await db.insert(tasks).values({ ...task({ id, title: 'secret' }), updatedAt: T, deletedAt: T, syncedAt: T, dirty: false, userId: null }).run();
    }
    bridge.db!.prepare(`UPDATE tasks SET subtasks = 'not json' WHERE id = 'odd'`).run();
    expect(await scrubOldTombstones(env)).toBe(2);
    expect(bridge.db!.prepare('SELECT id, title, subtasks, dirty FROM tasks ORDER BY id').all()).toEqual([
      { id: 'odd', title: '', subtasks: '[]', dirty: 1 },
      { id: 'plain', title: '', subtasks: '[]', dirty: 1 },
    ]);
  });
});
