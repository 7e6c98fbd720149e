/**
 * The engine's writes of many rows at once: one statement per chunk of rows
 * instead of one per row. Each statement is its own unit (the store's writes
 * run between them as usual; no transaction spans them), and each says which
 * rows it wrote, so a row that changed since it was read is left alone and
 * decided again by the caller.
 */
import { boundValue, handStatements, insertedValue, rowsPerStatement, tablePlan, valueRows, type Db, type SyncedTable } from '../db';
import type { Row } from './tables';

export interface WriteOutcome {
  /** Ids of the rows written. */
  written: Set<string>;
  /** Rows whose statement failed, with the error. */
  failed: Map<string, unknown>;
}

/**
 * Writes the rows a chunk per statement. A statement fails as a whole and
 * leaves nothing behind, so a chunk that fails is written again row by row:
 * one bad row then fails alone and the others still land.
 */
async function inChunks<T extends { id: string }>(
  rows: readonly T[],
  perStatement: number,
  write: (chunk: readonly T[]) => Promise<unknown[][]>,
): Promise<WriteOutcome> {
  const outcome: WriteOutcome = { written: new Set(), failed: new Map() };
  const run = async (chunk: readonly T[]) => {
    for (const [id] of await write(chunk)) outcome.written.add(String(id));
  };
  for (let i = 0; i < rows.length; i += perStatement) {
    const chunk = rows.slice(i, i + perStatement);
    try {
      await run(chunk);
    } catch (error) {
      if (chunk.length === 1) {
        outcome.failed.set(chunk[0]!.id, error);
        continue;
      }
      for (const row of chunk) {
        try {
          await run([row]);
        } catch (rowError) {
          outcome.failed.set(row.id, rowError);
        }
      }
    }
  }
  return outcome;
}

/** Inserts the records whose id no row holds yet; a record's missing properties take the column defaults. */
export async function insertRowsIfAbsent(
  db: Db,
  table: SyncedTable,
  records: readonly (Record<string, unknown> & { id: string })[],
): Promise<WriteOutcome> {
  const plan = tablePlan(table);
  const { query } = handStatements(db);
  const head = `insert into ${plan.name} (${plan.selectList}) values `;
  return inChunks(records, rowsPerStatement(plan.columns.length), (chunk) =>
    query(
      `${head}${valueRows(chunk.length, plan.columns.length)} on conflict do nothing returning "id"`,
      chunk.flatMap((record) => plan.columns.map((c) => insertedValue(c.column, record[c.key]))),
    ),
  );
}

export interface RowUpdate {
  /** The new values; properties that are absent, or name no column, leave their column as it is. */
  values: Record<string, unknown>;
  /** The row as it was read: the update lands only while its update time and dirty flag are still these. */
  seen: Pick<Row, 'id' | 'updatedAt' | 'dirty'>;
}

/** Updates each row (ids distinct) to its values, only where it is still as it was read. */
export async function updateRowsIfUnchanged(db: Db, table: SyncedTable, updates: readonly RowUpdate[]): Promise<WriteOutcome> {
  const plan = tablePlan(table);
  const { query } = handStatements(db);
  // One statement sets one list of columns: rows that carry different properties go in different statements.
  const groups = new Map<string, RowUpdate[]>();
  for (const update of updates) {
    const keys = plan.columns.filter((c) => c.key !== 'id' && update.values[c.key] !== undefined).map((c) => c.key);
    const signature = keys.join(',');
    const group = groups.get(signature);
    if (group) group.push(update);
    else groups.set(signature, [update]);
  }
  const outcome: WriteOutcome = { written: new Set(), failed: new Map() };
  for (const [signature, group] of groups) {
    const set = signature ? signature.split(',').map((key) => plan.byKey.get(key)!) : [];
    // Values per row: id, the set columns, then the update time and dirty flag it was read with.
    const perRow = set.length + 3;
    const id = 'column1';
    const seenTime = `column${set.length + 2}`;
    const seenDirty = `column${set.length + 3}`;
    const assignments = set.length > 0 ? set.map((c, k) => `${c.name} = "v"."column${k + 2}"`).join(', ') : '"id" = "id"';
    const dirty = plan.byKey.get('dirty')!.column;
    const chunked = await inChunks(
      group.map((u) => ({ ...u, id: u.seen.id })),
      rowsPerStatement(perRow),
      (chunk) =>
        query(
          `update ${plan.name} set ${assignments} from (values ${valueRows(chunk.length, perRow)}) as "v"` +
            ` where ${plan.name}."id" = "v"."${id}" and ${plan.name}."updated_at" = "v"."${seenTime}"` +
            ` and ${plan.name}."dirty" = "v"."${seenDirty}" returning "id"`,
          chunk.flatMap((u) => [
            u.seen.id,
            ...set.map((c) => boundValue(c.column, u.values[c.key])),
            u.seen.updatedAt,
            boundValue(dirty, u.seen.dirty),
          ]),
        ),
    );
    for (const written of chunked.written) outcome.written.add(written);
    for (const [failed, error] of chunked.failed) outcome.failed.set(failed, error);
  }
  return outcome;
}

/**
 * Marks pushed rows clean, only those whose update time is still the one
 * pushed: a row edited meanwhile stays dirty and goes out next time. A failed
 * statement leaves its rows dirty, to be pushed again, which is harmless.
 */
export async function markRowsClean(
  db: Db,
  table: SyncedTable,
  rows: readonly Pick<Row, 'id' | 'updatedAt'>[],
  syncedAt: string,
): Promise<void> {
  const plan = tablePlan(table);
  const { execute } = handStatements(db);
  const dirty = plan.byKey.get('dirty')!.column;
  // Two values a row, and the two set values.
  const per = rowsPerStatement(2) - 1;
  for (let i = 0; i < rows.length; i += per) {
    const chunk = rows.slice(i, i + per);
    await execute(
      `update ${plan.name} set "dirty" = ?, "synced_at" = ? from (values ${valueRows(chunk.length, 2)}) as "v"` +
        ` where ${plan.name}."id" = "v"."column1" and ${plan.name}."updated_at" = "v"."column2"`,
      [boundValue(dirty, false), syncedAt, ...chunk.flatMap((r) => [r.id, r.updatedAt])],
    );
  }
}
