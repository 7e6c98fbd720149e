/**
 * Bulk reads of whole tables for loading the store. The query builder maps
 * each value through several generic checks, which on a ledger of 100,000
 * entries costs seconds in the web view; this reader selects the same
 * columns and maps them with a fixed plan per table, to the same records.
 */
import { getTableColumns, getTableName, type Column } from 'drizzle-orm';
import type { SQLiteTable } from 'drizzle-orm/sqlite-core';
import { queryRows } from './database';

type Decode = ((value: unknown) => unknown) | null;

interface ReadPlan {
  sql: string;
  keys: string[];
  decoders: Decode[];
}

// Column kinds whose stored value is the record's value as it stands.
const AS_STORED = new Set(['SQLiteText', 'SQLiteInteger']);

const plans = new WeakMap<SQLiteTable, ReadPlan>();

function planOf(table: SQLiteTable): ReadPlan {
  let plan = plans.get(table);
  if (plan) return plan;
  const columns = Object.entries(getTableColumns(table)) as [string, Column][];
  const quote = (name: string) => `"${name.replace(/"/g, '""')}"`;
  plan = {
    sql: `SELECT ${columns.map(([, c]) => quote(c.name)).join(', ')} FROM ${quote(getTableName(table))} WHERE "deleted_at" IS NULL`,
    keys: columns.map(([key]) => key),
    decoders: columns.map(([, c]) => (AS_STORED.has(c.columnType) ? null : (v: unknown) => c.mapFromDriverValue(v))),
  };
  plans.set(table, plan);
  return plan;
}

/** Maps rows (arrays of column values in the table's column order) to records. */
export function mapRows<R>(table: SQLiteTable, rows: readonly unknown[][]): R[] {
  const { keys, decoders } = planOf(table);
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

/** Every row of a table whose `deletedAt` is null, as records (the table must have `deleted_at`). */
export async function readLiveRows<R>(table: SQLiteTable): Promise<R[]> {
  return mapRows<R>(table, await queryRows(planOf(table).sql, []));
}
