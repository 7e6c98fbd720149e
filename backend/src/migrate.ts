import { readdirSync, readFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import type { Storage } from './storage.js';

const SQL_DIR = fileURLToPath(new URL('../sql/', import.meta.url));

/**
 * The stand-in's own scripts (roles, auth schema, outbox) first, then the
 * app's scripts, each once, in file-name order.
 */
export function migrationScripts(): { name: string; text: string }[] {
  return ['standin', 'app'].flatMap((folder) =>
    readdirSync(SQL_DIR + folder)
      .filter((file) => file.endsWith('.sql'))
      .sort()
      .map((file) => ({ name: `${folder}/${file}`, text: readFileSync(`${SQL_DIR}${folder}/${file}`, 'utf8') })),
  );
}

export async function migrate(storage: Storage): Promise<void> {
  await storage.transaction(async (sql) => {
    // Two servers starting on one database take turns.
    await sql.query('select pg_advisory_xact_lock(7305201)');
    await sql.exec(
      'create schema if not exists standin; create table if not exists standin.migrations (name text primary key, applied_at timestamptz not null default now())',
    );
    const done = new Set((await sql.query('select name from standin.migrations')).map((r) => String(r.name)));
    for (const script of migrationScripts()) {
      if (done.has(script.name)) continue;
      await sql.exec(script.text);
      await sql.query('insert into standin.migrations (name) values ($1)', [script.name]);
    }
  });
}
