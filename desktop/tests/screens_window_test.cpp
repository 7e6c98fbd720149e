// The screens' main paths in the real window under openbox: a goal made
// through its form and opened from the list; a block added on the schedule,
// moved by a real pointer drag on the time grid, and still there after a
// restart.
#include <gtest/gtest.h>

#include <ctime>
#include <thread>

#include "support/app_session.hpp"
#include "support/page_scripts.hpp"
#include "support/window_manager.hpp"

namespace velmarind::testing {
namespace {

using nlohmann::json;

void pause_ms(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

std::string xdotool(const std::string& args) { return output_of("xdotool " + args); }

class ScreensWindow : public AppSession {
 protected:
  void SetUp() override {
    if (!have_window_manager_tools()) GTEST_SKIP() << "openbox, xdotool or xprop missing";
    wm_ = start_openbox();
    AppSession::SetUp();
    wd().wait_for("return !!document.querySelector('[data-testid=\"frame\"]')", 30000);
    window_ = app_window_id();
    ASSERT_FALSE(window_.empty());
  }

  void go(const std::string& path) { ASSERT_EQ(wd().execute(kGo, {path}), true); }
  void fill(const std::string& selector, const std::string& text) { ASSERT_EQ(wd().execute(kFill, {selector, text}), true) << selector; }

  json query(const std::string& sql) { return wd().invoke("db_query", {{"sql", sql}, {"params", json::array()}})["value"]; }

  // Polls the database until `sql` answers `expected` (writes reach it a moment after the screen).
  json settled(const std::string& sql, const json& expected) {
    json got;
    for (int i = 0; i < 100; ++i) {
      got = query(sql);
      if (got == expected) break;
      pause_ms(50);
    }
    return got;
  }

  // A page point (CSS pixels at scale 1) on the screen.
  [[nodiscard]] ScreenPoint on_screen(double x, double y) const {
    const auto at = window_position(window_);
    return {at.x + static_cast<int>(x), at.y + static_cast<int>(y)};
  }

  std::unique_ptr<ChildProcess> wm_;
  std::string window_;
};

TEST_F(ScreensWindow, MakesAGoalThroughItsFormAndOpensItFromTheList) {
  go("/goals");
  wd().wait_for("return [...document.querySelectorAll('button')].some((b) => b.textContent.trim() === 'New goal')", 20000);
  wd().execute("[...document.querySelectorAll('button')].find((b) => b.textContent.trim() === 'New goal').click()");
  wd().wait_for("return !!document.querySelector('[data-testid=\"new-goal-sheet\"] input[aria-label=\"Name\"]')", 10000);
  fill("[data-testid=\"new-goal-sheet\"] input[aria-label=\"Name\"]", "Run a half marathon");
  fill("[data-testid=\"new-goal-sheet\"] [aria-label=\"Stage 1\"]", "Base miles");
  const std::string create = "[...document.querySelectorAll('[data-testid=\"new-goal-sheet\"] button')].find((b) => b.textContent.trim() === 'Create goal')";
  wd().wait_for("return !" + create + ".disabled", 5000);
  wd().execute(create + ".click()");

  // The new goal continues into its first step.
  wd().wait_for("return location.pathname === '/tasks/new' && new URLSearchParams(location.search).has('firstFor')", 10000);
  const auto id = wd().execute("return new URLSearchParams(location.search).get('firstFor')").get<std::string>();
  EXPECT_EQ(settled("SELECT id, status FROM goals WHERE title = 'Run a half marathon'", json::array({json::array({id, "active"})})),
            json::array({json::array({id, "active"})}));

  go("/goals");
  const std::string card = "document.querySelector('[data-goal-card=\"" + id + "\"]')";
  wd().wait_for("return !!" + card, 10000);
  wd().execute(card + ".click()");
  wd().wait_for("return location.pathname === '/goals/" + id + "'", 10000);
  wd().wait_for("return !!document.querySelector('[data-testid=\"goal-detail\"]') && document.querySelector('[data-testid=\"goal-detail\"]').innerText.includes('Base miles')",
                10000);
  EXPECT_EQ(wd().execute("return document.querySelector('[data-testid=\"goal-detail\"]').innerText.includes('Run a half marathon')"), true);
}

TEST_F(ScreensWindow, AddsABlockOnTheScheduleAndMovesItWithARealDrag) {
  go("/schedule?view=day");
  wd().wait_for("return !!document.querySelector('[data-testid=\"grid-viewport\"]')", 20000);
  // Ten in the morning near the top of the grid: the first tile labelled 10:00.
  const std::string tile = "[...document.querySelectorAll('[aria-label^=\"New event\"]')].find((b) => b.getAttribute('aria-label').endsWith(' 10:00'))";
  wd().wait_for("return !!" + tile, 10000);
  wd().execute(tile + ".scrollIntoView({ block: 'start' })");
  wd().execute(tile + ".click()");
  wd().wait_for("return [...document.querySelectorAll('[role=\"tab\"]')].some((t) => t.textContent.trim() === 'Busy')", 10000);
  wd().execute("[...document.querySelectorAll('[role=\"tab\"]')].find((t) => t.textContent.trim() === 'Busy').click()");
  wd().wait_for("return !!document.querySelector('[data-testid=\"block-name\"]')", 5000);
  fill("[data-testid=\"block-name\"]", "Dentist");
  wd().execute("document.querySelector('[data-testid=\"block-add\"]').click()");

  const std::string chip = "[...document.querySelectorAll('[data-item-key^=\"b-\"]')].find((c) => c.textContent.includes('Dentist'))";
  wd().wait_for("return !!" + chip + " && !document.querySelector('[data-testid=\"block-name\"]')", 10000);
  const std::string stored = "SELECT (julianday(\"end\") - julianday(start)) * 1440, strftime('%s', start) FROM blocks WHERE title = 'Dentist'";
  json before;
  for (int i = 0; i < 100 && (before = query(stored)).empty(); ++i) pause_ms(50);
  ASSERT_EQ(before.size(), 1u) << before.dump();
  EXPECT_NEAR(before[0][0].get<double>(), 60.0, 0.01);
  const long start_before = std::stol(before[0][1].get<std::string>());

  // Press on the chip and move one hour (the grid's hour height) down, in small steps, from the
  // middle of the grid: near its edges a drag scrolls the grid.
  wd().execute(chip + ".scrollIntoView({ block: 'center' })");
  xdotool("windowactivate --sync " + window_);
  pause_ms(300);
  const auto box = wd().execute("const r = " + chip + ".getBoundingClientRect(); return [r.x + r.width / 2, r.y + 12];");
  const auto hour = wd().execute("return document.querySelector('[data-day-col]').getBoundingClientRect().height / 24").get<double>();
  const auto from = on_screen(box[0].get<double>(), box[1].get<double>());
  xdotool("mousemove " + std::to_string(from.x) + " " + std::to_string(from.y));
  pause_ms(150);
  xdotool("mousedown 1");
  pause_ms(250);
  constexpr int kSteps = 12;
  for (int i = 1; i <= kSteps; ++i) {
    xdotool("mousemove " + std::to_string(from.x) + " " + std::to_string(from.y + static_cast<int>(hour * i / kSteps)));
    pause_ms(40);
  }
  pause_ms(200);
  xdotool("mouseup 1");

  // Moved by an hour, still an hour long.
  json after;
  for (int i = 0; i < 100; ++i) {
    after = query(stored);
    if (after.size() == 1 && std::stol(after[0][1].get<std::string>()) != start_before) break;
    pause_ms(50);
  }
  ASSERT_EQ(after.size(), 1u);
  EXPECT_EQ(std::stol(after[0][1].get<std::string>()) - start_before, 3600);
  EXPECT_NEAR(after[0][0].get<double>(), 60.0, 0.01);

  restart();
  go("/schedule?view=day");
  wd().wait_for("return !!document.querySelector('[data-testid=\"grid-viewport\"]')", 30000);
  EXPECT_NO_THROW(wd().wait_for("return !!" + chip, 10000));
}

}  // namespace
}  // namespace velmarind::testing
