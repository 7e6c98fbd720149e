/**
 * The schema's migrations, in order. The desktop host applies its own copy of
 * the same statements; this copy serves the browser database and the tests.
 * Both must stay identical: they define the database file's format.
 */
export interface Migration {
  readonly name: string;
  readonly sql: string;
}

const SYNC = `\t\`updated_at\` text NOT NULL,
\t\`deleted_at\` text,
\t\`synced_at\` text,
\t\`dirty\` integer DEFAULT true NOT NULL,
\t\`user_id\` text`;

export const MIGRATIONS: readonly Migration[] = [
  {
    name: '0001_initial',
    sql: `CREATE TABLE \`blocks\` (
\t\`id\` text PRIMARY KEY NOT NULL,
\t\`start\` text NOT NULL,
\t\`end\` text NOT NULL,
\t\`type\` text NOT NULL,
\t\`task_id\` text,
\t\`habit_id\` text,
\t\`title\` text,
\t\`is_recurring\` integer NOT NULL,
\t\`recurrence_rule\` text,
\t\`xp_awarded_for\` text,
\t\`created_at\` text NOT NULL,
${SYNC}
);
--> statement-breakpoint
CREATE TABLE \`goals\` (
\t\`id\` text PRIMARY KEY NOT NULL,
\t\`title\` text NOT NULL,
\t\`description\` text,
\t\`primary_sphere_id\` text NOT NULL,
\t\`secondary_sphere_ids\` text NOT NULL,
\t\`difficulty\` text NOT NULL,
\t\`bonus_xp\` integer NOT NULL,
\t\`deadline\` text,
\t\`status\` text NOT NULL,
\t\`progress_mode\` text NOT NULL,
\t\`manual_progress\` integer,
\t\`completed_at\` text,
\t\`created_at\` text NOT NULL,
${SYNC}
);
--> statement-breakpoint
CREATE TABLE \`habits\` (
\t\`id\` text PRIMARY KEY NOT NULL,
\t\`title\` text NOT NULL,
\t\`sphere_id\` text NOT NULL,
\t\`goal_id\` text,
\t\`polarity\` text NOT NULL,
\t\`cadence\` text NOT NULL,
\t\`xp_per_check_in\` integer NOT NULL,
\t\`coin_penalty\` integer NOT NULL,
\t\`current_streak\` integer NOT NULL,
\t\`best_streak\` integer NOT NULL,
\t\`freezes_left\` integer NOT NULL,
\t\`check_ins\` text NOT NULL,
\t\`is_archived\` integer NOT NULL,
\t\`created_at\` text NOT NULL,
${SYNC}
);
--> statement-breakpoint
CREATE TABLE \`ledger\` (
\t\`id\` text PRIMARY KEY NOT NULL,
\t\`occurred_at\` text NOT NULL,
\t\`source_type\` text NOT NULL,
\t\`source_id\` text NOT NULL,
\t\`xp_delta\` integer NOT NULL,
\t\`coin_delta\` integer NOT NULL,
\t\`status\` text NOT NULL,
\t\`release_of\` text,
\t\`sphere_id\` text,
\t\`goal_id\` text,
\t\`note\` text,
${SYNC}
);
--> statement-breakpoint
CREATE TABLE \`plans\` (
\t\`id\` text PRIMARY KEY NOT NULL,
\t\`title\` text NOT NULL,
\t\`description\` text,
\t\`goal_id\` text NOT NULL,
\t\`deadline\` text,
\t\`bonus_xp\` integer NOT NULL,
\t\`status\` text NOT NULL,
\t\`created_at\` text NOT NULL,
${SYNC}
);
--> statement-breakpoint
CREATE TABLE \`profile\` (
\t\`id\` text PRIMARY KEY NOT NULL,
\t\`name\` text NOT NULL,
\t\`created_at\` text NOT NULL,
${SYNC}
);
--> statement-breakpoint
CREATE TABLE \`quests\` (
\t\`id\` text PRIMARY KEY NOT NULL,
\t\`scope\` text NOT NULL,
\t\`title\` text NOT NULL,
\t\`kind\` text NOT NULL,
\t\`target\` integer NOT NULL,
\t\`bonus_xp\` integer NOT NULL,
\t\`bonus_coins\` integer NOT NULL,
\t\`status\` text NOT NULL,
\t\`period_start\` text NOT NULL,
\t\`period_end\` text NOT NULL,
\t\`reward_claimed\` integer NOT NULL,
\t\`created_at\` text NOT NULL,
${SYNC}
);
--> statement-breakpoint
CREATE TABLE \`redemptions\` (
\t\`id\` text PRIMARY KEY NOT NULL,
\t\`reward_id\` text NOT NULL,
\t\`reward_title\` text NOT NULL,
\t\`category\` text NOT NULL,
\t\`coins_spent\` integer NOT NULL,
\t\`xp_earned\` integer NOT NULL,
\t\`occurred_at\` text NOT NULL,
${SYNC}
);
--> statement-breakpoint
CREATE TABLE \`rewards\` (
\t\`id\` text PRIMARY KEY NOT NULL,
\t\`title\` text NOT NULL,
\t\`category\` text NOT NULL,
\t\`cost\` integer NOT NULL,
\t\`icon\` text NOT NULL,
\t\`is_repeatable\` integer NOT NULL,
\t\`times_redeemed\` integer NOT NULL,
\t\`created_at\` text NOT NULL,
${SYNC}
);
--> statement-breakpoint
CREATE TABLE \`routines\` (
\t\`id\` text PRIMARY KEY NOT NULL,
\t\`title\` text NOT NULL,
\t\`blocks\` text NOT NULL,
\t\`created_at\` text NOT NULL,
${SYNC}
);
--> statement-breakpoint
CREATE TABLE \`settings\` (
\t\`id\` text PRIMARY KEY NOT NULL,
\t\`theme\` text NOT NULL,
\t\`penalties_enabled\` integer NOT NULL,
\t\`penalty_daily_cap\` integer NOT NULL,
\t\`hardcore_balance\` integer NOT NULL,
\t\`escrow\` text NOT NULL,
\t\`quality_prompt_enabled\` integer NOT NULL,
\t\`pause_mode\` integer NOT NULL,
\t\`day_start_hour\` integer NOT NULL,
\t\`daily_norm_weight\` integer NOT NULL,
\t\`quest_count\` text NOT NULL,
${SYNC}
);
--> statement-breakpoint
CREATE TABLE \`spheres\` (
\t\`id\` text PRIMARY KEY NOT NULL,
\t\`name\` text NOT NULL,
\t\`color_key\` text NOT NULL,
\t\`icon\` text NOT NULL,
\t\`description\` text,
\t\`is_archived\` integer NOT NULL,
\t\`sort_order\` integer NOT NULL,
\t\`created_at\` text NOT NULL,
${SYNC}
);
--> statement-breakpoint
CREATE TABLE \`stages\` (
\t\`id\` text PRIMARY KEY NOT NULL,
\t\`title\` text NOT NULL,
\t\`plan_id\` text NOT NULL,
\t\`sort_order\` integer NOT NULL,
\t\`deadline\` text,
\t\`bonus_xp\` integer NOT NULL,
\t\`status\` text NOT NULL,
\t\`gating\` text NOT NULL,
\t\`created_at\` text NOT NULL,
${SYNC}
);
--> statement-breakpoint
CREATE TABLE \`tasks\` (
\t\`id\` text PRIMARY KEY NOT NULL,
\t\`title\` text NOT NULL,
\t\`notes\` text,
\t\`kind\` text NOT NULL,
\t\`stage_id\` text,
\t\`goal_id\` text,
\t\`sphere_id\` text,
\t\`difficulty\` text NOT NULL,
\t\`xp\` integer NOT NULL,
\t\`deadline\` text,
\t\`scheduled_start\` text,
\t\`estimated_minutes\` integer,
\t\`priority\` text,
\t\`status\` text NOT NULL,
\t\`completed_at\` text,
\t\`actual_minutes\` integer,
\t\`quality\` text,
\t\`subtasks\` text NOT NULL,
\t\`recurrence_rule\` text,
\t\`last_occurrence_at\` text,
\t\`target_count\` integer,
\t\`window_start\` text,
\t\`window_end\` text,
\t\`streak_mode\` text,
\t\`current_count\` integer NOT NULL,
\t\`check_ins\` text NOT NULL,
\t\`created_at\` text NOT NULL,
${SYNC}
);`,
  },
  {
    name: '0002_descriptions',
    sql: `ALTER TABLE \`habits\` ADD \`description\` text;
ALTER TABLE \`stages\` ADD \`description\` text;`,
  },
  {
    name: '0003_sync_state',
    sql: `CREATE TABLE IF NOT EXISTS \`sync_state\` (
\t\`key\` text PRIMARY KEY NOT NULL,
\t\`value\` text NOT NULL
);`,
  },
  {
    name: '0004_agent',
    sql: `CREATE TABLE IF NOT EXISTS \`agent_state\` (
\t\`key\` text PRIMARY KEY NOT NULL,
\t\`value\` text NOT NULL
);
CREATE TABLE IF NOT EXISTS \`agent_conversations\` (
\t\`id\` text PRIMARY KEY NOT NULL,
\t\`title\` text NOT NULL,
\t\`created_at\` text NOT NULL,
\t\`updated_at\` text NOT NULL
);
CREATE TABLE IF NOT EXISTS \`agent_messages\` (
\t\`id\` text PRIMARY KEY NOT NULL,
\t\`conversation_id\` text NOT NULL,
\t\`role\` text NOT NULL,
\t\`content\` text,
\t\`tool_calls\` text,
\t\`tool_call_id\` text,
\t\`created_at\` text NOT NULL
);
CREATE INDEX IF NOT EXISTS \`agent_messages_conversation_idx\` ON \`agent_messages\` (\`conversation_id\`, \`created_at\`);`,
  },
  {
    name: '0005_subtasks',
    sql: `-- Subtasks become tasks of their own that point at their parent.
ALTER TABLE \`tasks\` ADD \`parent_task_id\` text;`,
  },
  {
    name: '0006_google_calendar',
    sql: `CREATE TABLE IF NOT EXISTS \`google_calendar_state\` (
\t\`key\` text PRIMARY KEY NOT NULL,
\t\`value\` text NOT NULL
);`,
  },
  {
    name: '0007_block_google_columns',
    sql: `-- A block remembers the Google event it mirrors and that event's last change.
ALTER TABLE \`blocks\` ADD \`google_event_id\` text;
ALTER TABLE \`blocks\` ADD \`google_updated_at\` text;`,
  },
  {
    name: '0008_calendars',
    sql: `-- Calendars group blocks; a block without one is not synced to Google.
CREATE TABLE IF NOT EXISTS \`calendars\` (
\t\`id\` text PRIMARY KEY NOT NULL,
\t\`name\` text NOT NULL,
\t\`color_key\` text NOT NULL,
\t\`google_calendar_id\` text NOT NULL,
\t\`created_at\` text NOT NULL,
${SYNC}
);
ALTER TABLE \`blocks\` ADD \`calendar_id\` text;`,
  },
  {
    name: '0009_pause_ranges',
    sql: `-- The periods in which pause mode was on.
ALTER TABLE \`settings\` ADD \`pause_ranges\` text DEFAULT '[]' NOT NULL;`,
  },
  {
    name: '0010_block_series',
    sql: `-- Repeating blocks: time zone, all-day flag and the series an exception belongs to.
ALTER TABLE \`blocks\` ADD \`time_zone\` text;
ALTER TABLE \`blocks\` ADD \`all_day\` integer;
ALTER TABLE \`blocks\` ADD \`series_id\` text;
ALTER TABLE \`blocks\` ADD \`original_start\` text;`,
  },
  {
    name: '0011_block_google_import',
    sql: `-- Marks blocks that came from Google Calendar.
ALTER TABLE \`blocks\` ADD \`imported_from_google\` integer;`,
  },
  {
    name: '0012_google_links',
    sql: `-- The account's Google connection, synced end to end encrypted.
CREATE TABLE IF NOT EXISTS \`google_links\` (
\t\`id\` text PRIMARY KEY NOT NULL,
\t\`google_email\` text NOT NULL,
\t\`client\` text NOT NULL,
\t\`refresh_token\` text NOT NULL,
\t\`created_at\` text NOT NULL,
${SYNC}
);`,
  },
];

/** A synchronous SQLite connection, as both the browser engine and the tests offer one. */
export interface MigrationConnection {
  /** Runs one or more statements without parameters. */
  exec(sql: string): void;
  /** Runs one statement and answers the first column of its first row. */
  scalar(sql: string): unknown;
  /** Runs one statement with positional parameters. */
  run(sql: string, params: readonly unknown[]): void;
}

/**
 * Applies every migration not yet recorded, each in its own transaction
 * together with its bookkeeping row. Stops at the first failure, leaving the
 * failed step rolled back and the earlier ones applied.
 */
export function applyMigrations(conn: MigrationConnection, now: () => number = Date.now): void {
  conn.exec('CREATE TABLE IF NOT EXISTS __velmarind_migrations (name TEXT PRIMARY KEY, applied_at TEXT NOT NULL);');
  for (const m of MIGRATIONS) {
    const count = Number(conn.scalar(`SELECT count(*) FROM __velmarind_migrations WHERE name = '${m.name}'`));
    if (count >= 1) continue;
    conn.exec('BEGIN DEFERRED');
    try {
      conn.exec(m.sql);
      conn.run(`INSERT INTO __velmarind_migrations (name, applied_at) VALUES ('${m.name}', ?)`, [
        String(Math.max(0, now())),
      ]);
      conn.exec('COMMIT');
    } catch (err) {
      conn.exec('ROLLBACK');
      throw err;
    }
  }
}
