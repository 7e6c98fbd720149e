import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import Database from 'better-sqlite3';
import { describe, expect, it } from 'vitest';
import { MIGRATIONS, applyMigrations } from './migrations';

function connect(db: Database.Database, log: string[] = []) {
  return {
    exec: (sql: string) => {
      log.push(sql);
      db.exec(sql);
    },
    scalar: (sql: string) => {
      log.push(sql);
      return db.prepare(sql).pluck().get();
    },
    run: (sql: string, params: readonly unknown[]) => {
      log.push(sql);
      db.prepare(sql).run(...params);
    },
  };
}

const names = (db: Database.Database, type: string) =>
  db.prepare(`SELECT name FROM sqlite_master WHERE type = ? AND name NOT LIKE 'sqlite_%' ORDER BY name`).pluck().all(type);
const recorded = (db: Database.Database) =>
  db.prepare('SELECT name, applied_at FROM __velmarind_migrations ORDER BY rowid').all() as { name: string; applied_at: string }[];
const columns = (db: Database.Database, table: string) =>
  (db.prepare(`PRAGMA table_info(${table})`).all() as { name: string }[]).map((c) => c.name);

describe('applyMigrations', () => {
  it('builds all 21 tables and the index on an empty database and records twelve steps', () => {
    const db = new Database(':memory:');
    let clock = 1000;
    applyMigrations(connect(db), () => clock++);
    expect(names(db, 'table')).toHaveLength(22); // 21 tables and the bookkeeping table
    expect(names(db, 'index')).toEqual(['agent_messages_conversation_idx']);
    const rows = recorded(db);
    expect(rows.map((r) => r.name)).toEqual(MIGRATIONS.map((m) => m.name));
    expect(rows.map((r) => r.applied_at)).toEqual(rows.map((_, i) => String(1000 + i)));
    // Columns added later stand after the sync columns, in the order they were added.
    expect(columns(db, 'blocks').slice(-13)).toEqual([
      'updated_at', 'deleted_at', 'synced_at', 'dirty', 'user_id',
      'google_event_id', 'google_updated_at', 'calendar_id', 'time_zone', 'all_day', 'series_id', 'original_start', 'imported_from_google',
    ]);
  });

  it('runs nothing but the counts on an up-to-date database', () => {
    const db = new Database(':memory:');
    applyMigrations(connect(db));
    const log: string[] = [];
    applyMigrations(connect(db, log));
    expect(log).toHaveLength(13);
    expect(log.slice(1).every((s) => s.startsWith('SELECT count(*)'))).toBe(true);
  });

  it('resumes a partly migrated database and fills pause_ranges of existing rows', () => {
    const db = new Database(':memory:');
    applyMigrations(connect(db));
    // Roll the file back to the state after 0008.
    db.exec(`ALTER TABLE settings DROP COLUMN pause_ranges; DROP TABLE google_links;
      ALTER TABLE blocks DROP COLUMN imported_from_google;
      ALTER TABLE blocks DROP COLUMN time_zone; ALTER TABLE blocks DROP COLUMN all_day;
      ALTER TABLE blocks DROP COLUMN series_id; ALTER TABLE blocks DROP COLUMN original_start;
      DELETE FROM __velmarind_migrations WHERE name >= '0009';`);
    db.exec(`INSERT INTO settings (id, theme, penalties_enabled, penalty_daily_cap, hardcore_balance, escrow,
      quality_prompt_enabled, pause_mode, day_start_hour, daily_norm_weight, quest_count, updated_at)
      VALUES ('singleton', 'system', 0, 100, 0, '{}', 1, 0, 4, 15, '{}', 'x')`);
    applyMigrations(connect(db));
    expect(db.prepare('SELECT pause_ranges FROM settings').pluck().get()).toBe('[]');
    expect(recorded(db)).toHaveLength(12);
  });

  it('stops at a failing step, keeps earlier ones and records nothing for the failed one', () => {
    const db = new Database(':memory:');
    applyMigrations(connect(db));
    db.exec(`DELETE FROM __velmarind_migrations WHERE name >= '0002'`);
    expect(() => applyMigrations(connect(db))).toThrow(/duplicate column name: description/);
    expect(recorded(db).map((r) => r.name)).toEqual(['0001_initial']);
  });

  it('ignores steps recorded by a newer program', () => {
    const db = new Database(':memory:');
    applyMigrations(connect(db));
    db.exec(`INSERT INTO __velmarind_migrations VALUES ('0099_future', '1')`);
    expect(() => applyMigrations(connect(db))).not.toThrow();
  });
});

/**
 * The host's copy of the migrations, read from its source: each named raw
 * string with the shared sync-column block spliced in, in the host's order.
 */
function hostMigrations(): { name: string; sql: string }[] {
  const source = readFileSync(join(import.meta.dirname, '../../desktop/src/db/migrations.cpp'), 'utf8');
  const macro = /#define SYNC_COLUMNS\s*\\\n([\s\S]*?)\n\n/.exec(source)![1]!;
  const syncColumns = [...macro.matchAll(/"((?:[^"\\]|\\.)*)"/g)].map((m) => JSON.parse(`"${m[1]}"`) as string).join('');
  const constants = new Map<string, string>();
  for (const m of source.matchAll(/constexpr const char\* (k\w+) =\s*([\s\S]*?\)");/g)) {
    const parts = [...m[2]!.matchAll(/R"\(([\s\S]*?)\)"|SYNC_COLUMNS/g)];
    constants.set(m[1]!, parts.map((p) => (p[0] === 'SYNC_COLUMNS' ? syncColumns : p[1])).join(''));
  }
  return [...source.matchAll(/\{"(\d{4}_\w+)", (k\w+)\}/g)].map((m) => ({ name: m[1]!, sql: constants.get(m[2]!)! }));
}

/** Every table's and index's shape, as SQLite itself reports it. */
function shape(db: Database.Database) {
  const objects = db
    .prepare(`SELECT type, name, tbl_name FROM sqlite_master WHERE name NOT LIKE 'sqlite_%' ORDER BY type, name`)
    .all() as { type: string; name: string; tbl_name: string }[];
  return objects.map((o) => ({
    ...o,
    detail: o.type === 'table' ? db.prepare(`PRAGMA table_info("${o.name}")`).all() : db.prepare(`PRAGMA index_xinfo("${o.name}")`).all(),
  }));
}

describe('the host and the interface', () => {
  it('build the same database from their copies of the migrations', () => {
    const host = hostMigrations();
    expect(host.map((m) => m.name)).toEqual(MIGRATIONS.map((m) => m.name));
    const fromHost = new Database(':memory:');
    for (const m of host) fromHost.exec(m.sql);
    const fromInterface = new Database(':memory:');
    for (const m of MIGRATIONS) fromInterface.exec(m.sql);
    expect(shape(fromInterface)).toEqual(shape(fromHost));
  });
});
