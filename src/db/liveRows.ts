/**
 * Bulk reads of whole tables for loading the store. The query builder maps
 * each value through several generic checks, which on a ledger of 100,000
 * entries costs seconds in the web view; this reader selects the same
 * columns and maps them with a fixed plan per table, to the same records.
 */
import type { Column } from 'drizzle-orm';
import type { SQLiteTable } from 'drizzle-orm/sqlite-core';
import { queryRows } from './database';
import { tablePlan } from './rowStatements';

type Decode = ((value: unknown) => unknown) | null;

interface ReadPlan {
  sql: string;
  span: string;
  keys: string[];
  decoders: Decode[];
}

// Column kinds whose stored value is the record's value as it stands.
const AS_STORED = new Set(['SQLiteText', 'SQLiteInteger']);

const plans = new WeakMap<SQLiteTable, ReadPlan>();

/**
 * A column's decoder that keeps a value it cannot decode as it is stored (a
 * JSON column holding text that is not JSON), for the record readers to judge,
 * instead of failing the whole read.
 */
function tolerant(column: Column): (value: unknown) => unknown {
  return (value) => {
    try {
      return column.mapFromDriverValue(value);
    } catch {
      return value;
    }
  };
}

function planOf(table: SQLiteTable): ReadPlan {
  let plan = plans.get(table);
  if (plan) return plan;
  const { name, columns, selectList } = tablePlan(table);
  plan = {
    sql: `SELECT ${selectList} FROM ${name} WHERE "deleted_at" IS NULL`,
    span: `SELECT min(rowid), max(rowid), count(*) FROM ${name}`,
    keys: columns.map((c) => c.key),
    decoders: columns.map(({ column: c }) => (AS_STORED.has(c.columnType) ? null : tolerant(c))),
  };
  plans.set(table, plan);
  return plan;
}

/**
 * Maps rows (arrays of column values in the table's column order, or in the
 * order of `picked`, the properties read) to records.
 */
export function mapRows<R>(table: SQLiteTable, rows: readonly unknown[][], picked?: readonly string[]): R[] {
  const plan = planOf(table);
  let { keys, decoders } = plan;
  if (picked) {
    decoders = picked.map((key) => plan.decoders[plan.keys.indexOf(key)]!);
    keys = [...picked];
  }
  const n = keys.length;
  const out = new Array<R>(rows.length);
  for (let i = 0; i < rows.length; i += 1) {
    const row = rows[i]!;
    const record: Record<string, unknown> = {};
    for (let c = 0; c < n; c += 1) {
      const value = row[c];
      const decode = decoders[c];
      record[keys[c]!] = value === null || decode === null ? value : decode!(value);
    }
    out[i] = record as R;
  }
  return out;
}

/** Rows per statement when a table is read in parts. */
export const READ_CHUNK_ROWS = 20_000;

/**
 * Every row of a table whose `deletedAt` is null, as records, in rowid order
 * (the table must have `deleted_at`). A large table is read in rowid ranges
 * sent together: the host answers one range while the page maps the last.
 */
export async function readLiveRows<R>(table: SQLiteTable, chunkRows = READ_CHUNK_ROWS): Promise<R[]> {
  const plan = planOf(table);
  const [lo, hi, count] = ((await queryRows(plan.span, []))[0] ?? []).map(Number) as [number, number, number];
  if (!(count > chunkRows)) return mapRows<R>(table, await queryRows(`${plan.sql} ORDER BY rowid`, []));
  const parts = Math.ceil(count / chunkRows);
  const step = Math.ceil((hi - lo + 1) / parts);
  const reads: Promise<R[]>[] = [];
  for (let from = lo; from <= hi; from += step) {
    const sql = `${plan.sql} AND rowid BETWEEN ? AND ? ORDER BY rowid`;
    reads.push(queryRows(sql, [from, Math.min(hi, from + step - 1)]).then((rows) => mapRows<R>(table, rows)));
  }
  const out: R[] = [];
  for (const part of await Promise.all(reads)) for (const record of part) out.push(record);
  return out;
}
