// Two devices in real windows, each the app on a data folder of its own,
// signed in to one account on the backend stand-in: a task made on the first
// reaches the second through the encrypted sync, and a rename made on the
// second comes back to the first.
#include <chrono>
#include <memory>
#include <thread>

#include "support/account_stand_ins.hpp"
#include "support/app_session.hpp"

namespace velmarind::testing {
namespace {

using nlohmann::json;

constexpr const char* kPassword = "two-devices-harbour-7";

json query(WebDriver& wd, const std::string& sql, const json& params) {
  const auto answer = wd.invoke("db_query", {{"sql", sql}, {"params", params}});
  return answer["ok"] == true ? answer["value"] : json(nullptr);
}

// One result row of `cells`, as db_query answers it.
json one_row(const json& cells) { return json::array({cells}); }

// Polls the database until `sql` answers `expected`; answers what it last read.
json settled(WebDriver& wd, const std::string& sql, const json& params, const json& expected, int timeout_s = 60) {
  json got;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(timeout_s);
  while (std::chrono::steady_clock::now() < until) {
    got = query(wd, sql, params);
    if (got == expected) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  return got;
}

// Presses the account card's "Sync now" as soon as it can be pressed (an
// automatic sync holds it busy for a moment); throws when it never can.
void press_sync_now(WebDriver& wd) {
  open_account_screen(wd);
  wd.wait_for("const b = [...document.querySelectorAll('[data-testid=\"account-card\"] button')]"
              "  .find((b) => b.textContent.trim() === 'Sync now' && !b.disabled);"
              "if (!b) return false; b.click(); return true;",
              60000);
}

class SyncWindow : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { stand_ins_ = std::make_unique<AccountStandIns>(std::vector<std::string>{"--control"}); }
  static void TearDownTestSuite() { stand_ins_.reset(); }
  void SetUp() override {
    VELMARIND_NEED_STAND_INS(stand_ins_->problem());
  }

  static inline std::unique_ptr<AccountStandIns> stand_ins_;
};

TEST_F(SyncWindow, TwoDevicesSignInEditSyncAndConverge) {
  // Both windows open at once, as two computers would be.
  AppInstance first;
  first.start();
  AppInstance second;
  second.start();
  WebDriver& a = first.wd();
  WebDriver& b = second.wd();
  const std::string email = fresh_email("two-devices");

  open_account_screen(a);
  ASSERT_NO_THROW(sign_up(a, email, kPassword));

  // A task made through the form on the first device.
  go_to(a, "/tasks/new");
  a.wait_for("return !!document.querySelector('[data-testid=\"task-form\"] input[aria-label=\"Title\"]')", 20000);
  ASSERT_TRUE(fill_labelled(a, "Title", "Water the ferns", "[data-testid=\"task-form\"]"));
  ASSERT_TRUE(press_button(a, "Create task"));
  const json made = settled(a, "SELECT count(*) FROM tasks WHERE title = ? AND deleted_at IS NULL", json::array({"Water the ferns"}), one_row(json::array({1})), 10);
  ASSERT_EQ(made, one_row(json::array({1})));
  const std::string id = query(a, "SELECT id FROM tasks WHERE title = ?", json::array({"Water the ferns"}))[0][0].get<std::string>();

  ASSERT_NO_THROW(press_sync_now(a));
  ASSERT_EQ(settled(a, "SELECT dirty FROM tasks WHERE id = ?", json::array({id}), one_row(json::array({0}))), one_row(json::array({0}))) << "the first device never pushed the task";
  // Rows leave the device only encrypted: the backend holds the task, yet no request carried its title.
  const auto held = http("GET", "http://127.0.0.1:54321/_control/account?email=" + email);
  EXPECT_GE(held.body.value("syncRows", 0), 1) << held.body.dump();
  const auto requests = http("GET", "http://127.0.0.1:54321/_control/requests");
  ASSERT_EQ(requests.status, 200);
  EXPECT_EQ(requests.body.dump().find("Water the ferns"), std::string::npos);

  // The second device signs in to the same account; its first sync brings the task.
  open_account_screen(b);
  ASSERT_NO_THROW(sign_in(b, email, kPassword));
  EXPECT_EQ(settled(b, "SELECT title, status, dirty FROM tasks WHERE id = ?", json::array({id}), one_row(json::array({"Water the ferns", "open", 0}))),
            one_row(json::array({"Water the ferns", "open", 0})));

  // Renamed on the task's own screen there, then synced.
  go_to(b, "/tasks/" + id);
  b.wait_for("return document.querySelector('textarea[aria-label=\"Title\"]')?.value === 'Water the ferns'", 20000);
  ASSERT_TRUE(fill_labelled(b, "Title", "Water the ferns and the basil"));
  ASSERT_EQ(settled(b, "SELECT title FROM tasks WHERE id = ?", json::array({id}), one_row(json::array({"Water the ferns and the basil"})), 10),
            one_row(json::array({"Water the ferns and the basil"})));
  ASSERT_NO_THROW(press_sync_now(b));
  ASSERT_EQ(settled(b, "SELECT dirty FROM tasks WHERE id = ?", json::array({id}), one_row(json::array({0}))), one_row(json::array({0}))) << "the second device never pushed the rename";

  // The first device pulls the rename; its screen shows it too.
  ASSERT_NO_THROW(press_sync_now(a));
  EXPECT_EQ(settled(a, "SELECT title, dirty FROM tasks WHERE id = ?", json::array({id}), one_row(json::array({"Water the ferns and the basil", 0}))),
            one_row(json::array({"Water the ferns and the basil", 0})));
  go_to(a, "/tasks/" + id);
  EXPECT_NO_THROW(a.wait_for("return document.querySelector('textarea[aria-label=\"Title\"]')?.value === 'Water the ferns and the basil'", 20000));
  EXPECT_EQ(query(a, "SELECT count(*) FROM tasks WHERE deleted_at IS NULL AND title LIKE 'Water the ferns%'", json::array()), one_row(json::array({1})));
}

}  // namespace
}  // namespace velmarind::testing
