// Dragging the real window by the page's drag regions under openbox: a press
// and a pointer move on a marked element move the window, on an unmarked one
// they do not; a double press maximises and restores it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

#include "support/app_session.hpp"
#include "support/window_manager.hpp"

namespace velmarind::testing {
namespace {

// Two fixed boxes over the page, one marked as a drag region.
constexpr const char* kRegions = R"(
  for (const [id, top, marked] of [['drag-e2e', 200, true], ['plain-e2e', 400, false]]) {
    document.getElementById(id)?.remove();
    const el = document.createElement('div');
    el.id = id;
    if (marked) el.setAttribute('data-kestrin-drag-region', '');
    el.style.cssText = 'position:fixed;left:300px;width:400px;height:120px;z-index:2147483647;background:#345;top:' + top + 'px';
    document.body.appendChild(el);
  }
  return window.devicePixelRatio;
)";

void pause_ms(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

std::string xdotool(const std::string& args) { return output_of("xdotool " + args); }

class WindowDrag : public AppSession {
 protected:
  void SetUp() override {
    if (!have_window_manager_tools()) GTEST_SKIP() << "openbox, xdotool or xprop missing";
    wm_ = start_openbox();
    AppSession::SetUp();
    window_ = app_window_id();
    ASSERT_FALSE(window_.empty());
    // Boxes in page points; the screen is at scale 1.
    ASSERT_EQ(wd().execute(kRegions), 1);
    pause_ms(300);
  }

  // A screen point inside the box whose top is `top` page points down.
  [[nodiscard]] ScreenPoint inside_box(int top) const {
    const auto at = window_position(window_);
    return {at.x + 500, at.y + top + 60};
  }

  // Press, move in small steps by (dx, dy), release.
  static void drag(ScreenPoint from, int dx, int dy) {
    xdotool("mousemove " + std::to_string(from.x) + " " + std::to_string(from.y));
    pause_ms(150);
    xdotool("mousedown 1");
    pause_ms(300);
    constexpr int kSteps = 10;
    for (int i = 1; i <= kSteps; ++i) {
      xdotool("mousemove " + std::to_string(from.x + dx * i / kSteps) + " " + std::to_string(from.y + dy * i / kSteps));
      pause_ms(40);
    }
    pause_ms(200);
    xdotool("mouseup 1");
    pause_ms(400);
  }

  std::unique_ptr<ChildProcess> wm_;
  std::string window_;
};

TEST_F(WindowDrag, PressAndMoveOnADragRegionMovesTheWindow) {
  struct Case {
    const char* name;
    int box_top;
    bool moves;
  };
  const Case cases[] = {{"unmarked box", 400, false}, {"drag region", 200, true}};
  constexpr int kDx = 150, kDy = 90;
  for (const auto& c : cases) {
    const auto before = window_position(window_);
    drag(inside_box(c.box_top), kDx, kDy);
    const auto after = window_position(window_);
    if (c.moves) {
      EXPECT_NEAR(after.x - before.x, kDx, 4) << c.name;
      EXPECT_NEAR(after.y - before.y, kDy, 4) << c.name;
    } else {
      EXPECT_EQ(after.x, before.x) << c.name;
      EXPECT_EQ(after.y, before.y) << c.name;
    }
  }
}

TEST_F(WindowDrag, DoublePressOnADragRegionTogglesMaximise) {
  ASSERT_FALSE(is_maximized(window_));
  wd().execute("window.__presses = []; document.addEventListener('mousedown', (e) => window.__presses.push(e.detail), true)");
  for (const bool expect_maximized : {true, false}) {
    // The region is at the same page place whatever the window's size.
    const auto at = inside_box(200);
    xdotool("mousemove " + std::to_string(at.x) + " " + std::to_string(at.y));
    pause_ms(150);
    xdotool("click --repeat 2 --delay 80 1");
    bool reached = false;
    for (int i = 0; i < 50 && !reached; ++i) {
      pause_ms(100);
      reached = is_maximized(window_) == expect_maximized;
    }
    EXPECT_TRUE(reached) << (expect_maximized ? "maximise" : "restore") << "; presses seen "
                         << wd().execute("return window.__presses").dump();
    pause_ms(500);
  }
}

}  // namespace
}  // namespace velmarind::testing
