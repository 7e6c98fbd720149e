// A batch replaces data all or nothing: a failing statement, or the process
// killed halfway, leaves every row as it was before the batch.

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <string>
#include <vector>

#include "db/state.hpp"
#include "db_test_support.hpp"

namespace velmarind::db {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing::TempDataHome;

constexpr const char* kInsert = "INSERT INTO sync_state (key, value) VALUES (?1, ?2)";

BatchStatement row(const std::string& key, const std::string& value = "v") {
  return {kInsert, json::array({key, value})};
}

json keys(DbState& s) { return testing::rows(s, "SELECT key FROM sync_state ORDER BY key"); }

class Batch : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(db_init(state, std::nullopt).ok());
    testing::exec(state, kInsert, json::array({"old-1", "v"}));
    testing::exec(state, kInsert, json::array({"old-2", "v"}));
  }
  TempDataHome home;
  DbState state;
};

TEST_F(Batch, RunsEveryStatementInOrder) {
  const std::vector<BatchStatement> batch = {
      {"DELETE FROM sync_state", json::array()},
      row("new-1"),
      row("new-2"),
      {"UPDATE sync_state SET value = ?1 WHERE key = ?2", json::array({"second", "new-2"})}};
  ASSERT_EQ(testing::error_of(db_batch(state, batch)), "<ok>");
  EXPECT_EQ(testing::rows(state, "SELECT key, value FROM sync_state ORDER BY key"),
            json::parse(R"([["new-1", "v"], ["new-2", "second"]])"));
  EXPECT_EQ(testing::error_of(db_batch(state, {})), "<ok>");
}

TEST_F(Batch, AFailingStatementUndoesTheWholeBatch) {
  struct Case {
    BatchStatement bad;
    std::string error;
  };
  const Case cases[] = {
      {row("new-1"), "UNIQUE constraint failed: sync_state.key"},
      {{"INSERT INTO nope VALUES (1)", json::array()}, "no such table: nope"},
      {{"SELECT 1", json::array()}, "Execute returned results - did you mean to call query?"},
      {{"DELETE FROM sync_state WHERE key = ?1", json::array()},
       "Wrong number of parameters passed to query. Got 0, needed 1"},
      // The batch's own transaction cannot be ended or nested from inside.
      {{"COMMIT", json::array()}, "not authorized"},
      {{"ROLLBACK", json::array()}, "not authorized"},
      {{"BEGIN", json::array()}, "not authorized"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bad.sql);
    const std::vector<BatchStatement> batch = {
        {"DELETE FROM sync_state", json::array()}, row("new-1"), c.bad, row("new-2")};
    EXPECT_EQ(testing::error_of(db_batch(state, batch)), c.error);
    EXPECT_EQ(keys(state), json::parse(R"([["old-1"], ["old-2"]])"));
    // Nothing is left open: single statements and later batches go on as before.
    testing::exec(state, "UPDATE sync_state SET value = 'still' WHERE key = 'old-1'");
    DbState other;
    ASSERT_TRUE(db_init(other, std::nullopt).ok());
    EXPECT_EQ(testing::rows(other, "SELECT value FROM sync_state WHERE key = 'old-1'"), json::parse(R"([["still"]])"));
  }
  EXPECT_EQ(testing::error_of(db_batch(state, {row("new-3")})), "<ok>");
}

TEST_F(Batch, ABatchInsideAnOpenTransactionIsRefused) {
  testing::exec(state, "BEGIN");
  EXPECT_EQ(testing::error_of(db_batch(state, {row("new-1")})), "cannot start a transaction within a transaction");
  testing::exec(state, "ROLLBACK");
  EXPECT_EQ(keys(state), json::parse(R"([["old-1"], ["old-2"]])"));
}

TEST(BatchBeforeInit, IsRefused) {
  TempDataHome home;
  DbState state;
  EXPECT_EQ(testing::error_of(db_batch(state, {row("g")})), kNotInitialized);
}

// Stops the process where a batch's statement calls it: the child says so
// on `fd` and waits there to be killed.
void halt_here(sqlite3_context* context, int, sqlite3_value**) {
  const int fd = *static_cast<int*>(sqlite3_user_data(context));
  if (::write(fd, "h", 1) != 1) _exit(7);
  for (;;) ::pause();
}

// A replacement as an import makes it: every old row deleted, then the new
// rows inserted in many statements, more than the page cache holds, so the
// database file itself is being rewritten when the process dies.
std::vector<BatchStatement> replacement(bool halt_halfway) {
  std::vector<BatchStatement> batch = {{"DELETE FROM sync_state", json::array()}};
  const std::string value(400, 'n');
  for (int i = 0; i < 20000; ++i) {
    if (halt_halfway && i == 15000) {
      batch.push_back(
          {"INSERT INTO sync_state SELECT key || '+', value FROM sync_state WHERE halt_here()", json::array()});
    }
    batch.push_back(row("new-" + std::to_string(i), value));
  }
  return batch;
}

TEST_F(Batch, AProcessKilledHalfwayLeavesEveryOldRow) {
  const fs::path journal = home.default_dir() / "velmarind.db-journal";
  std::array<int, 2> fds{};
  ASSERT_EQ(::pipe(fds.data()), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(fds[0]);
    DbState s;
    if (!db_init(s, std::nullopt).ok()) _exit(2);
    sqlite3_create_function(s.impl().open->conn.handle(), "halt_here", 0, SQLITE_UTF8, &fds[1], &halt_here, nullptr,
                            nullptr);
    (void)db_batch(s, replacement(true));
    _exit(3);  // the batch never gets here
  }
  ::close(fds[1]);
  char seen = 0;
  ASSERT_EQ(::read(fds[0], &seen, 1), 1) << "the child ended before the halfway point";
  EXPECT_TRUE(fs::exists(journal)) << "no write under way when the process died";
  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  ::close(fds[0]);
  ASSERT_TRUE(WIFSIGNALED(status));

  DbState next;
  ASSERT_TRUE(db_init(next, std::nullopt).ok());
  // Rows, and of them the old ones: short, since a failure here may leave thousands.
  EXPECT_EQ(testing::rows(next, "SELECT count(*), sum(key LIKE 'old-%') FROM sync_state"), json::parse("[[2, 2]]"));
  EXPECT_EQ(testing::rows(next, "PRAGMA integrity_check"), json::parse(R"([["ok"]])"));

  // Left to finish, the same batch replaces every row.
  ASSERT_EQ(testing::error_of(db_batch(next, replacement(false))), "<ok>");
  EXPECT_EQ(testing::rows(next, "SELECT count(*), min(key) FROM sync_state"), json::parse(R"([[20000, "new-0"]])"));
}

}  // namespace
}  // namespace velmarind::db
