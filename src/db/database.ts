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

const senders = new WeakMap<Db, SendCommand>();
const batchSenders = new WeakMap<Db, SendBatch>();

/**
 * The query builder's database object over a statement sender. Batches go
 * to the same sender as db_batch unless another way is given.
 */
export function databaseOver(send: SendCommand, sendBatch?: SendBatch): Db {
  const over = drizzle(statementDriver(send), { schema });
  senders.set(over, send);
  batchSenders.set(over, sendBatch ?? (async (statements) => void (await (send as unknown as Send)('db_batch', { statements }))));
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
