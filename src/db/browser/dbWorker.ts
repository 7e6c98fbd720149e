/// <reference lib="webworker" />
/**
 * The browser's database: SQLite compiled to WebAssembly, stored in the
 * origin's private file system through the "opfs-sahpool" VFS (no shared
 * memory needed). It answers db_init, db_query, db_execute, db_batch and
 * db_batch_rollback like the host.
 */
import sqlite3InitModule, { type Database, type SqlValue } from '@sqlite.org/sqlite-wasm';
import { applyMigrations } from '../migrations';
import { BatchGate } from './batchGate';
import type { WorkerReply, WorkerRequest } from './protocol';

const FILE = '/velmarind.db';
let db: Database | null = null;

function bindValue(value: unknown): SqlValue {
  if (value === null || value === undefined) return null;
  if (typeof value === 'boolean') return value ? 1 : 0;
  if (typeof value === 'number' || typeof value === 'string') return value;
  return JSON.stringify(value);
}

function answerValue(value: unknown): unknown {
  if (typeof value === 'bigint') return Number(value);
  if (typeof value === 'number') return Number.isFinite(value) ? value : null;
  if (value instanceof Uint8Array) return Array.from(value, (b) => b.toString(16).padStart(2, '0')).join('');
  return value;
}

async function open(): Promise<Database> {
  const sqlite3 = await sqlite3InitModule();
  const pool = await sqlite3.installOpfsSAHPoolVfs({ name: 'velmarind-sahpool' });
  const next = new pool.OpfsSAHPoolDb(FILE);
  try {
    applyMigrations({
      exec: (sql) => void next.exec(sql),
      scalar: (sql) => next.selectValue(sql),
      run: (sql, params) => void next.exec({ sql, bind: params.map(bindValue) }),
    });
  } catch (err) {
    next.close();
    throw err;
  }
  return next;
}

function statement(cmd: string, args: Record<string, unknown> | undefined, run: (db: Database, sql: string, params: SqlValue[]) => unknown) {
  if (!db) throw new Error('db not initialized - call db_init first');
  const sql = args?.sql;
  const params = args?.params;
  if (typeof sql !== 'string' || !Array.isArray(params)) throw new Error(`invalid args for command \`${cmd}\``);
  return run(db, sql, params.map(bindValue));
}

function step(db: Database, sql: string, params: SqlValue[], collect: boolean): unknown[][] {
  const stmt = db.prepare(sql);
  try {
    if (stmt.parameterCount !== params.length)
      throw new Error(`Wrong number of parameters passed to query. Got ${params.length}, needed ${stmt.parameterCount}`);
    if (params.length) stmt.bind(params);
    const rows: unknown[][] = [];
    while (stmt.step()) {
      if (!collect) throw new Error('Execute returned results - did you mean to call query?');
      rows.push((stmt.get([]) as unknown[]).map(answerValue));
    }
    return rows;
  } finally {
    stmt.finalize();
  }
}

/** A batch's statements, each as for db_execute: read whole before any runs. */
function batchStatements(args: Record<string, unknown> | undefined): { sql: string; params: SqlValue[] }[] {
  const statements = args?.statements;
  if (!Array.isArray(statements)) throw new Error('invalid args `statements` for command `db_batch`: expected a sequence');
  return statements.map((s: unknown) => {
    const { sql, params } = (s ?? {}) as { sql?: unknown; params?: unknown };
    if (typeof sql !== 'string' || !Array.isArray(params))
      throw new Error('invalid args `statements` for command `db_batch`: expected a map with a string `sql` and a sequence `params`');
    // The batch's own transaction is not for its statements to end.
    if (/^\s*(begin|commit|end|rollback)\b/i.test(sql)) throw new Error('not authorized');
    return { sql, params: params.map(bindValue) };
  });
}

// The batch whose transaction is open, left so by its last part.
let openBatch: number | null = null;
let lastBatch = 0;

function rollBack(): void {
  openBatch = null;
  try {
    db?.exec('ROLLBACK');
  } catch {
    // A failed statement may have ended the transaction itself.
  }
}

/** One part of a batch: the first begins the transaction, the last commits it, a failure rolls it all back. */
function batchPart(args: Record<string, unknown> | undefined): { batch: number } | null {
  const statements = batchStatements(args);
  const batch = args?.batch ?? null;
  const more = args?.more ?? false;
  if (batch !== null && !Number.isInteger(batch)) throw new Error('invalid args `batch` for command `db_batch`: expected u64');
  if (typeof more !== 'boolean') throw new Error('invalid args `more` for command `db_batch`: expected a boolean');
  if (batch !== null && batch !== openBatch) throw new Error(`no open batch ${batch as number}`);
  if (!db) throw new Error('db not initialized - call db_init first');
  if (batch === null) {
    db.exec('BEGIN IMMEDIATE');
    openBatch = ++lastBatch;
  }
  try {
    for (const { sql, params } of statements) step(db, sql, params, false);
    if (!more) db.exec('COMMIT');
  } catch (err) {
    rollBack();
    throw err;
  }
  if (!more) openBatch = null;
  return more ? { batch: openBatch! } : null;
}

async function handle(cmd: string, args: Record<string, unknown> | undefined): Promise<unknown> {
  switch (cmd) {
    case 'db_init':
      db ??= await open();
      return null;
    case 'db_query':
      return statement(cmd, args, (d, sql, params) => step(d, sql, params, true));
    case 'db_execute':
      statement(cmd, args, (d, sql, params) => step(d, sql, params, false));
      return null;
    case 'db_batch':
      return batchPart(args);
    case 'db_batch_rollback':
      if (args?.batch !== openBatch || openBatch === null) throw new Error(`no open batch ${String(args?.batch)}`);
      rollBack();
      return null;
    default:
      throw new Error(`Command ${cmd} not found`);
  }
}

// One request at a time, in arrival order, like the host; while a batch is
// open the others wait for it to end. The worker ends with its page, and a
// batch it left open was never committed.
const gate = new BatchGate({ open: () => openBatch, rollBack });
self.onmessage = (event: MessageEvent<WorkerRequest>) => {
  const { id, cmd, args } = event.data;
  void gate
    .submit(cmd, args, () => handle(cmd, args))
    .then(
      (result): WorkerReply => ({ id, ok: true, result }),
      (err: unknown): WorkerReply => ({ id, ok: false, error: err instanceof Error ? err.message : String(err) }),
    )
    .then((reply) => self.postMessage(reply));
};
