// The rewards, statistics and profile screens in the real window: a reward
// made, checked off and paid, and the XP seen again on the other two screens.
#include <thread>

#include "support/app_session.hpp"

namespace velmarind::testing {
namespace {

using nlohmann::json;

class ProgressWindow : public AppSession {
 protected:
  void open(const std::string& href, const std::string& screen) {
    wd().wait_for("return !!document.querySelector('[data-testid=\"rail\"] a[href=\"" + href + "\"]')", 30000);
    wd().execute("document.querySelector('[data-testid=\"rail\"] a[href=\"" + href + "\"]').click()");
    wd().wait_for("return !!document.querySelector('[data-testid=\"" + screen + "\"]')", 30000);
  }
  json stored(const std::string& sql) { return wd().invoke("db_query", {{"sql", sql}, {"params", json::array()}})["value"]; }
};

TEST_F(ProgressWindow, MakesARecoveryRewardChecksItOffAndShowsTheXpElsewhere) {
  wd().wait_for("return !!document.querySelector('[data-testid=\"today-screen\"]')", 30000);
  open("/rewards", "rewards-screen");
  wd().execute(
      "Array.from(document.querySelectorAll('button')).find((b) => b.textContent === 'New reward').click()");
  wd().wait_for("return !!document.querySelector('[data-testid=\"reward-form\"] input')");
  wd().execute(
      "const field = document.querySelector('[data-testid=\"reward-form\"] input');"
      "const set = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set;"
      "set.call(field, 'Window walk');"
      "field.dispatchEvent(new Event('input', { bubbles: true }));");
  wd().wait_for(
      "const b = Array.from(document.querySelectorAll('[data-testid=\"reward-form\"] button'))"
      ".find((x) => x.textContent === 'Create'); return !!b && !b.disabled");
  wd().execute(
      "Array.from(document.querySelectorAll('[data-testid=\"reward-form\"] button'))"
      ".find((x) => x.textContent === 'Create').click()");

  const std::string row = "document.querySelector('[data-reward-row]')";
  wd().wait_for("return !!" + row + " && !document.querySelector('[data-testid=\"reward-form\"]')");
  wd().execute(row + ".querySelector('button[aria-label=\"Check off\"]').click()");
  EXPECT_EQ(wd().wait_for("const t = document.querySelector('[role=\"status\"][aria-live=\"polite\"] span');"
                          "return t && t.textContent"),
            "Credited, +8 XP");
  EXPECT_EQ(wd().wait_for("const r = document.querySelector('[data-history-row]'); return r && r.textContent.includes('Window walk')"),
            true);

  const std::string paid = "SELECT r.times_redeemed, l.xp_delta FROM rewards r JOIN ledger l ON l.source_id = r.id "
                           "WHERE r.title = 'Window walk' AND l.source_type = 'reward'";
  for (int i = 0; i < 100 && stored(paid) != json::parse("[[1, 8]]"); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(stored(paid), json::parse("[[1, 8]]"));

  open("/stats", "stats-screen");
  EXPECT_EQ(wd().wait_for("const x = document.querySelector('[data-testid=\"period-xp\"]'); return x && x.textContent"), "8");
  EXPECT_EQ(wd().wait_for("return !!document.querySelector('[data-testid=\"xp-chart\"] svg [data-peak-label]')"), true);
  open("/profile", "profile-screen");
  EXPECT_EQ(wd().wait_for("const x = document.querySelector('[data-testid=\"profile-total\"]'); return x && x.textContent"), "8");
}

}  // namespace
}  // namespace velmarind::testing
