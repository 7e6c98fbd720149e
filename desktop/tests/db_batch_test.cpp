// A batch replaces data all or nothing: a failing statement, or the process
// killed halfway, leaves every row as it was before the batch.

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <functional>
#include <optional>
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

// Stops the process where it is called: it says so on `fd` and waits there
// to be killed.
[[noreturn]] void halt(int fd) {
  if (::write(fd, "h", 1) != 1) _exit(7);
  for (;;) ::pause();
}

// The same, from a batch's statement that calls halt_here().
void halt_here(sqlite3_context* context, int, sqlite3_value**) { halt(*static_cast<int*>(sqlite3_user_data(context))); }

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

// The batch in `count` parts of about the same size.
std::vector<std::vector<BatchStatement>> in_parts(const std::vector<BatchStatement>& batch, std::size_t count) {
  std::vector<std::vector<BatchStatement>> parts(count);
  for (std::size_t i = 0; i < batch.size(); ++i) parts[i * count / batch.size()].push_back(batch[i]);
  return parts;
}

// Sends the parts in order; `between(n)` runs after part n when it is not the last.
Result<void> send_parts(DbState& s, const std::vector<std::vector<BatchStatement>>& parts,
                        const std::function<void(std::size_t)>& between = nullptr) {
  std::optional<BatchId> open;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const bool more = i + 1 < parts.size();
    auto sent = db_batch_part(s, open, parts[i], more);
    if (!sent) return fail(sent.error());
    open = sent.value();
    if (more && between) between(i + 1);
  }
  return {};
}

TEST_F(Batch, AProcessKilledHalfwayLeavesEveryOldRow) {
  struct Case {
    const char* where;
    std::function<void(DbState&, int)> send;  // runs in the child, halts it
  };
  const Case cases[] = {
      {"inside a batch sent whole", [](DbState& s, int) { (void)db_batch(s, replacement(true)); }},
      {"inside the third of four parts", [](DbState& s, int) { (void)send_parts(s, in_parts(replacement(true), 4)); }},
      {"between the second and the third of four parts",
       [](DbState& s, int fd) {
         (void)send_parts(s, in_parts(replacement(false), 4), [fd](std::size_t sent) {
           if (sent == 2) halt(fd);
         });
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.where);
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
      c.send(s, fds[1]);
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
  }

  // Left to finish, the same batch replaces every row, whole or in parts.
  DbState next;
  ASSERT_TRUE(db_init(next, std::nullopt).ok());
  ASSERT_EQ(testing::error_of(send_parts(next, in_parts(replacement(false), 4))), "<ok>");
  EXPECT_EQ(testing::rows(next, "SELECT count(*), min(key) FROM sync_state"), json::parse(R"([[20000, "new-0"]])"));
}

// What another connection, a reader in another process, finds committed.
json committed_keys() {
  DbState other;
  EXPECT_TRUE(db_init(other, std::nullopt).ok());
  return keys(other);
}

TEST_F(Batch, PartsTakeEffectTogetherWhenTheLastOneCommits) {
  const auto first = db_batch_part(state, std::nullopt, {{"DELETE FROM sync_state", json::array()}, row("new-1")}, true);
  ASSERT_EQ(testing::error_of(first), "<ok>");
  ASSERT_TRUE(first.value().has_value());
  const BatchId id = *first.value();
  EXPECT_EQ(db_open_batch(state), id);
  EXPECT_EQ(testing::error_of(db_batch_part(state, id, {row("new-2")}, true)), "<ok>");
  EXPECT_EQ(committed_keys(), json::parse(R"([["old-1"], ["old-2"]])"));

  // Statements outside the batch would read or join what may still roll back.
  EXPECT_EQ(testing::error_of(db_execute(state, kInsert, json::array({"stray", "v"}))), kBatchOpen);
  EXPECT_EQ(testing::error_of(db_query(state, "SELECT key FROM sync_state", json::array())), kBatchOpen);
  EXPECT_EQ(testing::error_of(db_query_json(state, "SELECT key FROM sync_state", json::array())), kBatchOpen);
  // So is a second batch: one is open at a time.
  EXPECT_EQ(testing::error_of(db_batch(state, {row("stray")})), "cannot start a transaction within a transaction");

  const auto last = db_batch_part(state, id, {row("new-3")}, false);
  ASSERT_EQ(testing::error_of(last), "<ok>");
  EXPECT_FALSE(last.value().has_value());
  EXPECT_EQ(db_open_batch(state), std::nullopt);
  EXPECT_EQ(committed_keys(), json::parse(R"([["new-1"], ["new-2"], ["new-3"]])"));
  // Its id is spent.
  EXPECT_EQ(testing::error_of(db_batch_part(state, id, {row("late")}, false)), "no open batch " + std::to_string(id));
}

TEST_F(Batch, AFailingPartOrARollbackUndoesEveryPartBeforeIt) {
  struct Case {
    const char* how;
    std::function<std::string(BatchId)> end;  // ends the open batch; answers its error text
  };
  const Case cases[] = {
      {"a failing part", [this](BatchId id) { return testing::error_of(db_batch_part(state, id, {row("new-1")}, true)); }},
      {"a failing last part",
       [this](BatchId id) {
         return testing::error_of(db_batch_part(state, id, {{"INSERT INTO nope VALUES (1)", json::array()}}, false));
       }},
      {"a part ending the transaction itself",
       [this](BatchId id) { return testing::error_of(db_batch_part(state, id, {{"COMMIT", json::array()}}, true)); }},
      {"a rollback", [this](BatchId id) { return testing::error_of(db_batch_rollback(state, id)); }},
  };
  const std::string expected[] = {"UNIQUE constraint failed: sync_state.key", "no such table: nope", "not authorized",
                                  "<ok>"};
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].how);
    const auto first = db_batch_part(state, std::nullopt, {{"DELETE FROM sync_state", json::array()}, row("new-1")}, true);
    ASSERT_TRUE(first.ok() && first.value());
    const BatchId id = *first.value();
    ASSERT_EQ(testing::error_of(db_batch_part(state, id, {row("new-2")}, true)), "<ok>");
    EXPECT_EQ(cases[i].end(id), expected[i]);
    EXPECT_EQ(db_open_batch(state), std::nullopt);
    EXPECT_EQ(keys(state), json::parse(R"([["old-1"], ["old-2"]])"));
    EXPECT_EQ(testing::error_of(db_batch_part(state, id, {row("late")}, false)), "no open batch " + std::to_string(id));
  }
  EXPECT_EQ(testing::error_of(db_batch(state, {row("new-3")})), "<ok>");
}

TEST_F(Batch, AnIdThatNamesNoOpenBatchIsRefused) {
  ASSERT_EQ(testing::error_of(db_batch(state, {row("whole")})), "<ok>");
  const auto open = db_batch_part(state, std::nullopt, {row("open")}, true);
  ASSERT_TRUE(open.ok() && open.value());
  // Ids count up from 1 and are never used again.
  EXPECT_EQ(*open.value(), 2u);
  for (const BatchId id : {BatchId{0}, BatchId{1}, BatchId{3}}) {
    SCOPED_TRACE(id);
    const std::string refused = "no open batch " + std::to_string(id);
    EXPECT_EQ(testing::error_of(db_batch_part(state, id, {row("stray")}, true)), refused);
    EXPECT_EQ(testing::error_of(db_batch_part(state, id, {}, false)), refused);
    EXPECT_EQ(testing::error_of(db_batch_rollback(state, id)), refused);
  }
  // None of that touched the open batch.
  ASSERT_EQ(testing::error_of(db_batch_part(state, *open.value(), {}, false)), "<ok>");
  EXPECT_EQ(keys(state), json::parse(R"([["old-1"], ["old-2"], ["open"], ["whole"]])"));

  TempDataHome elsewhere;
  DbState closed;
  EXPECT_EQ(testing::error_of(db_batch_part(closed, 1, {}, false)), "no open batch 1");
  EXPECT_EQ(testing::error_of(db_batch_rollback(closed, 1)), "no open batch 1");
}

}  // namespace
}  // namespace velmarind::db
