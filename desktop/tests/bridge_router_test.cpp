/*
 * Checks where the router sends a command, which responder gets the answer and how refusals are
 * worded. Most tests build a Fixture, which joins a router to a database that only counts calls
 * and to three registered services, one of them with a handler. A command goes in through
 * `invoke`; the test then compares the answer, the database's count and the list of handled
 * events. The last test drives the service registry without a router, to pin its order and its
 * stop at a failing init.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "bridge/router.hpp"

namespace velmarind::bridge {
namespace {

using nlohmann::json;

// Stands in for the database: it stores nothing and answers with empty successes. What matters is
// the count, which tells a test whether a command got as far as the database.
class NoDb final : public DatabaseCommands {
 public:
  int calls = 0;
  Result<std::optional<std::string>> init(const std::optional<std::string>&) override {
    // The comma operator bumps the count first and then yields its right side, which becomes the
    // Result.
    return ++calls, std::optional<std::string>{};
  }
  Result<json> query(std::string_view, const json&) override { return ++calls, json::array(); }
  Result<void> execute(std::string_view, const json&) override { return ++calls, Result<void>{}; }
  Result<std::optional<db::BatchId>> batch(std::optional<db::BatchId>, const std::vector<db::BatchStatement>&,
                                           bool) override {
    return ++calls, std::optional<db::BatchId>{};
  }
  Result<void> batch_rollback(db::BatchId) override { return ++calls, Result<void>{}; }
  // Not counted, so `calls` does not tell whether anyone asked for the open batch.
  std::optional<db::BatchId> open_batch() override { return std::nullopt; }
  Result<void> relocate(const std::optional<std::string>&) override { return ++calls, Result<void>{}; }
};

// Grants for window "main" on local pages only.
const std::set<std::string, std::less<>> kGrants = {"plugin:fs|read_file", "plugin:event|emit",
                                                    "plugin:dialog|open"};

bool granted(std::string_view window, std::string_view page, std::string_view command) {
  return window == "main" && page.starts_with("kestrin://localhost/") && kGrants.contains(command);
}

// Members are built in the order they are declared. `own` is made from `db`, and `router` from
// `own` and `services`, so the router must stay below them.
struct Fixture {
  NoDb db;
  OwnCommands own{db, std::make_shared<BarHeight>(kInitialBarHeight)};
  ServiceRegistry services;
  Router router{own, services, granted};
  std::vector<std::string> handled;

  Fixture() {
    // "fs" and "dialog" get no handler, so a granted command to either one ends in the "not
    // supported" answer.
    for (const char* name : {"fs", "dialog", "event"}) services.add(name);
    // Adding a name a second time gives back the entry already there, to which the handler is
    // attached. The handler holds `this`, so a Fixture must stay where it was built.
    services.add("event").on_sync("emit", [this](const json& args) -> Result<json> {
      handled.push_back("emit " + args.dump());
      return json(nullptr);
    });
  }

  // Sends one command with the value responder alone and hands its answer back as a return value.
  // This works only for commands that answer before `invoke` returns, since the responder writes
  // to a local variable.
  Result<json> call(std::string_view command, const json& args = json::object(), std::string_view window = "main",
                    std::string_view page = "kestrin://localhost/index.html") {
    std::optional<Result<json>> answer;
    router.invoke(Caller{window, page, nullptr}, command, args, [&](Result<json> r) { answer.emplace(std::move(r)); });
    EXPECT_TRUE(answer.has_value()) << command;
    // An absent answer has already failed the expectation above; the substitute error keeps the
    // test from reading an empty optional.
    return answer ? std::move(*answer) : Result<json>(fail("no answer"));
  }
};

// Both responders are watched in each case, so an answer given twice or to the wrong one fails.
// For "db_query" the value count must be 0 and the text set; for "nope" the count must be 1 and
// the text unset, so a refusal also goes to the value responder.
TEST(Router, RowAnswersGoToTheTextResponderWhenOneIsGiven) {
  Fixture f;
  const json query_args = {{"sql", "select 1"}, {"params", json::array()}};
  struct Case {
    const char* command;
    json args;
    bool as_text;
  };
  const Case cases[] = {
      {"db_query", query_args, true},
      {"db_query", json::object(), true},  // argument errors too
      {"db_execute", query_args, false},
      {"db_init", json::object(), false},
      {"nope", json::object(), false},
      {"plugin:event|emit", {{"event", "x"}}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    int values = 0;
    std::optional<Result<std::string>> text;
    f.router.invoke(
        Caller{"main", "kestrin://localhost/index.html", nullptr}, c.command, c.args,
        [&](Result<json>) { ++values; }, [&](Result<std::string> r) { text.emplace(std::move(r)); });
    EXPECT_EQ(values, c.as_text ? 0 : 1);
    EXPECT_EQ(text.has_value(), c.as_text);
  }
  // Without one, db_query answers its value as before.
  auto rows = f.call("db_query", query_args);
  ASSERT_TRUE(rows.ok());
  EXPECT_EQ(rows.value(), json::array());
}

// The cases also fix the order of the checks. "plugin:nosuch|x" has no grant either, yet is "not
// found", so the service is looked up before the grant. "plugin:dialog|message" has no handler
// either, yet is "not allowed", so the grant comes before the handler. "plugin:fs" lacks the bar
// and a command after it, and counts as not found.
TEST(Router, RefusalsNameTheFullCommand) {
  struct Case {
    const char* command;
    const char* window;
    const char* page;
    const char* error;
  };
  const Case cases[] = {
      {"db_open", "main", "kestrin://localhost/index.html", "Command db_open not found"},
      {"plugin:nosuch|x", "main", "kestrin://localhost/index.html", "Command plugin:nosuch|x not found"},
      {"plugin:fs", "main", "kestrin://localhost/index.html", "Command plugin:fs not found"},
      {"plugin:dialog|message", "main", "kestrin://localhost/index.html",
       "Command plugin:dialog|message not allowed by ACL"},
      {"plugin:fs|remove", "main", "kestrin://localhost/index.html", "Command plugin:fs|remove not allowed by ACL"},
      {"plugin:fs|read_file", "other", "kestrin://localhost/index.html",
       "Command plugin:fs|read_file not allowed by ACL"},
      {"plugin:fs|read_file", "main", "http://127.0.0.1:9/", "Command plugin:fs|read_file not allowed by ACL"},
      {"plugin:fs|read_file", "main", "kestrin://localhost/index.html",
       "Command plugin:fs|read_file is not supported on this platform"},
      {"plugin:dialog|open", "main", "kestrin://localhost/x", "Command plugin:dialog|open is not supported on this platform"},
  };
  for (const auto& c : cases) {
    // A new Fixture for each case, so the zero count and the empty list below speak for that case
    // alone.
    Fixture f;
    auto answer = f.call(c.command, json::object(), c.window, c.page);
    ASSERT_FALSE(answer.ok()) << c.command;
    EXPECT_EQ(answer.error(), c.error);
    EXPECT_EQ(f.db.calls, 0);
    EXPECT_TRUE(f.handled.empty());
  }
}

TEST(Router, GrantedServiceCommandsReachTheirHandler) {
  Fixture f;
  auto answer = f.call("plugin:event|emit", json{{"event", "x"}});
  ASSERT_TRUE(answer.ok()) << answer.error();
  // `dump` without an indent writes no spaces, hence the compact text. The arguments must reach
  // the handler unchanged.
  EXPECT_EQ(f.handled, std::vector<std::string>{R"(emit {"event":"x"})"});
}

TEST(Router, OwnCommandsNeedNoGrant) {
  Fixture f;
  // Even from a window without grants, the program's own commands run.
  auto answer = f.call("db_init", json::object(), "other", "kestrin://localhost/index.html");
  ASSERT_TRUE(answer.ok()) << answer.error();
  // One call shows that the answer came from the database, not from an earlier step of the router.
  EXPECT_EQ(f.db.calls, 1);
}

TEST(ServiceRegistry, KeepsRegistrationOrderAndStopsAtTheFirstFailingInit) {
  ServiceRegistry services;
  std::vector<std::string> ran;
  for (const char* name : {"fs", "dialog", "updater"}) {
    // `ran` is captured by reference because the inits run later, in `init_all`. `name` is copied,
    // but it points to a string literal, which outlives the loop.
    services.add(name).on_init([&ran, name]() -> Result<void> {
      ran.emplace_back(name);
      // Wrapped in a string_view so that the text is compared and not the pointers.
      if (std::string_view(name) == "dialog") return fail("no portal");
      return {};
    });
  }
  services.add("fs");  // already there: keeps its place
  EXPECT_EQ(services.names(), (std::vector<std::string>{"fs", "dialog", "updater"}));
  auto r = services.init_all();
  ASSERT_FALSE(r.ok());
  // The registry puts the failing service's name before its error. "updater" comes after "dialog",
  // so its init must not have run.
  EXPECT_EQ(r.error(), "dialog: no portal");
  EXPECT_EQ(ran, (std::vector<std::string>{"fs", "dialog"}));
}

}  // namespace
}  // namespace velmarind::bridge
