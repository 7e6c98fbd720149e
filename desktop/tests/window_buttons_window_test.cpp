// The window buttons on the real window under a window manager: where they
// are drawn for two strip heights, and that maximise does what it says.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <regex>
#include <sstream>
#include <thread>
#include <vector>

#include "support/app_session.hpp"
#include "support/window_manager.hpp"

namespace velmarind::testing {
namespace {

struct Box {
  int min_x = 1 << 30, min_y = 1 << 30, max_x = -1, max_y = -1;
  void add(int x, int y) {
    min_x = std::min(min_x, x);
    min_y = std::min(min_y, y);
    max_x = std::max(max_x, x);
    max_y = std::max(max_y, y);
  }
  [[nodiscard]] bool found() const { return max_x >= 0; }
  [[nodiscard]] double cx() const { return (min_x + max_x) / 2.0; }
  [[nodiscard]] double cy() const { return (min_y + max_y) / 2.0; }
};

struct Shot {
  Box close, maximize;
  int left = -1, top = -1;  // where the window's content starts
};

bool near(int r, int g, int b, int R, int G, int B, int tolerance) {
  return std::abs(r - R) <= tolerance && std::abs(g - G) <= tolerance && std::abs(b - B) <= tolerance;
}

constexpr int kCropW = 240, kCropH = 140;

// The top-left corner of the window, in screen pixels: the red and green
// buttons, and the first pixels past the window's own frame (the white and
// grey lines of its border), across a row and down a column the page leaves
// empty.
Shot look(int x, int y) {
  const std::string text = output_of("import -window root -crop " + std::to_string(kCropW) + "x" +
                                     std::to_string(kCropH) + "+" + std::to_string(x) + "+" + std::to_string(y) +
                                     " +repage txt:-");
  static const std::regex pixel(R"((\d+),(\d+):.*srgb\((\d+),(\d+),(\d+)\))");
  std::vector<bool> frame(kCropW * kCropH, true);
  Shot shot;
  std::istringstream lines(text);
  std::string line;
  std::smatch m;
  while (std::getline(lines, line)) {
    if (!std::regex_search(line, m, pixel)) continue;
    const int px = std::stoi(m[1]), py = std::stoi(m[2]);
    const int r = std::stoi(m[3]), g = std::stoi(m[4]), b = std::stoi(m[5]);
    if (px >= kCropW || py >= kCropH) continue;
    frame[py * kCropW + px] = near(r, g, b, 255, 255, 255, 0) || near(r, g, b, 205, 199, 194, 2) || (r + g + b == 0);
    if (near(r, g, b, 0xff, 0x5f, 0x57, 12)) shot.close.add(px, py);
    if (near(r, g, b, 0x28, 0xc8, 0x40, 12)) shot.maximize.add(px, py);
  }
  const int row = kCropH - 10, column = kCropW - 10;
  for (int px = 0; px < kCropW && shot.left < 0; ++px) {
    if (!frame[row * kCropW + px]) shot.left = px;
  }
  for (int py = 0; py < kCropH && shot.top < 0; ++py) {
    if (!frame[py * kCropW + column]) shot.top = py;
  }
  return shot;
}

class WindowButtonsOnScreen : public AppSession {
 protected:
  void SetUp() override {
    if (!have_window_manager_tools() || output_of("command -v import").empty()) {
      GTEST_SKIP() << "openbox, xdotool or imagemagick missing";
    }
    wm_ = start_openbox();
    AppSession::SetUp();
    window_ = app_window_id();
    ASSERT_FALSE(window_.empty());
    const auto at = window_position(window_);
    x_ = at.x;
    y_ = at.y;
  }

  Shot settled_look() {
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    return look(x_, y_);
  }

  std::unique_ptr<ChildProcess> wm_;
  std::string window_;
  int x_ = 0, y_ = 0;
};

TEST_F(WindowButtonsOnScreen, SeatedInTheStripAndMaximiseWorks) {
  struct Case {
    double bar;
  };
  // The interface's title strip reports its own height as soon as it mounts,
  // so each height is reported here rather than relying on the start value.
  const Case cases[] = {{43.0}, {52.0 * 1.4}};
  wd().wait_for("return !document.getElementById('boot')", 20000);
  Shot shot;
  for (const auto& c : cases) {
    ASSERT_EQ(wd().invoke("seat_traffic_lights", {{"barHeight", c.bar}})["ok"], true);
    shot = settled_look();
    ASSERT_TRUE(shot.left >= 0 && shot.top >= 0 && shot.close.found() && shot.maximize.found()) << "bar " << c.bar;
    const double left = shot.left, top = shot.top;
    // 14-point buttons: left edges at 16 and 62, centres 7 further.
    EXPECT_NEAR(shot.close.cx() - left, 23.0, 1.5) << "bar " << c.bar;
    EXPECT_NEAR(shot.maximize.cx() - left, 69.0, 1.5) << "bar " << c.bar;
    EXPECT_NEAR(shot.close.cy() - top, c.bar / 2.0, 1.5) << "bar " << c.bar;
    EXPECT_NEAR(shot.maximize.cy(), shot.close.cy(), 0.5) << "bar " << c.bar;
  }

  EXPECT_FALSE(is_maximized(window_));
  const int click_x = x_ + static_cast<int>(shot.maximize.cx());
  const int click_y = y_ + static_cast<int>(shot.maximize.cy());
  output_of("xdotool mousemove " + std::to_string(click_x) + " " + std::to_string(click_y) + " click 1");
  bool maximized = false;
  for (int i = 0; i < 50 && !maximized; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    maximized = is_maximized(window_);
  }
  EXPECT_TRUE(maximized);
}

}  // namespace
}  // namespace velmarind::testing
