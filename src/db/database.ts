import { drizzle, type SqliteRemoteDatabase } from 'drizzle-orm/sqlite-proxy';
import { invoke } from '../platform/bridge';
import { detectKestrin } from '../platform/isKestrin';
import { getCustomDataDir, setCustomDataDir } from '../platform/prefs';
import { statementDriver, type SendCommand } from './driver';
import { schema } from './schema';

export type Db = SqliteRemoteDatabase<typeof schema>;

type Send = (cmd: string, args: Record<string, unknown>) => Promise<unknown>;

let opening: Promise<void> | null = null;
let db: Db | null = null;

/** The desktop host's bridge, or the browser's own database when there is no host. */
async function transport(): Promise<Send> {
  if (detectKestrin()) return invoke;
  const { browserDatabase } = await import('./browser/browserDatabase');
  return browserDatabase();
}

/** One statement of a batch: SQL and positional parameters. */
export interface BatchStatement {
  sql: string;
  params: unknown[];
}
type SendBatch = (statements: BatchStatement[]) => Promise<void>;

/**
 * About how many characters of SQL and parameters one part of a batch may
 * hold: the host reads a whole part before it runs it, and holds one part
 * at a time, so this bounds its memory however large the batch.
 */
export const BATCH_PART_CHARS = 2_000_000;

/** About the length of a statement as the bridge's JSON text; a little under for text that needs escapes. */
function statementChars({ sql, params }: BatchStatement): number {
  let chars = sql.length + 24;
  for (const p of params) {
    if (typeof p === 'string') chars += p.length + 3;
    else if (p === null || typeof p !== 'object') chars += String(p).length + 1;
    else chars += JSON.stringify(p).length + 1;
  }
  return chars;
}

/** The statements in order, in parts of at most `limit` characters; a longer statement is a part alone. */
export function batchParts(statements: BatchStatement[], limit = BATCH_PART_CHARS): BatchStatement[][] {
  const parts: BatchStatement[][] = [];
  let part: BatchStatement[] = [];
  let chars = 0;
  for (const statement of statements) {
    const size = statementChars(statement);
    if (part.length > 0 && chars + size > limit) {
      parts.push(part);
      part = [];
      chars = 0;
    }
    part.push(statement);
    chars += size;
  }
  parts.push(part);
  return parts;
}

/**
 * Sends a batch, in parts when it is large, one after the other: the host
 * runs them in one transaction that the last part commits, and rolls all of
 * it back when any part fails. A part that never reached the host (text it
 * could not read, say) leaves the batch open there, so it is rolled back
 * here rather than left to the host's idle limit.
 */
async function sendInParts(send: Send, statements: BatchStatement[], limit: number): Promise<void> {
  const parts = batchParts(statements, limit);
  let batch: number | undefined;
  try {
    for (const [i, part] of parts.entries()) {
      const more = i < parts.length - 1;
      const args = { statements: part, ...(batch === undefined ? {} : { batch }), ...(more ? { more } : {}) };
      const answer = await send('db_batch', args);
      if (more) batch = (answer as { batch: number }).batch;
    }
  } catch (err) {
    // After a part the host failed, the batch is gone already and this is refused.
    if (batch !== undefined) await send('db_batch_rollback', { batch }).catch(() => undefined);
    throw err;
  }
}

const senders = new WeakMap<Db, SendCommand>();
const batchSenders = new WeakMap<Db, SendBatch>();

/**
 * The query builder's database object over a statement sender. Batches go
 * to the same sender as db_batch, in parts of about `partChars` characters,
 * unless another way is given.
 */
export function databaseOver(send: SendCommand, sendBatch?: SendBatch, partChars = BATCH_PART_CHARS): Db {
  const over = drizzle(statementDriver(send), { schema });
  senders.set(over, send);
  batchSenders.set(over, sendBatch ?? ((statements) => sendInParts(send as unknown as Send, statements, partChars)));
  return over;
}

/**
 * Runs `write` on a database object that only collects its writes, then
 * sends them as one batch, which the host runs in one transaction: all of
 * them take effect or none does, also when the process dies halfway. A read
 * inside is refused, since it would not see the batch's own writes.
 */
export async function writeInOneBatch(over: Db, write: (batch: Db) => Promise<void>): Promise<void> {
  const sendBatch = batchSenders.get(over);
  if (!sendBatch) throw new Error('this database object was not made by databaseOver()');
  const statements: BatchStatement[] = [];
  const collecting = databaseOver(
    async (cmd, args) => {
      if (cmd !== 'db_execute') throw new Error('a batch only writes: a read inside it would not see its own writes');
      statements.push({ sql: args.sql, params: args.params });
      return null;
    },
    async () => {
      throw new Error('batches do not nest');
    },
  );
  await write(collecting);
  await sendBatch(statements);
}

/**
 * Statements written by hand (SQL and positional parameters) through the same
 * sender as the query builder's, for bulk work where building each statement
 * would cost more than running it.
 */
export function handStatements(over: Db): {
  query(sql: string, params: unknown[]): Promise<unknown[][]>;
  execute(sql: string, params: unknown[]): Promise<void>;
} {
  const send = senders.get(over);
  if (!send) throw new Error('this database object was not made by databaseOver()');
  return {
    query: async (sql, params) => (await send('db_query', { sql, params })) as unknown[][],
    execute: async (sql, params) => void (await send('db_execute', { sql, params })),
  };
}

async function open(): Promise<void> {
  const send = await transport();
  const opened = await send('db_init', { customDir: getCustomDataDir() });
  // The host opens the folder its last move recorded, which this page may
  // not have stored (it does so only once the move has answered).
  if (opened && typeof opened === 'object' && 'customDir' in opened) {
    const dir = (opened as { customDir: unknown }).customDir;
    if (dir === null || typeof dir === 'string') setCustomDataDir(dir);
  }
  db = databaseOver(send as SendCommand);
}

/**
 * Opens the database once per page life; every later call shares the first
 * outcome, failed or not. Only a reload tries again.
 */
export function initDb(): Promise<void> {
  opening ??= open();
  return opening;
}

/** Rows of a read statement as the host gives them: arrays of column values. */
export const queryRows = (sql: string, params: unknown[]): Promise<unknown[][]> => handStatements(getDb()).query(sql, params);

export function getDb(): Db {
  if (!db) throw new Error('db not initialized - call initDb() first');
  return db;
}
