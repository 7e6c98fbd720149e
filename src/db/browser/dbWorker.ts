/// <reference lib="webworker" />
/**
 * The browser's database: SQLite compiled to WebAssembly, stored in the
 * origin's private file system through the "opfs-sahpool" VFS (no shared
 * memory needed). It answers db_init, db_query, db_execute and db_batch like
 * the host.
 */
import sqlite3InitModule, { type Database, type SqlValue } from '@sqlite.org/sqlite-wasm';
import { applyMigrations } from '../migrations';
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
    case 'db_batch': {
      if (!db) throw new Error('db not initialized - call db_init first');
      const statements = batchStatements(args);
      // All or nothing: a failing statement rolls back the ones before it.
      db.transaction('IMMEDIATE', (d) => {
        for (const { sql, params } of statements) step(d, sql, params, false);
      });
      return null;
    }
    default:
      throw new Error(`Command ${cmd} not found`);
  }
}

// One request at a time, in arrival order, like the host.
let queue: Promise<unknown> = Promise.resolve();
self.onmessage = (event: MessageEvent<WorkerRequest>) => {
  const { id, cmd, args } = event.data;
  queue = queue.then(async () => {
    let reply: WorkerReply;
    try {
      reply = { id, ok: true, result: await handle(cmd, args) };
    } catch (err) {
      reply = { id, ok: false, error: err instanceof Error ? err.message : String(err) };
    }
    self.postMessage(reply);
  });
};
