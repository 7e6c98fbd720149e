import type { AsyncRemoteCallback } from 'drizzle-orm/sqlite-proxy';

/** The two statement commands of the host (or of the browser database). */
export type StatementCommand = 'db_query' | 'db_execute';
export type SendCommand = (cmd: StatementCommand, args: { sql: string; params: unknown[] }) => Promise<unknown>;

/**
 * The query builder's statement driver: plain writes go to db_execute, every
 * other statement to db_query, whose rows are arrays of column values.
 */
export function statementDriver(send: SendCommand): AsyncRemoteCallback {
  return async (sql, params, method) => {
    if (method === 'run') {
      await send('db_execute', { sql, params });
      return { rows: [] };
    }
    const rows = (await send('db_query', { sql, params })) as unknown[][];
    if (method === 'get') {
      // No row reads as "nothing found" rather than a row of empty columns.
      return { rows: rows[0] as unknown as unknown[][] };
    }
    return { rows };
  };
}
