// A batch sent in parts through the bridge: what the page's other requests
// meet while it is open, and how a batch nobody finishes ends.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "bridge/db_commands.hpp"
#include "bridge/router.hpp"
#include "db/state.hpp"
#include "db_test_support.hpp"

namespace velmarind::bridge {
namespace {

using nlohmann::json;
using db::testing::TempDataHome;

constexpr const char* kInsert = "INSERT INTO sync_state (key, value) VALUES (?1, 'v')";

json statement(const std::string& key) { return {{"sql", kInsert}, {"params", {key}}}; }
json part(std::vector<json> statements, std::optional<db::BatchId> batch, bool more) {
  json args = {{"statements", std::move(statements)}, {"more", more}};
  if (batch) args["batch"] = *batch;
  return args;
}

struct Host {
  TempDataHome home;
  db::DbState state;
  DbStateCommands db{state};
  OwnCommands own{db, std::make_shared<BarHeight>(kInitialBarHeight)};
  ServiceRegistry services;
  // Timers the gate set, fired by hand.
  std::vector<std::pair<std::chrono::milliseconds, std::function<void()>>> timers;
  Router router{own, services, nullptr,
                [this](std::chrono::milliseconds delay, std::function<void()> fn) {
                  timers.emplace_back(delay, std::move(fn));
                }};
  // Every answer, in the order given: the request's label, then its value or error.
  std::vector<std::string> answers;

  Host() {
    EXPECT_TRUE(db::db_init(state, std::nullopt).ok());
    for (const char* key : {"old-1", "old-2"}) send("seed", "db_execute", {{"sql", kInsert}, {"params", {key}}});
    answers.clear();
  }

  void send(const std::string& label, std::string_view command, const json& args) {
    router.invoke(
        Caller{"main", "kestrin://localhost/index.html", nullptr}, command, args,
        [this, label](Result<json> r) { answers.push_back(label + " " + (r ? r.value().dump() : r.error())); },
        [this, label](Result<std::string> r) { answers.push_back(label + " " + (r ? r.value() : r.error())); });
  }
  // Opens a batch that replaces every row; answers its id.
  db::BatchId open_batch(const std::string& label = "first") {
    send(label, "db_batch", part({{{"sql", "DELETE FROM sync_state"}, {"params", json::array()}}, statement("new-1")},
                                std::nullopt, true));
    const auto open = db.open_batch();
    EXPECT_TRUE(open.has_value());
    return open.value_or(0);
  }
  json keys() {
    db::DbState reader;
    EXPECT_TRUE(db::db_init(reader, std::nullopt).ok());
    return db::testing::rows(reader, "SELECT key FROM sync_state ORDER BY key");
  }
};

const char* kKeysQuery = "SELECT group_concat(key) FROM (SELECT key FROM sync_state ORDER BY key)";

// However the batch ends, what the page sent meanwhile runs after it, in
// the order it came: never inside a batch that rolled back, never lost, and
// a read never sees rows before they are committed.
TEST(BatchGate, RequestsSentWhileABatchIsOpenRunOnceItEnds) {
  struct Case {
    const char* ending;
    std::function<void(Host&, db::BatchId)> end;
    const char* answer;   // the ending request's answer, if one is sent
    const char* stored;   // what the read sent mid-batch finds
  };
  const Case cases[] = {
      {"the last part commits", [](Host& h, db::BatchId id) { h.send("end", "db_batch", part({statement("new-2")}, id, false)); },
       "end null", R"([["mid,new-1,new-2"]])"},
      {"the last part fails",
       [](Host& h, db::BatchId id) { h.send("end", "db_batch", part({statement("new-1")}, id, false)); },
       "end UNIQUE constraint failed: sync_state.key", R"([["mid,old-1,old-2"]])"},
      {"the page rolls it back", [](Host& h, db::BatchId id) { h.send("end", "db_batch_rollback", {{"batch", id}}); },
       "end null", R"([["mid,old-1,old-2"]])"},
      {"no part comes within the idle limit", [](Host& h, db::BatchId) { h.timers.back().second(); }, nullptr,
       R"([["mid,old-1,old-2"]])"},
      {"the page is gone", [](Host& h, db::BatchId) { h.router.page_left(); }, nullptr, R"([["mid,old-1,old-2"]])"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ending);
    Host h;
    const db::BatchId id = h.open_batch();
    h.send("write", "db_execute", {{"sql", kInsert}, {"params", {"mid"}}});
    h.send("read", "db_query", {{"sql", kKeysQuery}, {"params", json::array()}});
    h.send("middle", "db_batch", part({}, id, true));
    // Other commands are not held up.
    h.send("seat", "seat_traffic_lights", {{"barHeight", 40}});
    EXPECT_EQ(h.answers, (std::vector<std::string>{"first {\"batch\":" + std::to_string(id) + "}",
                                                    "middle {\"batch\":" + std::to_string(id) + "}", "seat null"}));
    h.answers.clear();

    c.end(h, id);
    std::vector<std::string> expected;
    if (c.answer != nullptr) expected.emplace_back(c.answer);
    expected.emplace_back("write null");
    expected.emplace_back(std::string("read ") + json::parse(c.stored).dump());
    EXPECT_EQ(h.answers, expected);
    EXPECT_EQ(h.db.open_batch(), std::nullopt);
  }
}

TEST(BatchGate, EachPartGivesTheBatchTheIdleLimitAgain) {
  Host h;
  const db::BatchId id = h.open_batch();
  h.send("middle", "db_batch", part({statement("new-2")}, id, true));
  ASSERT_EQ(h.timers.size(), 2u);
  EXPECT_EQ(h.timers[0].first, kBatchIdleLimit);
  EXPECT_EQ(h.timers[1].first, kBatchIdleLimit);
  // The first timer was set before the last part came: it changes nothing.
  h.timers[0].second();
  EXPECT_EQ(h.db.open_batch(), id);
  h.send("end", "db_batch", part({statement("new-3")}, id, false));
  // Nor does the last one once the batch has ended, nor one for an earlier batch.
  h.timers[1].second();
  const db::BatchId next = h.open_batch("next");
  h.timers[1].second();
  EXPECT_EQ(h.db.open_batch(), next);
  h.timers.back().second();
  EXPECT_EQ(h.db.open_batch(), std::nullopt);
  EXPECT_EQ(h.keys(), json::parse(R"([["new-1"], ["new-2"], ["new-3"]])"));
}

TEST(BatchGate, AnIdThatNamesNoOpenBatchIsRefused) {
  Host h;
  h.send("stray", "db_batch", part({statement("stray")}, 42, false));
  h.send("stray rollback", "db_batch_rollback", {{"batch", 42}});
  EXPECT_EQ(h.answers, (std::vector<std::string>{"stray no open batch 42", "stray rollback no open batch 42"}));
  // While another is open, one naming another id waits like any request, then is refused.
  h.answers.clear();
  const db::BatchId id = h.open_batch();
  h.send("stray", "db_batch", part({statement("stray")}, id + 1, false));
  h.send("end", "db_batch", part({}, id, false));
  EXPECT_EQ(h.answers, (std::vector<std::string>{"first {\"batch\":" + std::to_string(id) + "}", "end null",
                                                  "stray no open batch " + std::to_string(id + 1)}));
  EXPECT_EQ(h.keys(), json::parse(R"([["new-1"]])"));
}

// Requests of a page that has gone still run; a batch one of them begins
// is rolled back, since nobody is left to send its other parts.
TEST(BatchGate, WhatAGonePageLeftWaitingRunsButBeginsNoBatch) {
  Host h;
  h.open_batch();
  h.send("whole", "db_batch", part({statement("whole")}, std::nullopt, false));
  h.send("begun", "db_batch", part({statement("begun")}, std::nullopt, true));
  h.send("write", "db_execute", {{"sql", kInsert}, {"params", {"write"}}});
  h.answers.clear();
  h.router.page_left();
  EXPECT_EQ(h.answers, (std::vector<std::string>{"whole null", "begun {\"batch\":3}", "write null"}));
  EXPECT_EQ(h.db.open_batch(), std::nullopt);
  EXPECT_EQ(h.keys(), json::parse(R"([["old-1"], ["old-2"], ["whole"], ["write"]])"));
  // The new page's batch runs as any other.
  h.answers.clear();
  const db::BatchId id = h.open_batch("new page");
  h.send("end", "db_batch", part({}, id, false));
  EXPECT_EQ(h.answers.back(), "end null");
  EXPECT_EQ(h.keys(), json::parse(R"([["new-1"]])"));
}

}  // namespace
}  // namespace velmarind::bridge
