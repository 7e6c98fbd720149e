// Dialogs in the real window at its smallest size and the largest interface
// scale: the tour-start dialog, taller than the window there, keeps its Start
// button on screen, where a press reaches it.
#include "support/app_session.hpp"
#include "support/page_scripts.hpp"

namespace velmarind::testing {
namespace {

using nlohmann::json;

class DialogWindow : public AppSession {};

// Presses "Larger" in the settings until the scale reads 140 %, as the user does.
constexpr const char* kLargest = R"(
  const larger = document.querySelector('[aria-label="Larger"]')?.closest('button');
  if (!larger) return false;
  for (let i = 0; i < 10; i++) larger.click();
  return getComputedStyle(document.querySelector('[data-testid="frame"]')).zoom;
)";

// WebKit gives rectangles under the zoom in the zoomed box's own units, the
// box covering the window: window points are those times the scale.
constexpr const char* kStartButton = R"(
  const scale = arguments[0];
  const start = document.querySelector('[data-testid="tour-start"]');
  const card = document.querySelector('[data-testid="dialog-card"]');
  const r = start.getBoundingClientRect();
  const c = card.getBoundingClientRect();
  const x = (r.left + r.width / 2) * scale, y = (r.top + r.height / 2) * scale;
  const hit = document.elementFromPoint(x, y);
  return {
    page: [innerWidth, innerHeight],
    start: [r.top * scale, r.bottom * scale],
    card: [c.top * scale, c.bottom * scale],
    hit: !!hit && start.contains(hit),
  };
)";

TEST_F(DialogWindow, TheTourStartDialogKeepsStartOnScreenAtTheSmallestWindowAndTheLargestScale) {
  wd().set_window_size(1100, 720);
  wd().wait_for("return !!document.querySelector('[data-testid=frame]')", 20000);
  wd().execute(kGo, {"/settings"});
  wd().wait_for("return !!document.querySelector('[aria-label=\"Larger\"]')", 20000);
  ASSERT_EQ(wd().execute(kLargest), "1.4");
  wd().execute("[...document.querySelectorAll('[role=\"button\"], button')].find((el) => el.textContent.includes('Take the tour')).click()");
  wd().wait_for(
      "const card = document.querySelector('[data-testid=\"dialog-card\"]');"
      "return !!card && getComputedStyle(card).opacity === '1' && !!document.querySelector('[data-testid=\"tour-start\"]')",
      20000);

  const json m = wd().execute(kStartButton, {1.4});
  ASSERT_TRUE(m.is_object()) << m.dump();
  const double height = m["page"][1];
  EXPECT_GE(m["card"][0].get<double>(), 0.0) << m.dump();
  EXPECT_LE(m["card"][1].get<double>(), height) << m.dump();
  EXPECT_GE(m["start"][0].get<double>(), 0.0) << m.dump();
  EXPECT_LE(m["start"][1].get<double>(), height) << m.dump();
  ASSERT_TRUE(m["hit"].get<bool>()) << m.dump();

  // The press at its centre starts the tour.
  wd().execute(
      "const s = document.querySelector('[data-testid=\"tour-start\"]').getBoundingClientRect();"
      "document.elementFromPoint((s.left + s.width / 2) * 1.4, (s.top + s.height / 2) * 1.4).click();");
  wd().wait_for("return JSON.parse(localStorage.getItem('velmarind-tour') ?? 'null')?.status === 'running'", 10000);
}

}  // namespace
}  // namespace velmarind::testing
