// The real binary under Xvfb, driven through WebKitWebDriver.
#include <fstream>
#include <thread>

#include "support/app_session.hpp"
#include "support/loopback_server.hpp"

namespace velmarind::testing {
namespace {

using nlohmann::json;

// The tests reach the program in two ways: scripts run in the page, and invoke, whose result holds
// ok with either value or error. Tests of stored data read it back with SQL, and restart() shows
// what outlives the process.
class Window : public AppSession {};

TEST_F(Window, OpensOnTheLaunchPageWithTheBridge) {
  // The entry page is served; the interface may already have routed on from it.
  EXPECT_EQ(wd().execute("return location.origin + ' ' + location.protocol"), "kestrin://localhost kestrin:");
  EXPECT_EQ(wd().execute("return !!document.getElementById('root')"), true);
  // Both type names are joined, so one comparison covers both functions: without listen the text
  // would be "functionundefined".
  EXPECT_EQ(wd().execute("return typeof window.__KESTRIN_INTERNALS__.invoke + typeof window.__KESTRIN_INTERNALS__.listen"),
            "functionfunction");
  // The page's own world never sees the host's message handler.
  EXPECT_EQ(wd().execute("return typeof (window.webkit && window.webkit.messageHandlers && "
                         "window.webkit.messageHandlers.kestrin)"),
            "undefined");
  // The inline launch script carries this response's nonce, not the placeholder.
  const auto nonce = wd().execute("return document.querySelector('script:not([src])').nonce");
  // get<std::string>() throws on any other JSON type, so a missing nonce has to stop the test
  // here.
  ASSERT_TRUE(nonce.is_string());
  EXPECT_EQ(nonce.get<std::string>().size(), 24u);
  auto rect = wd().window_rect();
  EXPECT_EQ(rect["width"], 1440);
  EXPECT_EQ(rect["height"], 900);
}

// Each refusal has its own cause: an unknown command, a missing or wrongly typed argument, a
// command the ACL denies, and one the platform does not support. With no arguments db_query names
// sql, and with sql given it names params, so one key is reported at a time. Texts are compared
// whole, so a change of wording fails here.
TEST_F(Window, AnswersAndRefusalsReachThePageAsValuesAndTexts) {
  struct Case {
    const char* cmd;
    json args;
    bool ok;
    json expect;  // the answer, or the exact error text
  };
  const Case cases[] = {
      {"seat_traffic_lights", {{"barHeight", 0}}, true, nullptr},
      {"db_open", json::object(), false, "Command db_open not found"},
      {"db_query", {{"sql", "select 1"}}, false,
       "invalid args `params` for command `db_query`: command db_query missing required key params"},
      {"db_query", json::object(), false,
       "invalid args `sql` for command `db_query`: command db_query missing required key sql"},
      {"db_init", {{"customDir", 5}}, false,
       "invalid args `customDir` for command `db_init`: invalid type: integer `5`, expected a string"},
      {"plugin:dialog|message", json::object(), false, "Command plugin:dialog|message not allowed by ACL"},
      {"plugin:fs|open", json::object(), false, "Command plugin:fs|open is not supported on this platform"},
  };
  for (const auto& c : cases) {
    auto r = wd().invoke(c.cmd, c.args);
    // ok is compared on its own because seat_traffic_lights answers null, and a missing value
    // would compare equal to null as well.
    EXPECT_EQ(r["ok"], c.ok) << c.cmd << " " << r.dump();
    EXPECT_EQ(c.ok ? r["value"] : r["error"], c.expect) << c.cmd;
  }
  // Rejections are the text itself, not an Error object.
  EXPECT_EQ(wd().execute_async("const done = arguments[0];"
                               "window.__KESTRIN_INTERNALS__.invoke('nope').catch((e) => done(typeof e));"),
            "string");
}

// Requests the host cannot read (so cannot answer by id) used to leave the
// caller's promise pending for ever, and deep nesting crashed the host.
TEST_F(Window, RequestsTheHostCannotReadStillSettleWithAnError) {
  // Both waits below give up by themselves after 5 seconds, so a request that never settles shows
  // as a wrong result and not as a script that never returns.
  ASSERT_EQ(wd().invoke("db_init")["ok"], true);
  // The table has to exist before the malformed insert, so that the count at the end can show that
  // no row got in.
  ASSERT_EQ(wd().invoke("db_execute", {{"sql", "CREATE TABLE t (v TEXT)"}, {"params", json::array()}})["ok"], true);
  // A lone surrogate survives JSON.stringify but is no valid JSON text.
  EXPECT_EQ(wd().execute_async(
                "const done = arguments[0];"
                "const never = new Promise((r) => setTimeout(() => r('never settled'), 5000));"
                "Promise.race([window.__KESTRIN_INTERNALS__.invoke('db_execute',"
                "  { sql: 'INSERT INTO t VALUES (?)', params: ['a\\ud800b'] }).then(() => 'resolved', (e) => e), never])"
                ".then(done);"),
            "malformed bridge request: not valid JSON text");

  // Raw request texts as a page script could send them; the replies are
  // watched on the document the bridge answers through.
  const std::string deep_params = R"({"id":424242,"cmd":"db_query","args":{"sql":"SELECT 1","params":)" +
                                  std::string(75000, '[') + std::string(75000, ']') + "}}";
  // Here the nesting sits in the id itself, which leaves no number to answer by. Both raw texts
  // have balanced brackets, so it is their depth and not their syntax that is put to the test.
  const std::string deep_id = R"({"id":)" + std::string(50000, '[') + "1" + std::string(50000, ']') + R"(,"cmd":"x"})";
  // The listener is added before anything is sent, so no reply can slip past it. The two texts
  // without a usable id go first: the third is answered only if the host has come through them.
  const json replies = wd().execute_async(
      "const [deepParams, deepId, done] = arguments;"
      "const seen = [];"
      // The interface's own requests are answered on the same document.
      "document.addEventListener('__kestrin_reply__', (e) => {"
      "  const reply = JSON.parse(e.detail);"
      "  if (reply.id === 424242) seen.push(reply);"
      "});"
      "const send = (text) => document.dispatchEvent(new CustomEvent('__kestrin_invoke__', { detail: text }));"
      "send(deepId); send('not json at all'); send(deepParams);"
      "const until = Date.now() + 5000;"
      "const look = () => (seen.length || Date.now() > until ? done(seen) : setTimeout(look, 20));"
      "look();",
      {deep_params, deep_id});
  // The id stands ahead of the deep part in the request text, and the refusal still comes back
  // under it.
  EXPECT_EQ(replies, (json::array({{{"id", 424242}, {"ok", false},
                                    {"error", "malformed bridge request: nested deeper than 256 levels"}}})));
  // The host is still there, and nothing was written.
  EXPECT_EQ(wd().invoke("db_query", {{"sql", "SELECT count(*) FROM t"}, {"params", json::array()}})["value"],
            json::parse("[[0]]"));
}

TEST_F(Window, DatabaseIsEncryptedAndSurvivesARestart) {
  ASSERT_EQ(wd().invoke("db_init")["ok"], true);
  auto wrote = wd().invoke("db_execute", {{"sql", "CREATE TABLE e2e (id TEXT PRIMARY KEY, n INTEGER)"},
                                          {"params", json::array()}});
  ASSERT_EQ(wrote["ok"], true) << wrote.dump();
  wrote = wd().invoke("db_execute", {{"sql", "INSERT INTO e2e VALUES (?, ?)"}, {"params", {"row-1", 42}}});
  ASSERT_EQ(wrote["ok"], true) << wrote.dump();

  std::ifstream key(app_data() / ".dbkey");
  std::string key_text((std::istreambuf_iterator<char>(key)), {});
  // The key is written without a line end, which would make 65 characters, and in lowercase,
  // though is_key_text takes either case.
  EXPECT_EQ(key_text.size(), 64u);
  EXPECT_EQ(key_text.find_first_not_of("0123456789abcdef"), std::string::npos);
  std::ifstream db(app_data() / "velmarind" / "velmarind.db", std::ios::binary);
  std::string head(16, '\0');
  // The read must succeed: a file shorter than 16 bytes would leave NULs in head, which differ
  // from the header and would pass the next check.
  ASSERT_TRUE(db.read(head.data(), 16));
  // A plain SQLite file begins with these 16 bytes, the last a NUL. The explicit length keeps that
  // NUL; without it the string would have 15 characters and differ from head even for a plain
  // file.
  EXPECT_NE(head, std::string("SQLite format 3\0", 16));

  // The new process starts with no open database, so db_init comes first. The row can be read
  // again only if the file is opened with the key stored by the first run.
  restart();
  ASSERT_EQ(wd().invoke("db_init")["ok"], true);
  auto rows = wd().invoke("db_query", {{"sql", "SELECT id, n FROM e2e"}, {"params", json::array()}});
  EXPECT_EQ(rows["value"], json::parse(R"([["row-1", 42]])")) << rows.dump();
}

// A batch in parts whose page is replaced before its last part is rolled
// back: the new page finds every old row, and its own requests, which would
// wait while a batch is open, are answered at once.
TEST_F(Window, ABatchLeftOpenByAPageThatReloadedIsRolledBack) {
  ASSERT_EQ(wd().invoke("db_init")["ok"], true);
  const auto statement = [](const std::string& sql) { return json{{"sql", sql}, {"params", json::array()}}; };
  ASSERT_EQ(wd().invoke("db_execute", statement("CREATE TABLE reload_probe (k TEXT)"))["ok"], true);
  ASSERT_EQ(wd().invoke("db_execute", statement("INSERT INTO reload_probe VALUES ('old')"))["ok"], true);
  // more keeps the batch open after these two statements, and the answer carries the id by which a
  // later part would join it. At this point the delete and the insert have run but are not
  // committed.
  const auto first = wd().invoke(
      "db_batch", {{"statements", {statement("DELETE FROM reload_probe"), statement("INSERT INTO reload_probe VALUES ('new')")}},
                   {"more", true}});
  ASSERT_EQ(first["ok"], true) << first.dump();
  // The id stays a JSON value, so that dump() gives its digits for the error text expected below:
  // id 7 would give "no open batch 7".
  const auto id = first["value"]["batch"];
  ASSERT_TRUE(id.is_number_unsigned()) << first.dump();

  reload_page(wd());
  // Seeing only "old" shows that both statements were undone: a commit would have left "new", and
  // a delete kept without its insert would have left no row.
  EXPECT_EQ(wd().invoke("db_query", statement("SELECT k FROM reload_probe"))["value"], json::parse(R"([["old"]])"));
  // A late part that names the old id is refused; it neither revives the batch nor starts a new
  // one.
  const auto late = wd().invoke("db_batch", {{"statements", json::array()}, {"batch", id}});
  EXPECT_EQ(late["error"], "no open batch " + id.dump()) << late.dump();
}

TEST_F(Window, HostEventsReachListenersUntilTheyUnlisten) {
  // Payloads are collected in an array, so the test can check how many arrived as well as what
  // they held.
  wd().execute(
      "window.__got = [];"
      "window.__unlisten = window.__KESTRIN_INTERNALS__.listen('e2e:ping', (p) => window.__got.push(p));");
  // The text </script> would end an inline script if the payload were pasted into one as it
  // stands, so it has to arrive unchanged.
  ASSERT_EQ(wd().invoke("plugin:event|emit", {{"event", "e2e:ping"}, {"payload", {{"n", 1}, {"s", "</script>"}}}})["ok"],
            true);
  // The first event must be seen before unlistening, or the listener could be gone before it was
  // delivered.
  EXPECT_EQ(wd().wait_for("return window.__got.length ? window.__got : null"),
            json::parse(R"([{"n":1,"s":"</script>"}])"));
  wd().execute("window.__unlisten()");
  ASSERT_EQ(wd().invoke("plugin:event|emit", {{"event", "e2e:ping"}, {"payload", 2}})["ok"], true);
  // A later event to a still-listening name proves the second one was delivered and ignored.
  wd().execute("window.__KESTRIN_INTERNALS__.listen('e2e:done', () => { window.__done = true; })");
  ASSERT_EQ(wd().invoke("plugin:event|emit", {{"event", "e2e:done"}})["ok"], true);
  // This relies on events arriving in the order they were emitted: once this one is seen, a second
  // ping that still reached the old listener would already have made the count 2.
  wd().wait_for("return window.__done === true");
  EXPECT_EQ(wd().execute("return window.__got.length"), 1);
}

TEST_F(Window, GrantsHoldOnEveryRouteOfTheProgramsPages) {
  // Routes carry query and fragment text the address keeps unescaped; the
  // page is still the program's own.
  for (const char* route : {"/today?q=a|b^{c}", "/tasks#x|y", "/x\\y"}) {
    // pushState changes the address without loading a document, so the same page and bridge go on
    // and only the address differs between the rounds.
    wd().execute("history.pushState(null, '', arguments[0])", {route});
    auto r = wd().invoke("plugin:event|emit", {{"event", "e2e:route"}});
    EXPECT_EQ(r["ok"], true) << route << " " << wd().execute("return location.href").dump() << " " << r.dump();
  }
}

TEST_F(Window, TheMainFrameStaysOnTheProgramsPages) {
  // The server really answers /away, so staying on the page cannot be put down to a load that
  // failed.
  LoopbackServer elsewhere(0, {{"/away", {"text/html", "<p>away</p>"}}});
  wd().execute("window.__marker = 1; location.href = arguments[0] + '/away';", {elsewhere.origin()});
  // Nothing signals a navigation that does not happen, so the test waits for a fixed time in which
  // a local page could have loaded.
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  EXPECT_EQ(wd().execute("return location.href.startsWith('kestrin://localhost/')"), true);
  EXPECT_EQ(wd().execute("return window.__marker"), 1);  // the same document, never replaced
  // New windows are refused as well.
  EXPECT_EQ(wd().execute("return window.open(arguments[0] + '/away') === null", {elsewhere.origin()}), true);
}

TEST_F(Window, AddsATaskOnTodayAndCompletesItWithItsQuality) {
  wd().wait_for("return !!document.querySelector('[data-testid=\"today-screen\"]')", 30000);
  // Quick add: the text field takes the title, Return adds it to today's list.
  wd().execute(
      "const field = document.querySelector('[data-coach-target=\"today.quickAdd\"] input');"
      "const set = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set;"
      "set.call(field, 'Window task');"
      "field.dispatchEvent(new Event('input', { bubbles: true }));"
      "field.dispatchEvent(new KeyboardEvent('keydown', { key: 'Enter', bubbles: true }));");
  // This is script text and not a held element: each use searches the page again, so it still
  // works after the list has been drawn anew.
  const std::string row =
      "Array.from(document.querySelectorAll('[data-section=\"today\"] [data-task-row]'))"
      ".find((r) => r.textContent.includes('Window task'))";
  // Until the task is listed, find() gives undefined, and the click on its checkbox below would
  // throw.
  wd().wait_for("return !!" + row);
  // An emptied field shows that the entry was taken and that the next title can be typed.
  EXPECT_EQ(wd().execute("return document.querySelector('[data-coach-target=\"today.quickAdd\"] input').value"), "");

  // A medium task asks how it went before it is completed.
  wd().execute(row + ".querySelector('[role=\"checkbox\"]').click()");
  wd().wait_for("return !!document.querySelector('[data-testid=\"quality-prompt\"] [data-quality=\"great\"]')");
  wd().execute("document.querySelector('[data-testid=\"quality-prompt\"] [data-quality=\"great\"]').click()");
  // wait_for hands back what the script returned, so the text can be compared directly. While the
  // span is missing or empty the script gives a falsy value and the wait goes on.
  EXPECT_EQ(wd().wait_for("const t = document.querySelector('[role=\"status\"][aria-live=\"polite\"] span');"
                          "return t && t.textContent"),
            "+25 XP");
  EXPECT_EQ(wd().wait_for("return " + row + ".querySelector('[role=\"checkbox\"]').getAttribute('aria-checked') === 'true'"),
            true);

  const std::string stored = "SELECT status, quality FROM tasks WHERE title = 'Window task'";
  auto done = [&] { return wd().invoke("db_query", {{"sql", stored}, {"params", json::array()}})["value"]; };
  // The page can show the task as done before the row is written, so the query is repeated up to
  // 100 times, 50 ms apart: about 5 seconds plus the queries. The check after the loop then
  // reports the last state if it never matched.
  for (int i = 0; i < 100 && done() != json::parse(R"([["done", "great"]])"); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(done(), json::parse(R"([["done", "great"]])"));
  // db_init is not invoked in this test: the query relies on the interface having opened the
  // database, so its screen is awaited before the row is read.
  restart();
  wd().wait_for("return !!document.querySelector('[data-testid=\"today-screen\"]')", 30000);
  EXPECT_EQ(done(), json::parse(R"([["done", "great"]])"));
}

TEST_F(Window, CreatesATaskInTheFormAndEditsItOnItsDetail) {
  wd().wait_for("return !!document.querySelector('[data-testid=\"rail\"] a[href=\"/tasks\"]')", 30000);
  wd().execute("document.querySelector('[data-testid=\"rail\"] a[href=\"/tasks\"]').click()");
  wd().wait_for("return !!document.querySelector('[data-coach-target=\"tasks.new\"]')");
  wd().execute("document.querySelector('[data-coach-target=\"tasks.new\"]').click()");
  wd().wait_for("return !!document.querySelector('[data-testid=\"task-form\"] input[aria-label=\"Title\"]')");
  // Hard sets the XP to 40; the title goes in through the field's own input event.
  wd().execute(
      "const form = document.querySelector('[data-testid=\"task-form\"]');"
      "Array.from(form.querySelectorAll('button')).find((b) => b.textContent === 'Hard').click();"
      "const field = form.querySelector('input[aria-label=\"Title\"]');"
      "const set = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set;"
      "set.call(field, 'Window form task');"
      "field.dispatchEvent(new Event('input', { bubbles: true }));");
  // The save button counts as ready only when the attribute reads exactly 'false'; a missing
  // attribute gives null and keeps the wait going. Clicking sooner could come before the form has
  // taken the title.
  wd().wait_for("return document.querySelector('[data-coach-target=\"taskForm.save\"]').getAttribute('aria-disabled') === 'false'");
  wd().execute("document.querySelector('[data-coach-target=\"taskForm.save\"]').click()");
  const std::string row =
      "Array.from(document.querySelectorAll('[data-task-row]')).find((r) => r.textContent.includes('Window form task'))";
  // Both conditions are needed: the form has to be gone, and the new row has to be in the list
  // before it can be opened.
  wd().wait_for("return !document.querySelector('[data-testid=\"task-form\"]') && !!" + row);

  const std::string stored = "SELECT title, difficulty, xp, notes FROM tasks WHERE title = 'Window form task'";
  auto saved = [&] { return wd().invoke("db_query", {{"sql", stored}, {"params", json::array()}})["value"]; };
  // A task saved without a note has null in notes, not an empty string. Difficulty and XP are read
  // together, so this also shows that choosing Hard stored 40.
  for (int i = 0; i < 100 && saved() != json::parse(R"([["Window form task", "hard", 40, null]])"); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(saved(), json::parse(R"([["Window form task", "hard", 40, null]])"));

  // The row opens the detail, where a note is saved as it is typed.
  wd().execute(row + ".querySelectorAll('button')[1].click()");
  wd().wait_for("return !!document.querySelector('[data-testid=\"task-detail\"] textarea[aria-label=\"Notes\"]')");
  // The text is set through the prototype's setter because a framework may override value on the
  // element itself and then ignore the input event as no change. The setter must belong to the
  // element's own kind: the one of HTMLInputElement would throw on a textarea.
  wd().execute(
      "const notes = document.querySelector('[data-testid=\"task-detail\"] textarea[aria-label=\"Notes\"]');"
      "const set = Object.getOwnPropertyDescriptor(HTMLTextAreaElement.prototype, 'value').set;"
      "set.call(notes, 'Bring water');"
      "notes.dispatchEvent(new Event('input', { bubbles: true }));");
  // Only the last column differs from the row saved before, so the edit must leave title,
  // difficulty and XP as they were.
  const json noted = json::parse(R"([["Window form task", "hard", 40, "Bring water"]])");
  // No save button is pressed for the note; the input event alone has to bring it into the
  // database.
  for (int i = 0; i < 100 && saved() != noted; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(saved(), noted);
  restart();
  wd().wait_for("return !!document.querySelector('[data-testid=\"frame\"]')", 30000);
  EXPECT_EQ(saved(), noted);
}

TEST_F(Window, CreatesAHabitAndChecksItInFromTheList) {
  // The script is kept in a string because it runs twice, before and after the restart. It finds
  // the link by its text.
  const std::string open_habits =
      "Array.from(document.querySelectorAll('[data-testid=\"rail\"] a')).find((a) => a.textContent.includes('Habits')).click()";
  wd().wait_for("return !!document.querySelector('[data-testid=\"today-screen\"]')", 30000);
  wd().execute(open_habits);
  wd().wait_for("return !!document.querySelector('[data-testid=\"habits-screen\"]')");

  // The new-habit form over the list: a name is all it needs.
  wd().execute("document.querySelector('[data-coach-target=\"habits.new\"]').click()");
  wd().wait_for("return !!document.querySelector('[data-coach-target=\"habitForm.name\"] input')");
  wd().execute(
      "const field = document.querySelector('[data-coach-target=\"habitForm.name\"] input');"
      "const set = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set;"
      "set.call(field, 'Window habit');"
      "field.dispatchEvent(new Event('input', { bubbles: true }));");
  // This form disables its button through the disabled property, where the task form uses
  // aria-disabled, so the two waits are not interchangeable.
  wd().wait_for("return !document.querySelector('[data-coach-target=\"habitForm.save\"]').disabled");
  wd().execute("document.querySelector('[data-coach-target=\"habitForm.save\"]').click()");
  // The search is limited to the positive section, so it also checks that a habit given only a
  // name is listed there.
  const std::string row =
      "Array.from(document.querySelectorAll('[data-section=\"positive\"] [data-habit-row]'))"
      ".find((r) => r.textContent.includes('Window habit'))";
  wd().wait_for("return !!" + row + " && !document.querySelector('[data-testid=\"habit-form\"]')");

  wd().execute(row + ".querySelector('[role=\"checkbox\"]').click()");
  EXPECT_EQ(wd().wait_for("const t = document.querySelector('[role=\"status\"][aria-live=\"polite\"] span');"
                          "return t && t.textContent"),
            "+5 XP, streak 1");

  // json_array_length counts the entries of the JSON array in check_ins. The ledger subquery is
  // not tied to this habit: it counts the entries of all habits, so it fits only while no other
  // habit has been checked in.
  const std::string stored =
      "SELECT h.xp_per_check_in, json_array_length(h.check_ins), (SELECT count(*) FROM ledger WHERE source_type = 'habit') "
      "FROM habits h WHERE h.title = 'Window habit'";
  auto habit = [&] { return wd().invoke("db_query", {{"sql", stored}, {"params", json::array()}})["value"]; };
  // That is 5 XP per check-in, one check-in and one ledger entry. A click counted twice would give
  // [5, 2, 2] if each check-in wrote its own entry.
  const json expected = json::parse("[[5, 1, 1]]");
  for (int i = 0; i < 100 && habit() != expected; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(habit(), expected);

  restart();
  wd().wait_for("return !!document.querySelector('[data-testid=\"today-screen\"]')", 30000);
  wd().execute(open_habits);
  // The row may not be drawn yet after the restart, so the script tests it for presence before
  // reading the attribute. A checked box here shows that the check-in came back from storage and
  // was not just page state.
  EXPECT_EQ(wd().wait_for("const r = " + row + "; return !!r && r.querySelector('[role=\"checkbox\"]').getAttribute('aria-checked') === 'true'"),
            true);
}

}  // namespace
}  // namespace velmarind::testing
