// The real interface in the real window: the launch screen gives way to the
// root layout, which has opened the database through the bridge and shows
// the today screen, with nothing reported as an error on the way.
#include "support/app_session.hpp"

namespace velmarind::testing {
namespace {

using nlohmann::json;

class InterfaceEntry : public AppSession {};

// Collects console errors, uncaught errors and unhandled rejections from the
// moment the session is attached (the page may have started already).
constexpr const char* kCatchErrors = R"(
  window.__smokeErrors = [];
  const keep = (text) => window.__smokeErrors.push(text);
  const original = console.error.bind(console);
  console.error = (...args) => { keep(args.map(String).join(' ')); original(...args); };
  window.addEventListener('error', (e) => keep('error: ' + e.message));
  window.addEventListener('unhandledrejection', (e) => keep('rejection: ' + String(e.reason)));
)";

TEST_F(InterfaceEntry, LaunchScreenGivesWayToTheTodayScreen) {
  wd().execute(kCatchErrors);
  // The launch screen is removed once the root layout has rendered.
  wd().wait_for("return !document.getElementById('boot')", 20000);
  EXPECT_EQ(wd().execute("return !!document.querySelector('#root [data-testid=frame]')"), true);
  EXPECT_EQ(wd().execute("return location.pathname"), "/today");
  // The title follows the route in an effect of its own, which a loaded machine may run a frame later.
  wd().wait_for("return document.title === 'Today \u00b7 velmarind'", 10000);
  EXPECT_EQ(wd().execute("return document.querySelector('#root').innerText.includes('Today')"), true);

  // The store opened the database and seeded its singleton rows.
  auto rows = wd().invoke("db_query", {{"sql", "SELECT id FROM profile UNION ALL SELECT id FROM settings"},
                                       {"params", json::array()}});
  EXPECT_EQ(rows["value"], json::parse(R"([["singleton"], ["singleton"]])")) << rows.dump();
  EXPECT_EQ(wd().execute("return window.__smokeErrors"), json::array());
}

}  // namespace
}  // namespace velmarind::testing
