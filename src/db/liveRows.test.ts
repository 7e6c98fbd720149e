import { getTableColumns, getTableName, isNull, type Column } from 'drizzle-orm';
import type { SQLiteTable } from 'drizzle-orm/sqlite-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { createTestBridge, installTestBridge } from '../../tests/support/testBridge';
import { getDb, initDb } from './database';
import { readLiveRows } from './liveRows';
import { ledger, schema } from './schema';

const bridge = installTestBridge(createTestBridge());
beforeAll(() => initDb());
afterAll(() => bridge.uninstall());

const withTombstones = Object.values(schema).filter((t) => 'deletedAt' in getTableColumns(t as SQLiteTable)) as SQLiteTable[];

// A stored value of each kind of column, row by row: every column set, then
// the optional ones empty, then booleans the other way and odd JSON.
function stored(column: Column, row: number): unknown {
  if (column.name === 'id') return `r${row}`;
  if (column.name === 'deleted_at') return row === 3 ? '2025-01-01T00:00:00.000Z' : null;
  if (row === 1 && !column.notNull) return null;
  switch (column.columnType) {
    case 'SQLiteBoolean':
      return row === 2 ? 0 : 1;
    case 'SQLiteTextJson':
      return row === 2 ? '{"type":"daily","days":[1,3],"note":"é \\"q\\""}' : '[]';
    case 'SQLiteInteger':
      return row === 2 ? -7 : 42;
    default:
      return row === 2 ? 'with "quotes", commas and ünïcode' : 'text';
  }
}

describe('bulk reads of live rows', () => {
  it.each(withTombstones.map((t) => [getTableName(t), t] as const))('%s reads to the same records as the query builder', async (_name, table) => {
    const columns = Object.values(getTableColumns(table));
    const names = columns.map((c) => `"${c.name}"`).join(', ');
    const marks = columns.map(() => '?').join(', ');
    const insert = bridge.db!.prepare(`INSERT INTO "${getTableName(table)}" (${names}) VALUES (${marks})`);
    bridge.db!.exec(`DELETE FROM "${getTableName(table)}"`);
    for (const row of [0, 1, 2, 3]) insert.run(...columns.map((c) => stored(c, row)));

    const fast = await readLiveRows<Record<string, unknown>>(table);
    const db = getDb() as unknown as { select(): { from(t: SQLiteTable): { where(w: unknown): { all(): Promise<unknown[]> } } } };
    const built = await db.select().from(table).where(isNull((table as unknown as { deletedAt: Column }).deletedAt)).all();
    expect(fast.map((r) => r.id)).toEqual(['r0', 'r1', 'r2']);
    expect(fast).toEqual(built);
    // Same keys in the same order, so records look alike wherever they came from.
    expect(fast.map((r) => Object.keys(r))).toEqual(built.map((r) => Object.keys(r as object)));
  });

  it.each([1, 2, 3, 7, 50])('reads a table in parts of %i rows to the same records in the same order', async (chunkRows) => {
    const db = bridge.db!;
    db.exec('DELETE FROM ledger');
    const insert = db.prepare(`INSERT INTO ledger (id, occurred_at, source_type, source_id, xp_delta, coin_delta, status, updated_at, deleted_at, dirty)
      VALUES (?, '2025-01-01T00:00:00.000Z', 'task', 't', ?, 0, 'paid', '2025-01-01T00:00:00.000Z', ?, ?)`);
    // Ids out of order and tombstones between live rows, so rowid ranges hold uneven numbers of live rows.
    for (let i = 0; i < 23; i += 1) insert.run(`e${(i * 7) % 23}`, i, i % 4 === 1 || i > 20 ? '2025-02-01T00:00:00.000Z' : null, i % 2);
    const whole = await readLiveRows<Record<string, unknown>>(ledger);
    const parts = await readLiveRows<Record<string, unknown>>(ledger, chunkRows);
    expect(whole).toHaveLength(16);
    expect(parts).toEqual(whole);
  });
});
