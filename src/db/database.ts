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
let sendStatement: SendCommand | null = null;

/** The desktop host's bridge, or the browser's own database when there is no host. */
async function transport(): Promise<Send> {
  if (detectKestrin()) return invoke;
  const { browserDatabase } = await import('./browser/browserDatabase');
  return browserDatabase();
}

async function open(): Promise<void> {
  const send = await transport();
  await send('db_init', { customDir: getCustomDataDir() });
  sendStatement = send as SendCommand;
  db = drizzle(statementDriver(sendStatement), { schema });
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
export async function queryRows(sql: string, params: unknown[]): Promise<unknown[][]> {
  if (!sendStatement) throw new Error('db not initialized - call initDb() first');
  return (await sendStatement('db_query', { sql, params })) as unknown[][];
}

export function getDb(): Db {
  if (!db) throw new Error('db not initialized - call initDb() first');
  return db;
}
