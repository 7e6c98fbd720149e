/**
 * Statements over many rows, written by hand. The query builder spends longer
 * building one row's statement than the database spends running it, and a
 * statement per row is a bridge round trip per row, so bulk work (sync, whole
 * table reads) sends many rows per statement. Values are bound exactly as the
 * query builder binds them.
 */
import { getTableColumns, getTableName, type Column } from 'drizzle-orm';
import type { SQLiteTable } from 'drizzle-orm/sqlite-core';

/** SQLite builds before 3.32 bind at most 999 values per statement; 900 leaves room. */
export const BOUND_VALUES = 900;

export const rowsPerStatement = (valuesPerRow: number) => Math.max(1, Math.floor(BOUND_VALUES / valuesPerRow));

export const quoteName = (name: string) => `"${name.replace(/"/g, '""')}"`;

export interface ColumnPlan {
  /** The record's property. */
  key: string;
  /** The quoted column name. */
  name: string;
  column: Column;
}

export interface TablePlan {
  /** The quoted table name. */
  name: string;
  /** In the table's column order. */
  columns: ColumnPlan[];
  byKey: ReadonlyMap<string, ColumnPlan>;
  /** Every column, quoted, in order: the select list that `mapRows` reads. */
  selectList: string;
}

const plans = new WeakMap<SQLiteTable, TablePlan>();

export function tablePlan(table: SQLiteTable): TablePlan {
  let plan = plans.get(table);
  if (plan) return plan;
  const columns = (Object.entries(getTableColumns(table)) as [string, Column][]).map(([key, column]) => ({
    key,
    name: quoteName(column.name),
    column,
  }));
  plan = {
    name: quoteName(getTableName(table)),
    columns,
    byKey: new Map(columns.map((c) => [c.key, c])),
    selectList: columns.map((c) => c.name).join(', '),
  };
  plans.set(table, plan);
  return plan;
}

/** A value as the query builder binds it for its column: booleans as 0 and 1, lists and objects as JSON text. */
export const boundValue = (column: Column, value: unknown): unknown =>
  value === null ? null : column.mapToDriverValue(value);

/** What an insert binds for a column: the record's value, else the column's declared default, else null. */
export function insertedValue(column: Column, value: unknown): unknown {
  if (value !== undefined) return boundValue(column, value);
  return column.default === undefined ? null : boundValue(column, column.default);
}

/** "(?, ?), (?, ?)" for two rows of two values. */
export function valueRows(rows: number, perRow: number): string {
  const row = `(${Array.from({ length: perRow }, () => '?').join(', ')})`;
  return Array.from({ length: rows }, () => row).join(', ');
}
