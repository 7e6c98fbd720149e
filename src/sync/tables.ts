/** The synced tables and the generic row work the engine does on all of them. */
import { and, eq, getTableColumns, getTableName, or, type SQL } from 'drizzle-orm';
import { BOUND_VALUES, handStatements, mapRows, SYNCED_TABLES, tablePlan, valueRows, type Db, type SyncedTable } from '../db';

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
interface Loose {
  update(t: SyncedTable): { set(v: Record<string, unknown>): { where(w: SQL | undefined): { run(): Promise<unknown> }; run(): Promise<unknown> } };
  delete(t: SyncedTable): { run(): Promise<unknown> };
}

const loose = (db: Db) => db as unknown as Loose;

/**
 * Stored rows chosen by a condition on the table's own columns, with the named
 * properties only when given (reading less is faster). Read by hand: the query
 * builder maps each value slowly and fails the whole read on one value that
 * does not decode (text that is not JSON in a JSON column, left by another
 * writer); here such a value stays as stored.
 */
async function rowsWhere(db: Db, table: SyncedTable, condition: string, params: unknown[] = [], keys?: readonly string[]): Promise<Row[]> {
  const plan = tablePlan(table);
  const list = keys ? keys.map((key) => plan.byKey.get(key)!.name).join(', ') : plan.selectList;
  return mapRows<Row>(table, await handStatements(db).query(`select ${list} from ${plan.name} where ${condition}`, params), keys);
}

/** Of the stored rows with these ids, the named properties only (without names, every one). */
export async function rowsByIds(db: Db, table: SyncedTable, ids: readonly string[], keys?: readonly string[]): Promise<Map<string, Row>> {
  const out = new Map<string, Row>();
  for (let i = 0; i < ids.length; i += BOUND_VALUES) {
    const chunk = ids.slice(i, i + BOUND_VALUES);
    for (const row of await rowsWhere(db, table, `"id" in ${valueRows(1, chunk.length)}`, chunk, keys)) out.set(row.id, row);
  }
  return out;
}

export const dirtyRows = (db: Db, table: SyncedTable) => rowsWhere(db, table, '"dirty" = 1');
export const deletedRows = (db: Db, table: SyncedTable) => rowsWhere(db, table, '"deleted_at" is not null');

/** Every row's sync columns, tombstones included. */
export const syncColumnsOfRows = (db: Db, table: SyncedTable) =>
  rowsWhere(db, table, '1', [], ['id', 'userId', 'dirty', 'updatedAt', 'syncedAt']);

export async function liveRowCount(db: Db, table: SyncedTable): Promise<number> {
  const [[count]] = (await handStatements(db).query(`select count(*) from ${tablePlan(table).name} where "deleted_at" is null`, [])) as [[number]];
  return Number(count);
}

export function updateRows(db: Db, table: SyncedTable, values: Record<string, unknown>, where?: SQL): Promise<unknown> {
  const set = loose(db).update(table).set(values);
  return where ? set.where(where).run() : set.run();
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
