import { eq, inArray, sql, type SQL } from 'drizzle-orm';
import { nowIso } from '../lib/ids';
import { getDb } from './database';
import type { SyncedTable } from './schema';
import { tombstonePatch } from './tombstone';
import { noteFailedWrite } from './writeFailures';

type Row<T extends SyncedTable> = T['$inferInsert'];
type Patch<T extends SyncedTable> = Partial<T['$inferInsert']>;

const pending = new Set<Promise<void>>();

/**
 * Keeps a started write until it settles. Nobody awaits it, so a failure is
 * logged and the user told that changes were not saved; with `awaited`, the
 * caller gets the failure and says what it means itself.
 */
export function track(write: PromiseLike<unknown>, awaited = false): void {
  const settled = Promise.resolve(write).then(
    () => undefined,
    (err: unknown) => {
      console.error('[db] write failed', err);
      if (!awaited) noteFailedWrite(err);
    },
  );
  pending.add(settled);
  void settled.finally(() => pending.delete(settled));
}

/** Starts a write; a statement that cannot even be built counts as a failed write. */
function start(write: () => PromiseLike<unknown>): void {
  let started: PromiseLike<unknown>;
  try {
    started = write();
  } catch (err) {
    started = Promise.reject(err);
  }
  track(started);
}

/** Waits for every write pending now, successful or not; never fails. */
export async function flushDb(): Promise<void> {
  await Promise.allSettled([...pending]);
}

// The builders are generic over the sixteen synced tables; drizzle's per-table
// types do not survive that union, so the calls go through this loose view.
interface LooseDb {
  insert(t: SyncedTable): {
    values(v: unknown): {
      run(): Promise<unknown>;
      onConflictDoUpdate(c: { target: unknown; set: unknown }): { run(): Promise<unknown> };
      onConflictDoNothing(): { run(): Promise<unknown> };
    };
  };
  update(t: SyncedTable): { set(v: unknown): { where(w: SQL | undefined): { run(): Promise<unknown> } } };
}
const loose = (): LooseDb => getDb() as unknown as LooseDb;

export function persistInsert<T extends SyncedTable>(table: T, record: Row<T>): void {
  start(() => loose().insert(table).values(record).run());
}

export function persistInsertMany<T extends SyncedTable>(table: T, records: readonly Row<T>[]): void {
  if (records.length === 0) return;
  start(() => loose().insert(table).values(records).run());
}

/**
 * Inserts records whose id is fixed by what they stand for (a day's rest
 * payout, a period's quest). A row already stored under that id, written by
 * another load or pulled from another device, is the same record and is kept.
 */
export function persistInsertOnce<T extends SyncedTable>(table: T, records: readonly Row<T>[]): void {
  if (records.length === 0) return;
  start(() => loose().insert(table).values(records).onConflictDoNothing().run());
}

/** Inserts, or overwrites the existing row with the same id (its `dirty` as given). */
export function persistUpsert<T extends SyncedTable>(table: T, record: Row<T>): void {
  const { id: _id, ...rest } = record as Record<string, unknown>;
  start(() => loose().insert(table).values(record).onConflictDoUpdate({ target: table.id, set: rest }).run());
}

/**
 * The update time a write gives a stored row: the later of `at` and one
 * millisecond after the row's own time (read as an instant; one that cannot
 * be read counts for nothing). An edit on a device whose clock runs behind
 * the row's last writer still makes the row's newest version, so the conflict
 * rule never takes it for an older one.
 */
export function stampAfterStored(table: SyncedTable, at: string): SQL {
  return sql`max(${at}, coalesce(strftime('%Y-%m-%dT%H:%M:%fZ', ${table.updatedAt}, '+0.001 seconds'), ''))`;
}

/** A patch as every edit writes it: dirty, stamped after the stored version. */
export function editPatch(table: SyncedTable, patch: Record<string, unknown>, at: string = nowIso()): Record<string, unknown> {
  return { ...patch, dirty: true, updatedAt: stampAfterStored(table, (patch.updatedAt as string | undefined) ?? at) };
}

/** The tombstone patch, deleted when it is stamped. */
export function deletionPatch(table: SyncedTable, at: string = nowIso()): Record<string, unknown> {
  const stamp = stampAfterStored(table, at);
  return { ...tombstonePatch(table), updatedAt: stamp, deletedAt: stamp };
}

export function persistPatch<T extends SyncedTable>(table: T, id: string, patch: Patch<T>): void {
  start(() => loose().update(table).set(editPatch(table, patch)).where(eq(table.id, id)).run());
}

export function persistPatchMany<T extends SyncedTable>(table: T, ids: readonly string[], patch: Patch<T>): void {
  if (ids.length === 0) return;
  start(() => loose().update(table).set(editPatch(table, patch)).where(inArray(table.id, [...ids])).run());
}

export function persistDelete(table: SyncedTable, id: string): void {
  start(() => loose().update(table).set(deletionPatch(table)).where(eq(table.id, id)).run());
}

export function persistDeleteMany(table: SyncedTable, ids: readonly string[]): void {
  if (ids.length === 0) return;
  start(() => loose().update(table).set(deletionPatch(table)).where(inArray(table.id, [...ids])).run());
}
