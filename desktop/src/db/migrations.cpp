/*
 * Holds the schema as SQL scripts in a fixed order and brings a database up to date by running
 * those it has not recorded yet. For each entry, apply_migrations looks up the name, skips it if
 * found, and otherwise runs the script and the bookkeeping insert in one transaction. The recorded
 * name is the only memory of what has run: the SQL text is not compared, so editing a script
 * changes nothing in a database that already has its name.
 */
#include "db/migrations.hpp"

#include <array>
#include <chrono>

namespace velmarind::db {
namespace {

// The five columns every synced table carries, always together and in order.
#define SYNC_COLUMNS                      \
  "  \"updated_at\" text NOT NULL,\n"      \
  "  \"deleted_at\" text,\n"               \
  "  \"synced_at\" text,\n"                \
  "  \"dirty\" integer NOT NULL DEFAULT true,\n" \
  "  \"user_id\" text"

// Adjacent string literals join at compile time, so SYNC_COLUMNS lands inside each CREATE TABLE. A
// table's own columns must therefore end with a comma, and the macro, which has no trailing comma,
// must come last. The `-- statement` lines are plain SQL comments. References such as "goal_id"
// are ordinary text without a foreign key, so SQLite neither checks them nor cascades deletes.
constexpr const char* kInitial =
    R"(CREATE TABLE "blocks" (
  "id" text PRIMARY KEY NOT NULL,
  "start" text NOT NULL,
  "end" text NOT NULL,
  "type" text NOT NULL,
  "task_id" text,
  "habit_id" text,
  "title" text,
  "is_recurring" integer NOT NULL,
  "recurrence_rule" text,
  "xp_awarded_for" text,
  "created_at" text NOT NULL,
)" SYNC_COLUMNS R"(
);
-- statement
CREATE TABLE "goals" (
  "id" text PRIMARY KEY NOT NULL,
  "title" text NOT NULL,
  "description" text,
  "primary_sphere_id" text NOT NULL,
  "secondary_sphere_ids" text NOT NULL,
  "difficulty" text NOT NULL,
  "bonus_xp" integer NOT NULL,
  "deadline" text,
  "status" text NOT NULL,
  "progress_mode" text NOT NULL,
  "manual_progress" integer,
  "completed_at" text,
  "created_at" text NOT NULL,
)" SYNC_COLUMNS R"(
);
-- statement
CREATE TABLE "habits" (
  "id" text PRIMARY KEY NOT NULL,
  "title" text NOT NULL,
  "sphere_id" text NOT NULL,
  "goal_id" text,
  "polarity" text NOT NULL,
  "cadence" text NOT NULL,
  "xp_per_check_in" integer NOT NULL,
  "coin_penalty" integer NOT NULL,
  "current_streak" integer NOT NULL,
  "best_streak" integer NOT NULL,
  "freezes_left" integer NOT NULL,
  "check_ins" text NOT NULL,
  "is_archived" integer NOT NULL,
  "created_at" text NOT NULL,
)" SYNC_COLUMNS R"(
);
-- statement
CREATE TABLE "ledger" (
  "id" text PRIMARY KEY NOT NULL,
  "occurred_at" text NOT NULL,
  "source_type" text NOT NULL,
  "source_id" text NOT NULL,
  "xp_delta" integer NOT NULL,
  "coin_delta" integer NOT NULL,
  "status" text NOT NULL,
  "release_of" text,
  "sphere_id" text,
  "goal_id" text,
  "note" text,
)" SYNC_COLUMNS R"(
);
-- statement
CREATE TABLE "plans" (
  "id" text PRIMARY KEY NOT NULL,
  "title" text NOT NULL,
  "description" text,
  "goal_id" text NOT NULL,
  "deadline" text,
  "bonus_xp" integer NOT NULL,
  "status" text NOT NULL,
  "created_at" text NOT NULL,
)" SYNC_COLUMNS R"(
);
-- statement
CREATE TABLE "profile" (
  "id" text PRIMARY KEY NOT NULL,
  "name" text NOT NULL,
  "created_at" text NOT NULL,
)" SYNC_COLUMNS R"(
);
-- statement
CREATE TABLE "quests" (
  "id" text PRIMARY KEY NOT NULL,
  "scope" text NOT NULL,
  "title" text NOT NULL,
  "kind" text NOT NULL,
  "target" integer NOT NULL,
  "bonus_xp" integer NOT NULL,
  "bonus_coins" integer NOT NULL,
  "status" text NOT NULL,
  "period_start" text NOT NULL,
  "period_end" text NOT NULL,
  "reward_claimed" integer NOT NULL,
  "created_at" text NOT NULL,
)" SYNC_COLUMNS R"(
);
-- statement
CREATE TABLE "redemptions" (
  "id" text PRIMARY KEY NOT NULL,
  "reward_id" text NOT NULL,
  "reward_title" text NOT NULL,
  "category" text NOT NULL,
  "coins_spent" integer NOT NULL,
  "xp_earned" integer NOT NULL,
  "occurred_at" text NOT NULL,
)" SYNC_COLUMNS R"(
);
-- statement
CREATE TABLE "rewards" (
  "id" text PRIMARY KEY NOT NULL,
  "title" text NOT NULL,
  "category" text NOT NULL,
  "cost" integer NOT NULL,
  "icon" text NOT NULL,
  "is_repeatable" integer NOT NULL,
  "times_redeemed" integer NOT NULL,
  "created_at" text NOT NULL,
)" SYNC_COLUMNS R"(
);
-- statement
CREATE TABLE "routines" (
  "id" text PRIMARY KEY NOT NULL,
  "title" text NOT NULL,
  "blocks" text NOT NULL,
  "created_at" text NOT NULL,
)" SYNC_COLUMNS R"(
);
-- statement
CREATE TABLE "settings" (
  "id" text PRIMARY KEY NOT NULL,
  "theme" text NOT NULL,
  "penalties_enabled" integer NOT NULL,
  "penalty_daily_cap" integer NOT NULL,
  "hardcore_balance" integer NOT NULL,
  "escrow" text NOT NULL,
  "quality_prompt_enabled" integer NOT NULL,
  "pause_mode" integer NOT NULL,
  "day_start_hour" integer NOT NULL,
  "daily_norm_weight" integer NOT NULL,
  "quest_count" text NOT NULL,
)" SYNC_COLUMNS R"(
);
-- statement
CREATE TABLE "spheres" (
  "id" text PRIMARY KEY NOT NULL,
  "name" text NOT NULL,
  "color_key" text NOT NULL,
  "icon" text NOT NULL,
  "description" text,
  "is_archived" integer NOT NULL,
  "sort_order" integer NOT NULL,
  "created_at" text NOT NULL,
)" SYNC_COLUMNS R"(
);
-- statement
CREATE TABLE "stages" (
  "id" text PRIMARY KEY NOT NULL,
  "title" text NOT NULL,
  "plan_id" text NOT NULL,
  "sort_order" integer NOT NULL,
  "deadline" text,
  "bonus_xp" integer NOT NULL,
  "status" text NOT NULL,
  "gating" text NOT NULL,
  "created_at" text NOT NULL,
)" SYNC_COLUMNS R"(
);
-- statement
CREATE TABLE "tasks" (
  "id" text PRIMARY KEY NOT NULL,
  "title" text NOT NULL,
  "notes" text,
  "kind" text NOT NULL,
  "stage_id" text,
  "goal_id" text,
  "sphere_id" text,
  "difficulty" text NOT NULL,
  "xp" integer NOT NULL,
  "deadline" text,
  "scheduled_start" text,
  "estimated_minutes" integer,
  "priority" text,
  "status" text NOT NULL,
  "completed_at" text,
  "actual_minutes" integer,
  "quality" text,
  "subtasks" text NOT NULL,
  "recurrence_rule" text,
  "last_occurrence_at" text,
  "target_count" integer,
  "window_start" text,
  "window_end" text,
  "streak_mode" text,
  "current_count" integer NOT NULL,
  "check_ins" text NOT NULL,
  "created_at" text NOT NULL,
)" SYNC_COLUMNS R"(
);
)";

// SQLite has no IF NOT EXISTS for adding a column, so a second run would fail with a duplicate
// column. Only the recorded name keeps this script from running again.
constexpr const char* kDescriptions = R"(ALTER TABLE "habits" ADD "description" text;
ALTER TABLE "stages" ADD "description" text;
)";

// One row per key: the primary key makes a plain second insert of the same key fail, so a writer
// has to replace or update.
constexpr const char* kSyncState = R"(CREATE TABLE IF NOT EXISTS "sync_state" (
  "key" text PRIMARY KEY NOT NULL,
  "value" text NOT NULL
);
)";

// The index covers the conversation first and the time second, so one conversation's messages can
// be read in time order without a separate sort. These tables leave out the sync columns;
// "updated_at" of a conversation is its own column.
constexpr const char* kAgent = R"(CREATE TABLE IF NOT EXISTS "agent_state" (
  "key" text PRIMARY KEY NOT NULL,
  "value" text NOT NULL
);
CREATE TABLE IF NOT EXISTS "agent_conversations" (
  "id" text PRIMARY KEY NOT NULL,
  "title" text NOT NULL,
  "created_at" text NOT NULL,
  "updated_at" text NOT NULL
);
CREATE TABLE IF NOT EXISTS "agent_messages" (
  "id" text PRIMARY KEY NOT NULL,
  "conversation_id" text NOT NULL,
  "role" text NOT NULL,
  "content" text,
  "tool_calls" text,
  "tool_call_id" text,
  "created_at" text NOT NULL
);
CREATE INDEX IF NOT EXISTS "agent_messages_conversation_idx"
  ON "agent_messages" ("conversation_id", "created_at");
)";

// This only adds the column: existing tasks get NULL, and the text in their "subtasks" column
// stays where it is.
constexpr const char* kSubtasks = R"(-- Subtasks become tasks of their own that point at their parent task.
ALTER TABLE "tasks" ADD "parent_task_id" text;
)";

constexpr const char* kGoogleCalendar = R"(CREATE TABLE IF NOT EXISTS "google_calendar_state" (
  "key" text PRIMARY KEY NOT NULL,
  "value" text NOT NULL
);
)";

// Both columns arrive together or not at all, because the script runs inside one transaction.
constexpr const char* kBlockGoogleColumns = R"(-- A block remembers the Google event it mirrors and that event's update time.
ALTER TABLE "blocks" ADD "google_event_id" text;
ALTER TABLE "blocks" ADD "google_updated_at" text;
)";

// Blocks that exist already get a NULL "calendar_id", which means not synced. The link is not
// enforced, so deleting a calendar row leaves its id in the blocks.
constexpr const char* kCalendars = R"(-- Local calendars, each mirroring one Google calendar; a block names its
-- calendar, or none when it is not synced to Google.
CREATE TABLE IF NOT EXISTS "calendars" (
  "id" text PRIMARY KEY NOT NULL,
  "name" text NOT NULL,
  "color_key" text NOT NULL,
  "google_calendar_id" text NOT NULL,
  "created_at" text NOT NULL,
)" SYNC_COLUMNS R"(
);
ALTER TABLE "blocks" ADD "calendar_id" text;
)";

// SQLite accepts a new NOT NULL column only with a non-null default. Existing settings rows then
// read as '[]', an empty list.
constexpr const char* kPauseRanges = R"(-- The periods during which pause mode was on, as a JSON list of {from, to}.
ALTER TABLE "settings" ADD "pause_ranges" text NOT NULL DEFAULT '[]';
)";

// Older blocks hold NULL in all four columns, so a reader of "all_day" meets NULL as well as a
// number.
constexpr const char* kBlockSeries = R"(-- Repeating blocks: time zone, all-day flag, and the series and occurrence
-- an exception block belongs to.
ALTER TABLE "blocks" ADD "time_zone" text;
ALTER TABLE "blocks" ADD "all_day" integer;
ALTER TABLE "blocks" ADD "series_id" text;
ALTER TABLE "blocks" ADD "original_start" text;
)";

// Blocks from before this step hold NULL here, not 0.
constexpr const char* kBlockGoogleImport = R"(-- Marks blocks that came in from Google Calendar.
ALTER TABLE "blocks" ADD "imported_from_google" integer;
)";

// This is the last user of SYNC_COLUMNS before the #undef; a later script that needs the macro has
// to stand above that line.
constexpr const char* kGoogleLinks = R"(-- The Google connection, synced end to end encrypted between devices.
CREATE TABLE IF NOT EXISTS "google_links" (
  "id" text PRIMARY KEY NOT NULL,
  "google_email" text NOT NULL,
  "client" text NOT NULL,
  "refresh_token" text NOT NULL,
  "created_at" text NOT NULL,
)" SYNC_COLUMNS R"(
);
)";

#undef SYNC_COLUMNS

// Order matters: 0007, 0008, 0010 and 0011 alter "blocks", which 0001 creates. Add new entries at
// the end and keep old names, since a renamed entry counts as new and would run again. Raise the
// array size with each addition: too small does not compile, while too large compiles and leaves
// entries with null names.
constexpr std::array<Migration, 12> kMigrations{{
    {"0001_initial", kInitial},
    {"0002_descriptions", kDescriptions},
    {"0003_sync_state", kSyncState},
    {"0004_agent", kAgent},
    {"0005_subtasks", kSubtasks},
    {"0006_google_calendar", kGoogleCalendar},
    {"0007_block_google_columns", kBlockGoogleColumns},
    {"0008_calendars", kCalendars},
    {"0009_pause_ranges", kPauseRanges},
    {"0010_block_series", kBlockSeries},
    {"0011_block_google_import", kBlockGoogleImport},
    {"0012_google_links", kGoogleLinks},
}};

Result<bool> is_recorded(sqlite::Connection& conn, const char* name) {
  auto stmt = sqlite::Statement::prepare(conn, "SELECT count(*) FROM __velmarind_migrations WHERE name = ?1");
  if (!stmt) return fail(stmt.error());
  if (auto b = stmt.value().bind(1, std::string(name)); !b) return fail(b.error());
  auto step = stmt.value().step();
  // count(*) without grouping yields exactly one row, so success is enough and the step's kind
  // needs no look. The name is the primary key, which makes the count 0 or 1.
  if (!step) return fail(step.error());
  return stmt.value().column(0).get<std::int64_t>() > 0;
}

// Relies on the transaction apply_one has opened. A name already present breaks the primary key,
// and that failure undoes the script as well.
Result<void> record(sqlite::Connection& conn, const char* name) {
  auto stmt = sqlite::Statement::prepare(conn, "INSERT INTO __velmarind_migrations (name, applied_at) VALUES (?1, ?2)");
  if (!stmt) return fail(stmt.error());
  if (auto b = stmt.value().bind(1, std::string(name)); !b) return fail(b.error());
  if (auto b = stmt.value().bind(2, bookkeeping_timestamp()); !b) return fail(b.error());
  auto step = stmt.value().step();
  if (!step) return fail(step.error());
  return {};
}

Result<void> apply_one(sqlite::Connection& conn, const Migration& m) {
  if (auto begin = conn.exec("BEGIN DEFERRED"); !begin) return begin;
  // SQLite's schema changes are transactional, so a script that fails at its second statement
  // loses the first one too. For the same reason a script must not contain its own BEGIN or
  // COMMIT.
  Result<void> outcome = conn.exec(m.sql);
  if (outcome) outcome = record(conn, m.name);
  if (outcome) outcome = conn.exec("COMMIT");
  // This also covers a failed COMMIT, which can leave the transaction open and would make the next
  // BEGIN fail. Its own result is dropped so that the first error is the one answered.
  if (!outcome) (void)conn.exec("ROLLBACK");
  return outcome;
}

}  // namespace

// The span points at a static array and stays valid for the whole run.
std::span<const Migration> migrations() { return kMigrations; }

std::string bookkeeping_timestamp() {
  const auto since = std::chrono::system_clock::now().time_since_epoch();
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(since).count();
  // 1.5 seconds after the epoch gives "1500". A clock set before 1970 gives "0" instead of a
  // negative number.
  return ms < 0 ? "0" : std::to_string(ms);
}

Result<void> apply_migrations(sqlite::Connection& conn, std::span<const Migration> list) {
  // Made outside the migrations' transactions, because the first lookup already needs the table.
  // IF NOT EXISTS lets this run at every opening.
  if (auto made = conn.exec(
          "CREATE TABLE IF NOT EXISTS __velmarind_migrations (name TEXT PRIMARY KEY, applied_at TEXT NOT NULL);");
      !made) {
    return made;
  }
  // With 0001 to 0004 recorded and 0005 failing, the first four are skipped, 0005 is rolled back
  // and the later ones are not tried; the next run starts again at 0005. A new database passes
  // here twice, once while being built and once when opened, and the second pass finds every name
  // recorded.
  for (const Migration& m : list) {
    auto recorded = is_recorded(conn, m.name);
    if (!recorded) return fail(recorded.error());
    if (recorded.value()) continue;
    if (auto applied = apply_one(conn, m); !applied) return applied;
  }
  return {};
}

}  // namespace velmarind::db
