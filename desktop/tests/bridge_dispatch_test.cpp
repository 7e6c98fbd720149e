/*
 * Checks how OwnCommands turns a command name and JSON arguments into a call on a DatabaseCommands
 * body, and what comes back to the caller. One table of requests drives two tests, first through
 * dispatch, which answers a JSON value, then through dispatch_json, which answers ready text for
 * queries. RecordingDb takes the place of the database: its list of calls shows that the right
 * body ran with the right values, and that a refused request ran none. Each test, and each table
 * row, builds its own objects, so no calls carry over. The remaining tests cover body errors, the
 * shared bar height, foreign names and the wording of describe_found.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "bridge/args.hpp"
#include "bridge/own_commands.hpp"
#include "bridge/router.hpp"

namespace velmarind::bridge {
namespace {

using nlohmann::json;

// Records which bodies ran and with what.
class RecordingDb final : public DatabaseCommands {
 public:
  // One text per body call, in the order they ran. A call is listed even when it is told to fail,
  // because note appends before it looks at fail_with.
  std::vector<std::string> calls;
  // While this holds a text, each body that goes through note fails with exactly that text; while
  // it is empty they succeed.
  std::optional<std::string> fail_with;

  // Hands the folder straight back, so the `customDir` in a db_init answer shows that the value
  // travelled in and out again: "/data/v" is recorded as "init /data/v" and answered as "/data/v".
  Result<std::optional<std::string>> init(const std::optional<std::string>& dir) override {
    // note gives a Result<void>, so its error has to be wrapped again to fit this method's own
    // result type.
    if (auto r = note("init " + show(dir)); !r) return fail(r.error());
    return dir;
  }
  // The rows are fixed at one row, [1, "a"], whatever the SQL says; the statement and its
  // parameters are visible through the recorded call instead.
  Result<json> query(std::string_view sql, const json& params) override {
    if (auto r = note("query " + std::string(sql) + " " + params.dump()); !r) return fail(r.error());
    return json::array({json::array({1, "a"})});
  }
  Result<void> execute(std::string_view sql, const json& params) override {
    return note("execute " + std::string(sql) + " " + params.dump());
  }
  // Answers batch 9 open after a part with `more`.
  Result<std::optional<db::BatchId>> batch(std::optional<db::BatchId> id,
                                           const std::vector<db::BatchStatement>& statements, bool more) override {
    // The text grows in a fixed order of id, `more` and statements, which the table's expected
    // calls depend on. A later part with id 9, `more` and no statements becomes "batch #9 more"; a
    // first part with one statement becomes "batch more a [];".
    std::string call = "batch";
    if (id) call += " #" + std::to_string(*id);
    if (more) call += " more";
    for (const auto& s : statements) call += " " + s.sql + " " + s.params.dump() + ";";
    if (auto r = note(call); !r) return fail(r.error());
    // An id means the batch stays open and the dispatcher is expected to answer {"batch": 9}; an
    // empty optional means it has ended and the answer is null.
    return more ? std::optional<db::BatchId>(9) : std::nullopt;
  }
  Result<void> batch_rollback(db::BatchId id) override { return note("rollback #" + std::to_string(id)); }
  // Stays empty even after batch has answered 9, since this class records calls and keeps no batch
  // state.
  std::optional<db::BatchId> open_batch() override { return std::nullopt; }
  Result<void> relocate(const std::optional<std::string>& dir) override { return note("relocate " + show(dir)); }

 private:
  // The marker keeps a missing folder apart from an empty string in the recorded text.
  static std::string show(const std::optional<std::string>& dir) { return dir ? *dir : "<none>"; }
  // Shared by the bodies above: it records first and fails second, so a test can see both that a
  // body ran and that its error came back.
  Result<void> note(std::string call) {
    calls.push_back(std::move(call));
    if (fail_with) return fail(*fail_with);
    return {};
  }
};

// One request and its expected outcome. Set either `answer` or `error`: the tests look at `answer`
// first and compare `error` only when `answer` is null. `call` is separate, since
// seat_traffic_lights succeeds without any database call.
struct Case {
  const char* command;
  const char* args;    // JSON text
  // Compared as a parsed value, so spacing and key order in the text do not matter.
  const char* answer;  // JSON text of the answer, or nullptr when an error is expected
  // Compared character for character, since the wording is part of what callers receive.
  const char* error;   // exact error text
  // A db_query row that has an answer must also have a call, because the text test builds a string
  // from it without checking for null.
  const char* call;    // the body call expected, or nullptr when none may run
};

constexpr const char* kCustomDirType =
    "invalid args `customDir` for command `db_init`: invalid type: integer `5`, expected a string";

// Both table tests walk these rows, so a new row is checked through dispatch and dispatch_json
// alike. Row order has no effect on the outcome. Rows with several bad arguments pin down which
// one is reported: {"params": "oops"} has a wrong `params` and no `sql`, and the error names
// `sql`.
const Case kCases[] = {
    // Absent and null are the same "none".
    // db_init answers the custom folder it opened.
    {"db_init", R"({})", R"({"customDir": null})", nullptr, "init <none>"},
    {"db_init", R"({"customDir": null})", R"({"customDir": null})", nullptr, "init <none>"},
    {"db_init", R"({"customDir": "/data/v"})", R"({"customDir": "/data/v"})", nullptr, "init /data/v"},
    {"db_init", R"({"customDir": 5})", nullptr, kCustomDirType, nullptr},
    {"db_relocate", R"({})", "null", nullptr, "relocate <none>"},
    {"db_relocate", R"({"newDir": null})", "null", nullptr, "relocate <none>"},
    {"db_relocate", R"({"newDir": "/mnt/x"})", "null", nullptr, "relocate /mnt/x"},
    {"db_relocate", R"({"newDir": true})", nullptr,
     "invalid args `newDir` for command `db_relocate`: invalid type: boolean `true`, expected a string", nullptr},
    {"db_relocate", R"({"newDir": {"a": 1}})", nullptr,
     "invalid args `newDir` for command `db_relocate`: invalid type: map, expected a string", nullptr},
    // sql is read before params.
    {"db_query", R"({"sql": "select 1", "params": [1, "x", null]})", R"([[1, "a"]])", nullptr,
     R"(query select 1 [1,"x",null])"},
    {"db_query", R"({"sql": "select 1"})", nullptr,
     "invalid args `params` for command `db_query`: command db_query missing required key params", nullptr},
    {"db_query", R"({})", nullptr,
     "invalid args `sql` for command `db_query`: command db_query missing required key sql", nullptr},
    {"db_query", R"({"params": "oops"})", nullptr,
     "invalid args `sql` for command `db_query`: command db_query missing required key sql", nullptr},
    {"db_query", R"([1, 2])", nullptr,
     "invalid args `sql` for command `db_query`: command db_query missing required key sql", nullptr},
    {"db_query", R"({"sql": null, "params": []})", nullptr,
     "invalid args `sql` for command `db_query`: invalid type: null, expected a string", nullptr},
    {"db_query", R"({"sql": "x", "params": {}})", nullptr,
     "invalid args `params` for command `db_query`: invalid type: map, expected a sequence", nullptr},
    {"db_query", R"({"sql": "x", "params": null})", nullptr,
     "invalid args `params` for command `db_query`: invalid type: null, expected a sequence", nullptr},
    {"db_execute", R"({"sql": "delete from t", "params": []})", "null", nullptr, "execute delete from t []"},
    {"db_execute", R"({"sql": 2.5, "params": []})", nullptr,
     "invalid args `sql` for command `db_execute`: invalid type: floating point `2.5`, expected a string", nullptr},
    {"db_execute", R"({"sql": ["a"], "params": []})", nullptr,
     "invalid args `sql` for command `db_execute`: invalid type: sequence, expected a string", nullptr},
    {"db_execute", R"({"sql": "x", "params": "[]"})", nullptr,
     "invalid args `params` for command `db_execute`: invalid type: string \"[]\", expected a sequence", nullptr},
    {"db_execute", R"({"sql": "x"})", nullptr,
     "invalid args `params` for command `db_execute`: command db_execute missing required key params", nullptr},
    {"db_batch", R"({"statements": [{"sql": "a", "params": [1]}, {"params": [], "sql": "b"}]})", "null", nullptr,
     "batch a [1]; b [];"},
    {"db_batch", R"({"statements": []})", "null", nullptr, "batch"},
    {"db_batch", R"({})", nullptr,
     "invalid args `statements` for command `db_batch`: command db_batch missing required key statements", nullptr},
    {"db_batch", R"({"statements": {"sql": "a", "params": []}})", nullptr,
     "invalid args `statements` for command `db_batch`: invalid type: map, expected a sequence", nullptr},
    {"db_batch", R"({"statements": [{"sql": "a", "params": []}, {"sql": "b"}]})", nullptr,
     "invalid args `statements` for command `db_batch`: invalid type: map, expected a map with a string `sql` and a "
     "sequence `params`",
     nullptr},
    {"db_batch", R"({"statements": ["a"]})", nullptr,
     "invalid args `statements` for command `db_batch`: invalid type: string \"a\", expected a map with a string "
     "`sql` and a sequence `params`",
     nullptr},
    // A batch in parts: the first leaves it open and answers its id; later ones name it.
    {"db_batch", R"({"statements": [{"sql": "a", "params": []}], "more": true})", R"({"batch": 9})", nullptr,
     "batch more a [];"},
    {"db_batch", R"({"statements": [], "batch": 9, "more": true})", R"({"batch": 9})", nullptr, "batch #9 more"},
    {"db_batch", R"({"statements": [], "batch": 9, "more": false})", "null", nullptr, "batch #9"},
    {"db_batch", R"({"statements": [], "batch": null, "more": null})", "null", nullptr, "batch"},
    {"db_batch", R"({"statements": [], "batch": "9"})", nullptr,
     "invalid args `batch` for command `db_batch`: invalid type: string \"9\", expected u64", nullptr},
    {"db_batch", R"({"statements": [], "batch": -1})", nullptr,
     "invalid args `batch` for command `db_batch`: invalid type: integer `-1`, expected u64", nullptr},
    {"db_batch", R"({"statements": [], "batch": 1.5})", nullptr,
     "invalid args `batch` for command `db_batch`: invalid type: floating point `1.5`, expected u64", nullptr},
    {"db_batch", R"({"statements": [], "more": 1})", nullptr,
     "invalid args `more` for command `db_batch`: invalid type: integer `1`, expected a boolean", nullptr},
    // statements is read first.
    {"db_batch", R"({"batch": "x", "more": 1})", nullptr,
     "invalid args `statements` for command `db_batch`: command db_batch missing required key statements", nullptr},
    {"db_batch_rollback", R"({"batch": 9})", "null", nullptr, "rollback #9"},
    {"db_batch_rollback", R"({})", nullptr,
     "invalid args `batch` for command `db_batch_rollback`: command db_batch_rollback missing required key batch",
     nullptr},
    {"db_batch_rollback", R"({"batch": null})", nullptr,
     "invalid args `batch` for command `db_batch_rollback`: invalid type: null, expected u64", nullptr},
    // seat_traffic_lights takes any number and never touches the database.
    {"seat_traffic_lights", R"({"barHeight": 52})", "null", nullptr, nullptr},
    {"seat_traffic_lights", R"({"barHeight": 0})", "null", nullptr, nullptr},
    {"seat_traffic_lights", R"({"barHeight": -7.5})", "null", nullptr, nullptr},
    {"seat_traffic_lights", R"({})", nullptr,
     "invalid args `barHeight` for command `seat_traffic_lights`: command seat_traffic_lights missing required key "
     "barHeight",
     nullptr},
    {"seat_traffic_lights", R"({"barHeight": "52"})", nullptr,
     "invalid args `barHeight` for command `seat_traffic_lights`: invalid type: string \"52\", expected f64", nullptr},
    {"seat_traffic_lights", R"({"barHeight": null})", nullptr,
     "invalid args `barHeight` for command `seat_traffic_lights`: invalid type: null, expected f64", nullptr},
};

// Runs each row through dispatch. A refused row must leave the call list empty, which shows that
// arguments are read in full before the body starts: a batch whose second statement lacks `params`
// does not run its first.
TEST(OwnCommands, ReadArgumentsInOrderAndRunTheBodyOnlyWhenAllAreRead) {
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.command) + " " + c.args);
    RecordingDb db;
    auto bar = std::make_shared<BarHeight>(kInitialBarHeight);
    OwnCommands own(db, bar);
    // No seat function is passed, and the seat_traffic_lights rows must still answer null, so the
    // command has to work without one.
    auto answer = own.dispatch(c.command, json::parse(c.args), nullptr);
    // There are two layers here: the optional says whether the name is one of these commands, and
    // the Result inside says whether the command succeeded. The outer one must be checked before
    // it is dereferenced.
    ASSERT_TRUE(answer.has_value());
    if (c.answer != nullptr) {
      // The streamed error is read only when the assertion fails, which is when there is an error
      // to read.
      ASSERT_TRUE(answer->ok()) << answer->error();
      EXPECT_EQ(answer->value(), json::parse(c.answer));
    } else {
      ASSERT_FALSE(answer->ok());
      EXPECT_EQ(answer->error(), c.error);
    }
    if (c.call != nullptr) {
      // The whole list is compared, so a body that ran twice fails as surely as one that ran with
      // wrong values.
      EXPECT_EQ(db.calls, std::vector<std::string>{c.call});
    } else {
      EXPECT_TRUE(db.calls.empty());
    }
  }
}

// Repeats the table through dispatch_json, so the two paths cannot drift apart in argument checks,
// error texts or values.
TEST(OwnCommands, QueryAsTextReadsArgumentsTheSameWayAndAnswersTheSameValue) {
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.command) + " " + c.args);
    RecordingDb db;
    OwnCommands own(db, std::make_shared<BarHeight>(kInitialBarHeight));
    auto answer = own.dispatch_json(c.command, json::parse(c.args));
    // Commands other than db_query have no text form and must give an empty optional, with valid
    // arguments too. They must also leave the database untouched: a caller that then turned to
    // dispatch would otherwise run the command twice.
    if (std::string_view(c.command) != "db_query") {
      EXPECT_FALSE(answer.has_value());
      EXPECT_TRUE(db.calls.empty());
      continue;
    }
    ASSERT_TRUE(answer.has_value());
    if (c.answer != nullptr) {
      ASSERT_TRUE(answer->ok()) << answer->error();
      // The answer is JSON text here, so it is parsed before the comparison with the table's
      // value.
      EXPECT_EQ(json::parse(answer->value()), json::parse(c.answer));
      EXPECT_EQ(db.calls, std::vector<std::string>{c.call});
    } else {
      ASSERT_FALSE(answer->ok());
      EXPECT_EQ(answer->error(), c.error);
      EXPECT_TRUE(db.calls.empty());
    }
  }
}

// An error from a body must arrive as it was given, without the "invalid args" wording that
// argument errors carry.
TEST(OwnCommands, BodyErrorsReachTheCallerUnchanged) {
  RecordingDb db;
  db.fail_with = "no such table: ledger";
  OwnCommands own(db, std::make_shared<BarHeight>(kInitialBarHeight));
  // An empty object is enough for these two, since their folder argument may be absent, so the
  // request gets past the argument checks and reaches the failing body.
  for (const char* cmd : {"db_init", "db_relocate"}) {
    auto answer = own.dispatch(cmd, json::object(), nullptr);
    ASSERT_TRUE(answer && !answer->ok());
    EXPECT_EQ(answer->error(), "no such table: ledger");
  }
  // These need real arguments, or they would be refused before the body ran. The batch asks for
  // `more`, so this also shows that a failed first part answers its error and not an id.
  for (const auto& [cmd, args] : {std::pair{"db_batch", json{{"statements", json::array()}, {"more", true}}},
                                  std::pair{"db_batch_rollback", json{{"batch", 3}}}}) {
    auto answer = own.dispatch(cmd, args, nullptr);
    ASSERT_TRUE(answer && !answer->ok());
    EXPECT_EQ(answer->error(), "no such table: ledger");
  }
  auto q = own.dispatch("db_query", json{{"sql", "x"}, {"params", json::array()}}, nullptr);
  ASSERT_TRUE(q && !q->ok());
  EXPECT_EQ(q->error(), "no such table: ledger");
  auto text = own.dispatch_json("db_query", json{{"sql", "x"}, {"params", json::array()}});
  ASSERT_TRUE(text && !text->ok());
  EXPECT_EQ(text->error(), "no such table: ledger");
}

// The test and OwnCommands hold the same BarHeight, so what the command stores can be read back
// through `bar`.
TEST(OwnCommands, SeatTrafficLightsStoresTheLastHeightAndSeatsWithIt) {
  RecordingDb db;
  auto bar = std::make_shared<BarHeight>(kInitialBarHeight);
  OwnCommands own(db, bar);
  std::vector<double> seated;
  SeatButtons seat = [&](double h) { seated.push_back(h); };
  EXPECT_EQ(bar->get(), 43.0);
  // The integer 52 is accepted as a number and reaches the seat function as the double 52.0.
  ASSERT_TRUE(own.dispatch("seat_traffic_lights", json{{"barHeight", 52}}, seat)->ok());
  ASSERT_TRUE(own.dispatch("seat_traffic_lights", json{{"barHeight", 72.8}}, seat)->ok());
  EXPECT_EQ(bar->get(), 72.8);
  EXPECT_EQ(seated, (std::vector<double>{52.0, 72.8}));
  // A refused request leaves the stored height alone.
  EXPECT_FALSE(own.dispatch("seat_traffic_lights", json{{"barHeight", false}}, seat)->ok());
  EXPECT_EQ(bar->get(), 72.8);
}

// Names match exactly: another case, a trailing space, an empty name or a plugin's name all miss.
// A miss is an empty optional and not an error, which leaves the caller free to look elsewhere.
TEST(OwnCommands, OtherNamesAreNotOurs) {
  RecordingDb db;
  OwnCommands own(db, std::make_shared<BarHeight>(kInitialBarHeight));
  for (const char* cmd : {"db_open", "DB_INIT", "db_query ", "", "plugin:fs|read_file"}) {
    EXPECT_FALSE(own.dispatch(cmd, json::object(), nullptr).has_value()) << cmd;
  }
  EXPECT_TRUE(db.calls.empty());
}

// describe_found supplies the "invalid type: ..." part of argument errors, so these texts must
// stay as they are. Scalars are shown with their value, sequences and maps by kind alone.
TEST(DescribeFound, NamesValuesTheWayTheInterfaceExpects) {
  const std::pair<const char*, const char*> cases[] = {
      {"null", "null"},
      {"true", "boolean `true`"},
      {"false", "boolean `false`"},
      {"5", "integer `5`"},
      {"-3", "integer `-3`"},
      {"18446744073709551615", "integer `18446744073709551615`"},
      {"2.5", "floating point `2.5`"},
      {"1.0", "floating point `1.0`"},
      {"1e21", "floating point `1000000000000000000000.0`"},
      {"0.00001", "floating point `0.00001`"},
      {R"("x")", "string \"x\""},
      {R"("a\"b\\c\nd\u0001")", "string \"a\\\"b\\\\c\\nd\\u{1}\""},
      {"[]", "sequence"},
      {"{}", "map"},
  };
  for (const auto& [text, want] : cases) EXPECT_EQ(describe_found(json::parse(text)), want) << text;
}

}  // namespace
}  // namespace velmarind::bridge
