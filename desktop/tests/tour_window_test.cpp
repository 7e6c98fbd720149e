// The guided tour in the real window's engine, where scrollbars are overlays
// that WebKitGTK draws above every layer of the page: while a step shows, a
// form's scrollbar must not run across the bubble.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

#include "support/app_session.hpp"
#include "support/page_scripts.hpp"
#include "support/screen_pixels.hpp"

namespace velmarind::testing {
namespace {

using nlohmann::json;

class TourWindow : public AppSession {};

// A run stopped at "Save the goal", whose bubble stands above the create button, across the form's right edge.
constexpr const char* kStoreRun = R"(
  localStorage.setItem('velmarind-tour', JSON.stringify({
    status: 'running',
    sections: ['goals', 'finish'],
    stepId: 'goals.form.save',
    ctx: {},
    baseline: { tasks: {}, goals: {}, habits: {}, blocks: {}, rewards: {}, stages: {} },
  }));
)";

constexpr const char* kFormScroller = R"(
  window.__formScroller = [...document.querySelectorAll('[data-testid="new-goal-sheet"] div')]
    .find((el) => getComputedStyle(el).overflowY === 'auto' && el.scrollHeight > el.clientHeight + 1);
  return !!window.__formScroller;
)";

constexpr const char* kGeometry = R"(
  const box = (el) => { const r = el.getBoundingClientRect(); return [r.left, r.top, r.right, r.bottom]; };
  const bubble = document.querySelector('[data-testid="coach-bubble"]');
  return bubble && { bubble: box(bubble), scroller: box(window.__formScroller) };
)";

// Where the page's top left corner lies on the X screen: a marker of a colour nothing else uses.
std::array<int, 2> page_origin(WebDriver& wd) {
  wd.execute(
      "const m = document.createElement('div'); m.id = '__origin';"
      "m.style.cssText = 'position:fixed;left:0;top:0;width:6px;height:6px;background:rgb(255,0,255);z-index:2147483647';"
      "document.body.append(m);");
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  const json rect = wd.window_rect();
  const auto grab = grab_screen(std::max(0, rect["x"].get<int>()), std::max(0, rect["y"].get<int>()), rect["width"].get<int>(),
                                rect["height"].get<int>());
  wd.execute("document.getElementById('__origin').remove()");
  const auto found = grab.find({255, 0, 255});
  if (!found) throw std::runtime_error("page origin marker not on screen");
  return *found;
}

TEST_F(TourWindow, AFormScrollbarNeverRunsAcrossTheBubble) {
  wd().set_window_size(1440, 900);
  wd().wait_for("return !!document.querySelector('[data-testid=frame]')", 20000);
  reload_page(wd(), kStoreRun);
  wd().wait_for("return !!document.querySelector('[data-testid=\"tour-resume-pill\"]')", 20000);
  // The form is open and scrolled before the run goes on: its scroll area was made with a scrollbar.
  wd().execute(kGo, {"/goals/new"});
  wd().wait_for(kFormScroller, 20000);
  wd().execute("window.__formScroller.scrollTop = 120");
  wd().execute("document.querySelector('[data-testid=\"tour-resume-pill\"] button').click()");
  wd().wait_for("return !!document.querySelector('[data-testid=\"coach-bubble\"]')", 20000);
  std::this_thread::sleep_for(std::chrono::milliseconds(1200));
  wd().wait_for(kFormScroller);

  const json g = wd().execute(kGeometry);
  ASSERT_TRUE(g.is_object()) << g.dump();
  const double left = g["bubble"][0], top = g["bubble"][1], right = g["bubble"][2], bottom = g["bubble"][3];
  const double edge = g["scroller"][2], scroller_bottom = g["scroller"][3];
  // The layout this test relies on: the bubble spans the scroll area's right edge, low in the form.
  ASSERT_LT(left + 8, edge - 8) << g.dump();
  ASSERT_GT(right, edge) << g.dump();
  ASSERT_GT(std::min(bottom, scroller_bottom) - top, 60) << g.dump();

  const auto origin = page_origin(wd());
  // At the end of the form the scrollbar's thumb lies alongside the bubble; a scroll wakes it.
  wd().execute("window.__formScroller.scrollTop = window.__formScroller.scrollHeight");
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  wd().execute("window.__formScroller.scrollTop -= 4");
  const int x0 = origin[0] + static_cast<int>(std::floor(edge)) - 10, y0 = origin[1] + static_cast<int>(std::ceil(top)) + 4;
  const int rows = static_cast<int>(std::min(bottom, scroller_bottom) - top) - 8;
  const auto grab = grab_screen(x0, y0, 10, rows);

  // The bubble is a flat surface with lines of text: no column of it may hold a long unbroken stroke.
  const auto paper = grab_screen(origin[0] + static_cast<int>(left) + 6, y0, 1, 1).rgb(origin[0] + static_cast<int>(left) + 6, y0);
  for (int x = x0; x < x0 + 10; ++x) {
    int run = 0, longest = 0;
    for (int y = y0; y < y0 + rows; ++y) {
      const auto p = grab.rgb(x, y);
      const bool marked = std::abs(p[0] - paper[0]) + std::abs(p[1] - paper[1]) + std::abs(p[2] - paper[2]) > 24;
      run = marked ? run + 1 : 0;
      longest = std::max(longest, run);
    }
    EXPECT_LT(longest, 30) << "a stroke of " << longest << " pixels at x " << (x - origin[0]) << " across the bubble "
                           << g.dump();
  }

  // Once the tour ends, the form scrolls with its scrollbar again.
  wd().execute("document.querySelector('[data-testid=\"coach-bubble\"] button[aria-label]').click()");
  wd().wait_for("return [...document.querySelectorAll('[data-testid=\"coach-bubble\"] button')].some((b) => b.textContent === 'End tour')");
  wd().execute("[...document.querySelectorAll('[data-testid=\"coach-bubble\"] button')].find((b) => b.textContent === 'End tour').click()");
  wd().wait_for("return localStorage.getItem('velmarind-tour') === 'null'");
  EXPECT_EQ(wd().execute("return getComputedStyle(window.__formScroller).scrollbarWidth"), "thin");
}

}  // namespace
}  // namespace velmarind::testing
