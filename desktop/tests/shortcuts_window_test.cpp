// The keyboard shortcuts through real key presses on the real window under
// openbox: neither the host nor WebKitGTK takes a binding before the page,
// a go-to sequence and the command palette work, and this desktop's window
// never asks for a menu command (there is no global menu bar).
#include <gtest/gtest.h>

#include <thread>

#include "support/app_session.hpp"
#include "support/window_manager.hpp"

namespace velmarind::testing {
namespace {

void pause_ms(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// Records every key the page sees (after the app's own listener, which comes
// first) and every bridge command it sends from now on.
constexpr const char* kRecorder = R"(
  window.__keys = [];
  window.addEventListener('keydown', (e) => window.__keys.push({ key: e.key, ctrl: e.ctrlKey, handled: e.defaultPrevented }), true);
  window.__commands = [];
  const bridge = window.__KESTRIN_INTERNALS__;
  const invoke = bridge.invoke.bind(bridge);
  bridge.invoke = (cmd, args) => { window.__commands.push(cmd); return invoke(cmd, args); };
  return true;
)";

class WindowKeys : public AppSession {
 protected:
  void SetUp() override {
    if (!have_window_manager_tools()) GTEST_SKIP() << "openbox, xdotool or xprop missing";
    wm_ = start_openbox();
    AppSession::SetUp();
    wd().wait_for("return !!document.querySelector('[data-testid=\"frame\"]')", 30000);
    window_ = app_window_id();
    ASSERT_FALSE(window_.empty());
    output_of("xdotool windowactivate --sync " + window_);
    pause_ms(300);
    ASSERT_EQ(wd().execute(kRecorder), true);
  }

  // Presses keys the way a user does: X events to the focused window.
  static void press(const std::string& keys) {
    output_of("xdotool key --delay 60 " + keys);
    pause_ms(250);
  }

  [[nodiscard]] std::string path() { return wd().execute("return location.pathname").get<std::string>(); }

  std::unique_ptr<ChildProcess> wm_;
  std::string window_;
};

TEST_F(WindowKeys, EveryBindingReachesThePageAndRunsThere) {
  struct Case {
    const char* keys;
    const char* check;  // a script answering true once the shortcut ran
  };
  const Case cases[] = {
      {"ctrl+equal", "return getComputedStyle(document.querySelector('[data-testid=\"frame\"]')).zoom === '1.05'"},
      {"ctrl+minus ctrl+minus", "return getComputedStyle(document.querySelector('[data-testid=\"frame\"]')).zoom === '0.95'"},
      {"ctrl+0", "return getComputedStyle(document.querySelector('[data-testid=\"frame\"]')).zoom === '1'"},
      {"ctrl+b", "return document.querySelector('[data-testid=\"rail\"]').getBoundingClientRect().width === 60"},
      {"ctrl+b", "return document.querySelector('[data-testid=\"rail\"]').getBoundingClientRect().width > 60"},
      {"ctrl+slash", "return !!document.querySelector('[data-testid=\"shortcuts-sheet\"]')"},
      {"Escape", "return !document.querySelector('[data-testid=\"shortcuts-sheet\"]')"},
      {"ctrl+k", "return !!document.querySelector('[data-testid=\"palette\"]')"},
      {"ctrl+k", "return !document.querySelector('[data-testid=\"palette\"]')"},
      {"ctrl+comma", "return location.pathname === '/settings'"},
  };
  for (const auto& c : cases) {
    press(c.keys);
    EXPECT_NO_THROW(wd().wait_for(c.check, 5000)) << c.keys << "; keys seen " << wd().execute("return window.__keys").dump();
  }
  // Every press with Ctrl reached the page, and the page took each one.
  const auto keys = wd().execute("return window.__keys.filter((k) => k.ctrl && k.key !== 'Control')");
  EXPECT_EQ(keys.size(), 10u) << keys.dump();
  for (const auto& k : keys) EXPECT_EQ(k["handled"], true) << k.dump();
  // WebKit's own zoom stayed where it was.
  EXPECT_EQ(wd().execute("return window.devicePixelRatio"), 1);
}

TEST_F(WindowKeys, GoToSequenceAndPaletteThroughRealKeys) {
  press("g t");
  EXPECT_NO_THROW(wd().wait_for("return location.pathname === '/today'", 5000));
  press("g k");
  EXPECT_NO_THROW(wd().wait_for("return location.pathname === '/tasks'", 5000));
  // "g" then a key of no sequence: swallowed, so "n" does not open the form.
  press("g n");
  pause_ms(300);
  EXPECT_EQ(path(), "/tasks");

  press("ctrl+k");
  ASSERT_NO_THROW(wd().wait_for("return document.activeElement && document.activeElement.getAttribute('aria-label') === 'Search tasks, habits, goals...'", 5000));
  output_of("xdotool type --delay 40 'habits'");
  EXPECT_NO_THROW(wd().wait_for("return document.querySelector('[role=\"option\"][aria-selected=\"true\"]')?.dataset.key === 'a-/habits'", 5000));
  press("Return");
  EXPECT_NO_THROW(wd().wait_for("return location.pathname === '/habits' && !document.querySelector('[data-testid=\"palette\"]')", 5000));

  // Ctrl+Enter creates a task with the typed title and stays on the screen.
  press("ctrl+k");
  output_of("xdotool type --delay 40 'Water the ferns'");
  pause_ms(300);
  press("ctrl+Return");
  EXPECT_NO_THROW(wd().wait_for("return !document.querySelector('[data-testid=\"palette\"]')", 5000));
  EXPECT_EQ(path(), "/habits");
  press("ctrl+k");
  output_of("xdotool type --delay 40 'ferns'");
  EXPECT_NO_THROW(wd().wait_for("return !!document.querySelector('[data-key^=\"t-\"]')", 5000));
  press("Escape");

  // No menu command left the page on this desktop.
  const auto menu_calls = wd().execute("return window.__commands.filter((c) => c.startsWith('plugin:menu|'))");
  EXPECT_TRUE(menu_calls.empty()) << menu_calls.dump();
}

}  // namespace
}  // namespace velmarind::testing
