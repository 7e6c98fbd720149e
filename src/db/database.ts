import { drizzle, type SqliteRemoteDatabase } from 'drizzle-orm/sqlite-proxy';
import { invoke } from '../platform/bridge';
import { detectKestrin } from '../platform/isKestrin';
import { getCustomDataDir } from '../platform/prefs';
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

const senders = new WeakMap<Db, SendCommand>();

/** The query builder's database object over a statement sender. */
export function databaseOver(send: SendCommand): Db {
  const over = drizzle(statementDriver(send), { schema });
  senders.set(over, send);
  return over;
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
  await send('db_init', { customDir: getCustomDataDir() });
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
