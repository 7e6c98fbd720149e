/**
 * A stand-in for the desktop host's database commands, backed by a real
 * SQLite. It answers like the host: rows as arrays of column values, the same
 * parameter binding and the same error texts, rejecting with plain strings.
 */
import Database from 'better-sqlite3';
import { BatchGate } from '../../src/db/browser/batchGate';
import { applyMigrations } from '../../src/db/migrations';
import type { KestrinInternals } from '../../src/platform/bridge';
import { parameterCount } from './sqlParams';

export interface BridgeCall {
  cmd: string;
  args: Record<string, unknown> | undefined;
}

export interface TestBridge extends KestrinInternals {
  /** Every command received, in order. */
  readonly calls: BridgeCall[];
  /** The open database, once db_init has run. */
  readonly db: Database.Database | null;
  /** Statement commands received (db_query, db_execute and db_batch's parts). */
  statements(): BridgeCall[];
  /** The SQL of every statement received, in order; a batch's statements each on its own. */
  sql(): string[];
}

export interface TestBridgeOptions {
  /** Makes db_init fail with this text. */
  initError?: string;
  /**
   * The folder an earlier move recorded on the host, which db_init opens
   * instead of the one asked for (null: the default folder).
   */
  recordedDir?: string | null;
  /** Database file; an in-memory database by default. */
  file?: string;
  /**
   * The database's process dies when a statement for which this answers true
   * is about to run: the connection goes without committing what it had
   * under way, and nothing is answered from then on.
   */
  crashAt?: (sql: string) => boolean;
  /** How long an open batch waits for its next part (the host's limit by default). */
  batchIdleMs?: number;
}

/** Thrown where the process dies; never reaches the page. */
const CRASH = Symbol('crash');

/** Sorted keys, so that equal objects bind as equal text. */
function canonicalJson(value: unknown): string {
  return JSON.stringify(value, (_key, v: unknown) =>
    v && typeof v === 'object' && !Array.isArray(v)
      ? Object.fromEntries(Object.entries(v as Record<string, unknown>).sort(([a], [b]) => (a < b ? -1 : a > b ? 1 : 0)))
      : v,
  );
}

function bindValue(value: unknown): unknown {
  if (value === null || value === undefined) return null;
  if (typeof value === 'boolean') return value ? 1n : 0n;
  if (typeof value === 'number') return Number.isInteger(value) ? BigInt(value) : value;
  if (typeof value === 'string') return value;
  return canonicalJson(value);
}

function answerValue(value: unknown): unknown {
  if (typeof value === 'bigint') return Number(value);
  if (typeof value === 'number') return Number.isFinite(value) ? value : null;
  if (Buffer.isBuffer(value)) return value.toString('hex');
  return value;
}

function statementArgs(cmd: string, args: Record<string, unknown> | undefined): { sql: string; params: unknown[] } {
  const sql = args?.sql;
  const params = args?.params;
  if (typeof sql !== 'string') throw `invalid args \`sql\` for command \`${cmd}\`: command ${cmd} missing required key sql`;
  if (!Array.isArray(params))
    throw `invalid args \`params\` for command \`${cmd}\`: command ${cmd} missing required key params`;
  return { sql, params };
}

export function createTestBridge(options: TestBridgeOptions = {}): TestBridge {
  const calls: BridgeCall[] = [];
  let db: Database.Database | null = null;

  let crashed = false;
  let openBatch: number | null = null;
  let lastBatch = 0;
  const rollBack = () => {
    openBatch = null;
    if (db?.inTransaction) db.exec('ROLLBACK');
  };
  const gate = new BatchGate({ open: () => openBatch, rollBack }, options.batchIdleMs);
  const prepare = (cmd: string, args: Record<string, unknown> | undefined) => {
    if (!db) throw 'db not initialized - call db_init first';
    const { sql, params } = statementArgs(cmd, args);
    if (options.crashAt?.(sql)) {
      crashed = true;
      db.close();
      db = null;
      throw CRASH;
    }
    let stmt: Database.Statement;
    try {
      stmt = db.prepare(sql).safeIntegers(true);
    } catch (err) {
      throw (err as Error).message;
    }
    const needed = parameterCount(sql);
    if (params.length !== needed)
      throw `Wrong number of parameters passed to query. Got ${params.length}, needed ${needed}`;
    return { stmt, bound: params.map(bindValue) };
  };

  const commands: Record<string, (args: Record<string, unknown> | undefined) => unknown> = {
    // One transaction, as the host runs it: every statement or none. Parts
    // of a batch run as they come; the last one commits.
    db_batch(args) {
      const statements = args?.statements;
      if (!Array.isArray(statements))
        throw 'invalid args `statements` for command `db_batch`: command db_batch missing required key statements';
      for (const s of statements as unknown[]) {
        const item = s as { sql?: unknown; params?: unknown } | null;
        if (typeof item?.sql !== 'string' || !Array.isArray(item.params))
          throw 'invalid args `statements` for command `db_batch`: invalid type: map, expected a map with a string `sql` and a sequence `params`';
      }
      const batch = args?.batch ?? null;
      const more = args?.more ?? false;
      if (batch !== null && !(Number.isInteger(batch) && (batch as number) >= 0))
        throw `invalid args \`batch\` for command \`db_batch\`: invalid type: ${JSON.stringify(batch)}, expected u64`;
      if (typeof more !== 'boolean')
        throw `invalid args \`more\` for command \`db_batch\`: invalid type: ${JSON.stringify(more)}, expected a boolean`;
      if (batch !== null && batch !== openBatch) throw `no open batch ${batch as number}`;
      if (!db) throw 'db not initialized - call db_init first';
      if (batch === null) {
        if (db.inTransaction) throw 'cannot start a transaction within a transaction';
        db.exec('BEGIN IMMEDIATE');
        openBatch = ++lastBatch;
      }
      try {
        for (const s of statements as { sql: string; params: unknown[] }[]) {
          if (/^\s*(begin|commit|end|rollback)\b/i.test(s.sql)) throw 'not authorized';
          commands.db_execute!(s);
        }
        if (!more) db.exec('COMMIT');
      } catch (err) {
        rollBack();
        throw err;
      }
      if (!more) openBatch = null;
      return more ? { batch: openBatch } : null;
    },
    db_batch_rollback(args) {
      const batch = args?.batch;
      if (batch === undefined)
        throw 'invalid args `batch` for command `db_batch_rollback`: command db_batch_rollback missing required key batch';
      if (batch !== openBatch) throw `no open batch ${String(batch)}`;
      rollBack();
      return null;
    },
    db_init(args) {
      if (options.initError) throw options.initError;
      const next = new Database(options.file ?? ':memory:');
      try {
        applyMigrations({
          exec: (sql) => next.exec(sql),
          scalar: (sql) => next.prepare(sql).pluck().get(),
          run: (sql, params) => next.prepare(sql).run(...(params as unknown[])),
        });
      } catch (err) {
        next.close();
        throw (err as Error).message;
      }
      db?.close();
      db = next;
      const asked = typeof args?.customDir === 'string' ? args.customDir : null;
      return { customDir: options.recordedDir !== undefined ? options.recordedDir : asked };
    },
    db_query(args) {
      const { stmt, bound } = prepare('db_query', args);
      try {
        if (!stmt.reader) {
          stmt.run(...bound);
          return [];
        }
        return (stmt.raw(true).all(...bound) as unknown[][]).map((row) => row.map(answerValue));
      } catch (err) {
        throw (err as Error).message;
      }
    },
    db_execute(args) {
      const { stmt, bound } = prepare('db_execute', args);
      try {
        if (stmt.reader) {
          stmt.get(...bound);
          throw new Error('Execute returned results - did you mean to call query?');
        }
        stmt.run(...bound);
        return null;
      } catch (err) {
        throw (err as Error).message;
      }
    },
  };

  return {
    calls,
    get db() {
      return db;
    },
    statements: () => calls.filter((c) => c.cmd === 'db_query' || c.cmd === 'db_execute' || c.cmd === 'db_batch'),
    sql: () =>
      calls.flatMap((c) =>
        c.cmd === 'db_batch'
          ? ((c.args?.statements ?? []) as { sql: string }[]).map((s) => s.sql)
          : c.cmd === 'db_query' || c.cmd === 'db_execute'
            ? [String(c.args?.sql)]
            : [],
      ),
    async invoke(cmd, args) {
      const dead = new Promise<never>(() => undefined);
      if (crashed) return dead;
      calls.push({ cmd, args });
      const run = commands[cmd];
      if (!run) throw `Command ${cmd} not found`;
      try {
        // Answers travel as JSON, like the host's; after a crash nothing answers.
        return await gate.submit(cmd, args, () =>
          crashed ? dead : (JSON.parse(JSON.stringify(run(args) ?? null)) as unknown),
        );
      } catch (err) {
        if (err === CRASH) return dead;
        throw err;
      }
    },
    listen: () => () => undefined,
  };
}

/** Installs the bridge as the page's host object; returns the function that removes it. */
export function installTestBridge(bridge: TestBridge = createTestBridge()): TestBridge & { uninstall(): void } {
  const g = globalThis as { __KESTRIN_INTERNALS__?: KestrinInternals; window?: unknown };
  g.__KESTRIN_INTERNALS__ = bridge;
  // The desktop check looks for a window; give node tests a minimal one.
  const addedWindow = typeof g.window === 'undefined';
  if (addedWindow) g.window = globalThis;
  return Object.assign(bridge, {
    uninstall() {
      delete g.__KESTRIN_INTERNALS__;
      if (addedWindow) delete g.window;
    },
  });
}
