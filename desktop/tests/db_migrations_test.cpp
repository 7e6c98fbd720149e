/*
 * Checks that opening a database brings its schema up to date, and that a failed upgrade leaves
 * the stored data alone. Tests run open_and_migrate on a keyed file in a temporary folder, then
 * read the schema and the bookkeeping table back with plain SQL. open_keyed opens the same file
 * with the same key but runs no migrations, which lets a test prepare a partial or foreign
 * database, or look at one after a refused opening. Connections used for preparation sit in inner
 * scopes, so they are closed before the file is opened again.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <map>
#include <vector>

#include "db/key_file.hpp"
#include "db/migrations.hpp"
#include "db/open.hpp"
#include "db_test_support.hpp"

namespace velmarind::db {
namespace {

using nlohmann::json;
using testing::TempDataHome;

// 64 hex digits make the 32 bytes of a raw key. open_keyed and open_and_migrate must be given the
// same one, or neither could read what the other wrote.
const std::string kKey(64, '7');

// One line per column: name, declared type (lower case), "nn" when NOT NULL, "pk" for the
// key, and "=default" when there is one.
std::string describe(sqlite::Connection& conn, const std::string& table) {
  auto stmt = sqlite::Statement::prepare(conn, "SELECT name, lower(type), \"notnull\", dflt_value, pk FROM pragma_table_info(?1)");
  EXPECT_TRUE(stmt.ok());
  EXPECT_TRUE(stmt.value().bind(1, table).ok());
  std::string out;
  while (stmt.value().step().value() == sqlite::Step::Row) {
    auto& s = stmt.value();
    out += s.column(0).get<std::string>() + " " + s.column(1).get<std::string>();
    // Columns are compared with numbers here: notnull is 0 or 1.
    if (s.column(2) == 1) out += " nn";
    // pk is the column's 1-based place in the primary key, so only the first column of a composite
    // key would be marked.
    if (s.column(4) == 1) out += " pk";
    // The default comes back as SQL text, not as a value: DEFAULT true reads "=true", and a text
    // default keeps its quotes, as in "='[]'".
    if (!s.column(3).is_null()) out += " =" + s.column(3).get<std::string>();
    // The separator also follows the last column, so expected strings can be joined from pieces
    // without special cases.
    out += "; ";
  }
  return out;
}

// Answers the rows as an array of arrays, so a single count reads [[12]] and no rows read [].
json select_all(sqlite::Connection& conn, const std::string& sql) {
  auto stmt = sqlite::Statement::prepare(conn, sql);
  EXPECT_TRUE(stmt.ok()) << sql << ": " << (stmt.ok() ? "" : stmt.error());
  json out = json::array();
  // ASSERT_TRUE cannot be used in a function that returns a value, so the failure is recorded
  // above and an empty array returned before value() is touched.
  if (!stmt.ok()) return out;
  while (stmt.value().step().value() == sqlite::Step::Row) {
    json row = json::array();
    for (int c = 0; c < stmt.value().column_count(); ++c) row.push_back(stmt.value().column(c));
    out.push_back(row);
  }
  return out;
}

// SQLite creates a missing file but not a missing folder, hence create_directories. The file name
// must match the one open_and_migrate uses.
Result<sqlite::Connection> open_keyed(const std::filesystem::path& folder) {
  std::filesystem::create_directories(folder);
  auto conn = sqlite::Connection::open(folder / "velmarind.db");
  if (!conn) return conn;
  // The key has to be set before anything reads the database. Success here does not prove the key
  // right; a wrong one shows only at the first real read.
  if (auto k = conn.value().exec("PRAGMA key = \"x'" + kKey + "'\";"); !k) return fail(k.error());
  return conn;
}

class Migrations : public ::testing::Test {
 protected:
  TempDataHome home;
  // Initialized from home, so home must stay declared above it.
  std::filesystem::path folder = home.root() / "data";
};

// Column order counts as well as content, since describe lists columns in table order.
TEST_F(Migrations, EmptyFileGetsTheWholeSchema) {
  auto conn = open_and_migrate(folder, kKey);
  ASSERT_TRUE(conn.ok()) << conn.error();
  // The run of columns shared by the synced tables. Columns that follow it in an entry, such as
  // pause_ranges in settings, sit at the end because ADD COLUMN appends.
  const std::string sync =
      "updated_at text nn; deleted_at text; synced_at text; dirty integer nn =true; user_id text; ";
  const std::map<std::string, std::string> expected = {
      {"profile", "id text nn pk; name text nn; created_at text nn; " + sync},
      {"settings",
       "id text nn pk; theme text nn; penalties_enabled integer nn; penalty_daily_cap integer nn; "
       "hardcore_balance integer nn; escrow text nn; quality_prompt_enabled integer nn; pause_mode integer nn; "
       "day_start_hour integer nn; daily_norm_weight integer nn; quest_count text nn; " +
           sync + "pause_ranges text nn ='[]'; "},
      {"spheres",
       "id text nn pk; name text nn; color_key text nn; icon text nn; description text; is_archived integer nn; "
       "sort_order integer nn; created_at text nn; " + sync},
      {"calendars",
       "id text nn pk; name text nn; color_key text nn; google_calendar_id text nn; created_at text nn; " + sync},
      {"google_links",
       "id text nn pk; google_email text nn; client text nn; refresh_token text nn; created_at text nn; " + sync},
      {"goals",
       "id text nn pk; title text nn; description text; primary_sphere_id text nn; secondary_sphere_ids text nn; "
       "difficulty text nn; bonus_xp integer nn; deadline text; status text nn; progress_mode text nn; "
       "manual_progress integer; completed_at text; created_at text nn; " + sync},
      {"plans",
       "id text nn pk; title text nn; description text; goal_id text nn; deadline text; bonus_xp integer nn; "
       "status text nn; created_at text nn; " + sync},
      {"stages",
       "id text nn pk; title text nn; plan_id text nn; sort_order integer nn; deadline text; bonus_xp integer nn; "
       "status text nn; gating text nn; created_at text nn; " + sync + "description text; "},
      {"tasks",
       "id text nn pk; title text nn; notes text; kind text nn; stage_id text; goal_id text; sphere_id text; "
       "difficulty text nn; xp integer nn; deadline text; scheduled_start text; estimated_minutes integer; "
       "priority text; status text nn; completed_at text; actual_minutes integer; quality text; subtasks text nn; "
       "recurrence_rule text; last_occurrence_at text; target_count integer; window_start text; window_end text; "
       "streak_mode text; current_count integer nn; check_ins text nn; created_at text nn; " +
           sync + "parent_task_id text; "},
      {"habits",
       "id text nn pk; title text nn; sphere_id text nn; goal_id text; polarity text nn; cadence text nn; "
       "xp_per_check_in integer nn; coin_penalty integer nn; current_streak integer nn; best_streak integer nn; "
       "freezes_left integer nn; check_ins text nn; is_archived integer nn; created_at text nn; " +
           sync + "description text; "},
      {"quests",
       "id text nn pk; scope text nn; title text nn; kind text nn; target integer nn; bonus_xp integer nn; "
       "bonus_coins integer nn; status text nn; period_start text nn; period_end text nn; reward_claimed integer nn; "
       "created_at text nn; " + sync},
      {"rewards",
       "id text nn pk; title text nn; category text nn; cost integer nn; icon text nn; is_repeatable integer nn; "
       "times_redeemed integer nn; created_at text nn; " + sync},
      {"redemptions",
       "id text nn pk; reward_id text nn; reward_title text nn; category text nn; coins_spent integer nn; "
       "xp_earned integer nn; occurred_at text nn; " + sync},
      {"blocks",
       "id text nn pk; start text nn; end text nn; type text nn; task_id text; habit_id text; title text; "
       "is_recurring integer nn; recurrence_rule text; xp_awarded_for text; created_at text nn; " + sync +
           "google_event_id text; google_updated_at text; calendar_id text; time_zone text; all_day integer; "
           "series_id text; original_start text; imported_from_google integer; "},
      {"routines", "id text nn pk; title text nn; blocks text nn; created_at text nn; " + sync},
      {"ledger",
       "id text nn pk; occurred_at text nn; source_type text nn; source_id text nn; xp_delta integer nn; "
       "coin_delta integer nn; status text nn; release_of text; sphere_id text; goal_id text; note text; " + sync},
      {"sync_state", "key text nn pk; value text nn; "},
      {"agent_state", "key text nn pk; value text nn; "},
      {"agent_conversations", "id text nn pk; title text nn; created_at text nn; updated_at text nn; "},
      {"agent_messages",
       "id text nn pk; conversation_id text nn; role text nn; content text; tool_calls text; tool_call_id text; "
       "created_at text nn; "},
      {"google_calendar_state", "key text nn pk; value text nn; "},
      {"__velmarind_migrations", "name text pk; applied_at text nn; "},
  };
  // The loop below visits only expected names, so an extra table is caught by this count. A
  // missing table would give an empty description.
  auto tables = select_all(conn.value(), "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name");
  ASSERT_EQ(tables.size(), expected.size());
  for (const auto& [table, columns] : expected) {
    EXPECT_EQ(describe(conn.value(), table), columns) << table;
  }
  // Indexes SQLite makes by itself for primary keys have a NULL sql and are left out.
  EXPECT_EQ(select_all(conn.value(), "SELECT name, tbl_name FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL"),
            json::parse(R"([["agent_messages_conversation_idx", "agent_messages"]])"));
  // The order matters: with conversation_id first, the index can serve one conversation's messages
  // sorted by time.
  EXPECT_EQ(select_all(conn.value(), "SELECT name FROM pragma_index_info('agent_messages_conversation_idx')"),
            json::parse(R"([["conversation_id"], ["created_at"]])"));
}

TEST_F(Migrations, TwelveRowsInOrderWithMillisecondTimes) {
  // Readings taken before and after the opening bracket every recorded time.
  const auto before = std::stoll(bookkeeping_timestamp());
  auto conn = open_and_migrate(folder, kKey);
  ASSERT_TRUE(conn.ok()) << conn.error();
  const auto after = std::stoll(bookkeeping_timestamp());
  // rowid follows insertion order here, so this is the order in which the steps were recorded. The
  // size check comes first because the loop indexes migrations() with the same i.
  auto recorded = select_all(conn.value(), "SELECT name, applied_at FROM __velmarind_migrations ORDER BY rowid");
  ASSERT_EQ(recorded.size(), 12u);
  long long previous = before;
  for (std::size_t i = 0; i < recorded.size(); ++i) {
    EXPECT_EQ(recorded[i][0], migrations()[i].name);
    const std::string at = recorded[i][1].get<std::string>();
    // std::stoll would accept "12ab" as 12, so the text is first checked to be digits alone.
    ASSERT_EQ(at.find_first_not_of("0123456789"), std::string::npos) << at;
    // Equal times are allowed, since several steps can finish within one millisecond.
    EXPECT_GE(std::stoll(at), previous);
    EXPECT_LE(std::stoll(at), after);
    previous = std::stoll(at);
  }
}

// Has the shape sqlite3_trace_v2 requires. For SQLITE_TRACE_STMT the third argument is the
// statement about to run, and sqlite3_sql gives its text with placeholders left unfilled.
int count_statement(unsigned, void* ctx, void* stmt, void*) {
  static_cast<std::vector<std::string>*>(ctx)->push_back(sqlite3_sql(static_cast<sqlite3_stmt*>(stmt)));
  return 0;
}

TEST_F(Migrations, ReopeningRunsOnlyTheBookkeepingChecks) {
  ASSERT_TRUE(open_and_migrate(folder, kKey).ok());
  auto conn = open_keyed(folder);
  ASSERT_TRUE(conn.ok());
  std::vector<std::string> statements;
  sqlite3_trace_v2(conn.value().handle(), SQLITE_TRACE_STMT, count_statement, &statements);
  ASSERT_TRUE(apply_migrations(conn.value(), migrations()).ok());
  // One CREATE TABLE plus one lookup for each of the 12 migrations makes 13. A transaction opened
  // for nothing would raise the count.
  ASSERT_EQ(statements.size(), 13u);
  EXPECT_NE(statements[0].find("CREATE TABLE IF NOT EXISTS __velmarind_migrations"), std::string::npos);
  for (std::size_t i = 1; i < statements.size(); ++i) {
    // rfind with position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(statements[i].rfind("SELECT count(*) FROM __velmarind_migrations", 0), 0u) << statements[i];
  }
}

TEST_F(Migrations, PartlyMigratedDatabaseGetsTheRest) {
  {
    auto conn = open_keyed(folder);
    ASSERT_TRUE(conn.ok());
    // Applies just the first eight steps, recording them as a normal run would, and leaves the
    // rest for open_and_migrate.
    ASSERT_TRUE(apply_migrations(conn.value(), migrations().first(8)).ok());
    ASSERT_TRUE(conn.value()
                    .exec("INSERT INTO settings (id, theme, penalties_enabled, penalty_daily_cap, hardcore_balance, "
                          "escrow, quality_prompt_enabled, pause_mode, day_start_hour, daily_norm_weight, quest_count, "
                          "updated_at) VALUES ('s', 'dark', 0, 0, 0, '{}', 0, 0, 4, 3, '{}', 'now')")
                    .ok());
    // A newer program's step is ignored.
    ASSERT_TRUE(conn.value().exec("INSERT INTO __velmarind_migrations VALUES ('0099_future', '1')").ok());
  }
  // The settings row is stored before the remaining steps run. It must survive them and show
  // pause_ranges as '[]', which the INSERT never set.
  auto conn = open_and_migrate(folder, kKey);
  ASSERT_TRUE(conn.ok()) << conn.error();
  EXPECT_EQ(select_all(conn.value(), "SELECT id, pause_ranges FROM settings"), json::parse(R"([["s", "[]"]])"));
  // Twelve known steps and the kept 0099_future row make 13.
  EXPECT_EQ(select_all(conn.value(), "SELECT count(*) FROM __velmarind_migrations WHERE name LIKE '00%'"),
            json::parse("[[13]]"));
  EXPECT_EQ(select_all(conn.value(), "SELECT count(*) FROM pragma_table_info('blocks') WHERE name = 'imported_from_google'"),
            json::parse("[[1]]"));
}

// Removes two bookkeeping rows while their schema changes stay in place, so those steps look
// pending and are tried again.
TEST_F(Migrations, AnAlreadyAppliedChangeWithoutItsRowStopsTheOpening) {
  {
    auto conn = open_and_migrate(folder, kKey);
    ASSERT_TRUE(conn.ok());
    ASSERT_TRUE(conn.value()
                    .exec("DELETE FROM __velmarind_migrations WHERE name IN ('0002_descriptions', '0005_subtasks')")
                    .ok());
  }
  // Read only after the connection above has closed. The later comparison is byte for byte, so
  // even a write that left the same rows would show.
  const auto before = testing::read_file(folder / "velmarind.db");
  auto reopened = open_and_migrate(folder, kKey);
  ASSERT_FALSE(reopened.ok());
  // The message is SQLite's own. The run stops at this error, so neither deleted row is recorded
  // again.
  EXPECT_EQ(reopened.error(), "duplicate column name: description");
  EXPECT_EQ(testing::read_file(folder / "velmarind.db"), before);

  auto conn = open_keyed(folder);
  ASSERT_TRUE(conn.ok());
  EXPECT_EQ(select_all(conn.value(), "SELECT name FROM __velmarind_migrations WHERE name IN "
                                     "('0002_descriptions', '0005_subtasks')"),
            json::array());
  // 12 recorded steps less the 2 deleted ones.
  EXPECT_EQ(select_all(conn.value(), "SELECT count(*) FROM __velmarind_migrations"), json::parse("[[10]]"));
}

TEST_F(Migrations, AForeignFileWithTheTablesIsNotAdopted) {
  {
    auto conn = open_keyed(folder);
    ASSERT_TRUE(conn.ok());
    // A table by a known name but with no bookkeeping: the first run must fail on it instead of
    // counting it as its own.
    ASSERT_TRUE(conn.value().exec("CREATE TABLE blocks (id text)").ok());
  }
  auto opened = open_and_migrate(folder, kKey);
  ASSERT_FALSE(opened.ok());
  EXPECT_EQ(opened.error(), "table \"blocks\" already exists");
  auto conn = open_keyed(folder);
  // The query works only because the bookkeeping table was created before the failure; it is empty
  // since no step completed.
  EXPECT_EQ(select_all(conn.value(), "SELECT count(*) FROM __velmarind_migrations"), json::parse("[[0]]"));
  EXPECT_EQ(select_all(conn.value(), "SELECT count(*) FROM sqlite_master WHERE name = 'goals'"), json::parse("[[0]]"));
}

// Goes through db_init with no folder, so it uses the default data location under the temporary
// home and not the fixture's folder.
TEST_F(Migrations, SyncedRowsAreDirtyUnlessToldOtherwise) {
  DbState state;
  ASSERT_TRUE(db_init(state, std::nullopt).ok());
  // Leaves dirty out, so the column default applies; SQLite stores true as the integer 1.
  testing::exec(state, "INSERT INTO profile (id, name, created_at, updated_at) VALUES ('p', 'Ann', 'c', 'u')");
  testing::exec(state,
                "INSERT INTO calendars (id, name, color_key, google_calendar_id, created_at, updated_at, dirty) "
                "VALUES ('c', 'Work', 'blue', 'g', 'c', 'u', 0)");
  // UNION ALL keeps both rows, profile first; a plain UNION would merge equal values and hide
  // which table was wrong.
  EXPECT_EQ(testing::rows(state, "SELECT dirty FROM profile UNION ALL SELECT dirty FROM calendars"),
            json::parse("[[1], [0]]"));
}

}  // namespace
}  // namespace velmarind::db
