/** The synced tables and the generic row work the engine does on all of them. */
import { and, eq, getTableColumns, getTableName, inArray, isNotNull, or, type SQL } from 'drizzle-orm';
import { SYNCED_TABLES, type Db, type SyncedTable } from '../db';

export interface SyncTable {
  name: string;
  table: SyncedTable;
}

/** In push order. */
export const SYNC_TABLES: readonly SyncTable[] = Object.values(SYNCED_TABLES).map((table) => ({
  name: getTableName(table),
  table,
}));

const byName = new Map(SYNC_TABLES.map((t) => [t.name, t]));
export const syncTable = (name: string): SyncTable | undefined => byName.get(name);

export type Row = Record<string, unknown> & { id: string; updatedAt: string; dirty: boolean; syncedAt: string | null };

// The query builder's types do not follow a union of tables; rows are plain records here.
interface Returning {
  returning(fields: Record<string, unknown>): { all(): Promise<unknown[]> };
}
interface Loose {
  select(): { from(t: SyncedTable): { where(w: SQL | undefined): { all(): Promise<unknown[]> }; all(): Promise<unknown[]> } };
  update(t: SyncedTable): {
    set(v: Record<string, unknown>): { where(w: SQL | undefined): { run(): Promise<unknown> } & Returning; run(): Promise<unknown> };
  };
  insert(t: SyncedTable): { values(v: Record<string, unknown>): { onConflictDoNothing(): Returning } };
  delete(t: SyncedTable): { run(): Promise<unknown> };
}

const loose = (db: Db) => db as unknown as Loose;

/** Bound parameters per statement stay far below SQLite's limit. */
export const ID_CHUNK = 200;

export async function selectRows(db: Db, table: SyncedTable, where?: SQL): Promise<Row[]> {
  const from = loose(db).select().from(table);
  return (await (where ? from.where(where).all() : from.all())) as Row[];
}

export async function rowsByIds(db: Db, table: SyncedTable, ids: readonly string[]): Promise<Map<string, Row>> {
  const out = new Map<string, Row>();
  for (let i = 0; i < ids.length; i += ID_CHUNK) {
    for (const row of await selectRows(db, table, inArray(table.id, ids.slice(i, i + ID_CHUNK)))) out.set(row.id, row);
  }
  return out;
}

export const dirtyRows = (db: Db, table: SyncedTable) => selectRows(db, table, eq(table.dirty, true));
export const deletedRows = (db: Db, table: SyncedTable) => selectRows(db, table, isNotNull(table.deletedAt));

export function updateRows(db: Db, table: SyncedTable, values: Record<string, unknown>, where?: SQL): Promise<unknown> {
  const set = loose(db).update(table).set(values);
  return where ? set.where(where).run() : set.run();
}

/**
 * Writes over a row only while it is still as it was read (same update time
 * and dirty flag), so a write that landed meanwhile is never overwritten
 * unseen. Whether it wrote.
 */
export async function updateIfUnchanged(db: Db, table: SyncedTable, values: Record<string, unknown>, seen: Row): Promise<boolean> {
  const where = and(eq(table.id, seen.id), eq(table.updatedAt, seen.updatedAt), eq(table.dirty, seen.dirty));
  const written = await loose(db).update(table).set(values).where(where).returning({ id: table.id }).all();
  return written.length > 0;
}

/** Inserts a row unless one with its id appeared meanwhile. Whether it wrote. */
export async function insertIfAbsent(db: Db, table: SyncedTable, values: Record<string, unknown>): Promise<boolean> {
  const written = await loose(db).insert(table).values(values).onConflictDoNothing().returning({ id: table.id }).all();
  return written.length > 0;
}

export const deleteAllRows = (db: Db, table: SyncedTable) => loose(db).delete(table).run();

/** Rows whose id and update time are still the given ones: a row edited meanwhile is left alone. */
export function unchangedSince(table: SyncedTable, rows: readonly { id: string; updatedAt: string }[]): SQL | undefined {
  return or(...rows.map((r) => and(eq(table.id, r.id), eq(table.updatedAt, r.updatedAt))));
}

/** Only the table's own columns, so odd fields from another client never reach a statement. */
export function ownColumns(table: SyncedTable, record: Record<string, unknown>): Record<string, unknown> {
  const columns = getTableColumns(table);
  const out: Record<string, unknown> = {};
  for (const [key, value] of Object.entries(record)) if (Object.hasOwn(columns, key)) out[key] = value;
  return out;
}

export async function markAllRowsDirty(db: Db): Promise<void> {
  for (const { table } of SYNC_TABLES) await updateRows(db, table, { dirty: true });
}
