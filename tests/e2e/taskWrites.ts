/** What the task screens' scenarios read back: the rows the page writes to its database worker. */
import type { Page } from 'playwright-core';

interface Sent {
  sql: string;
  params: unknown[];
}

/** Records every statement, with its parameters, that the page sends to its database worker. */
export async function recordStatements(page: Page): Promise<void> {
  await page.addInitScript(() => {
    const sent: { sql: string; params: unknown[] }[] = [];
    (window as unknown as { sentStatements: typeof sent }).sentStatements = sent;
    const post = Worker.prototype.postMessage;
    Worker.prototype.postMessage = function (this: Worker, message: unknown, ...rest: unknown[]) {
      const args = (message as { args?: { sql?: unknown; params?: unknown } } | null)?.args;
      if (typeof args?.sql === 'string') sent.push({ sql: args.sql, params: Array.isArray(args.params) ? args.params : [] });
      return (post as (...a: unknown[]) => void).call(this, message, ...rest);
    } as typeof post;
  });
}

const sentSoFar = (page: Page) => page.evaluate(() => (window as unknown as { sentStatements: Sent[] }).sentStatements);

/** The rows inserted into a table, as column → value (column names as the database spells them). */
export async function insertedRows(page: Page, table: string): Promise<Record<string, unknown>[]> {
  const re = new RegExp(`^\\s*insert into "?${table}"?\\s*\\(([^)]*)\\)\\s*values\\s*\\((.*)\\)`, 'i');
  const rows: Record<string, unknown>[] = [];
  for (const s of await sentSoFar(page)) {
    const m = re.exec(s.sql);
    if (!m) continue;
    const columns = m[1]!.split(',').map((c) => c.trim().replace(/"/g, ''));
    const slots = m[2]!.split(',').map((v) => v.trim());
    let p = 0;
    const row: Record<string, unknown> = {};
    columns.forEach((c, i) => {
      row[c] = slots[i] === '?' ? s.params[p++] : slots[i];
    });
    rows.push(row);
  }
  return rows;
}

/** Statements that changed or removed rows of a table. */
export async function changesTo(page: Page, table: string): Promise<Sent[]> {
  const re = new RegExp(`^\\s*(update|delete from)\\s+"?${table}"?\\b`, 'i');
  return (await sentSoFar(page)).filter((s) => re.test(s.sql));
}
