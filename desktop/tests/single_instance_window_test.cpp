// One running copy per data folder: a second launch on the folder hands its
// launch to the running copy, whose window comes forward, and ends with
// status 0; a launch on another folder runs a window of its own; a copy that
// crashed leaves the folder free. Launched as a user launches it, on the
// test's session bus, under a window manager.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <thread>

#include "support/scratch_dir.hpp"
#include "support/window_manager.hpp"

namespace velmarind::testing {
namespace {

using namespace std::chrono_literals;

// The program run with XDG_DATA_HOME set to `data_home`; killed at the end
// if it still runs.
class Launch {
 public:
  explicit Launch(const std::filesystem::path& data_home) {
    std::vector<std::string> env_text;
    for (char** e = environ; *e != nullptr; ++e) {
      if (std::string_view(*e).starts_with("XDG_DATA_HOME=")) continue;
      env_text.emplace_back(*e);
    }
    env_text.push_back("XDG_DATA_HOME=" + data_home.string());
    std::vector<char*> env;
    for (auto& e : env_text) env.push_back(e.data());
    env.push_back(nullptr);
    std::string program = VELMARIND_TEST_BINARY;
    char* argv[] = {program.data(), nullptr};
    if (posix_spawn(&pid_, program.c_str(), nullptr, nullptr, argv, env.data()) != 0) pid_ = -1;
  }
  ~Launch() {
    if (pid_ > 0 && !status_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  Launch(const Launch&) = delete;
  Launch& operator=(const Launch&) = delete;

  [[nodiscard]] pid_t pid() const { return pid_; }
  // The exit status once the process ended within `wait`, or nothing while it runs.
  std::optional<int> exit_status(std::chrono::milliseconds wait) {
    for (auto waited = 0ms; !status_ && waited <= wait; waited += 100ms) {
      int raw = 0;
      if (::waitpid(pid_, &raw, WNOHANG) == pid_) status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
      else std::this_thread::sleep_for(100ms);
    }
    return status_;
  }
  void crash() {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    status_ = 128 + SIGKILL;
  }
  // The X id of its visible window, waiting for it to appear.
  std::string window(std::chrono::milliseconds wait = 30s) {
    for (auto waited = 0ms; waited <= wait; waited += 200ms) {
      auto id = output_of("xdotool search --onlyvisible --pid " + std::to_string(pid_) + " 2>/dev/null | head -1");
      while (!id.empty() && id.back() == '\n') id.pop_back();
      if (!id.empty()) return id;
      std::this_thread::sleep_for(200ms);
    }
    return {};
  }

 private:
  pid_t pid_ = -1;
  std::optional<int> status_;
};

bool hidden(const std::string& id) {
  return output_of("xprop -id " + id + " _NET_WM_STATE").find("_NET_WM_STATE_HIDDEN") != std::string::npos;
}

std::string active_window() {
  auto id = output_of("xdotool getactivewindow 2>/dev/null");
  while (!id.empty() && id.back() == '\n') id.pop_back();
  return id;
}

TEST(OneCopyPerDataFolder, ASecondLaunchBringsTheFirstWindowForward) {
  if (!have_window_manager_tools()) GTEST_SKIP() << "openbox, xdotool or xprop missing";
  ASSERT_NE(std::getenv("DBUS_SESSION_BUS_ADDRESS"), nullptr) << "needs a session bus (dbus-run-session)";
  auto wm = start_openbox();
  ScratchDir one, two;

  Launch first(one.path());
  const std::string window = first.window();
  ASSERT_FALSE(window.empty()) << "the first launch shows no window";
  output_of("xdotool windowminimize --sync " + window);
  ASSERT_TRUE(hidden(window)) << "the window could not be minimised for the test";

  Launch second(one.path());
  EXPECT_EQ(second.exit_status(20s), 0) << "a second launch on the same data folder must end, with status 0";
  bool forward = false;
  for (int i = 0; i < 50 && !forward; ++i, std::this_thread::sleep_for(100ms)) {
    forward = !hidden(window) && active_window() == window;
  }
  EXPECT_TRUE(forward) << "the running window did not come forward";
  EXPECT_FALSE(first.exit_status(0ms)) << "the running copy ended";

  // Another data folder is another copy, with its own window.
  Launch other(two.path());
  const std::string other_window = other.window();
  EXPECT_FALSE(other_window.empty()) << "a launch on another data folder shows no window";
  EXPECT_NE(other_window, window);
  EXPECT_FALSE(other.exit_status(0ms)) << "a launch on another data folder ended";

  // A copy that crashed leaves its folder to the next launch.
  first.crash();
  Launch after_crash(one.path());
  EXPECT_FALSE(after_crash.window().empty()) << "after a crash the data folder's next launch shows no window";
  EXPECT_FALSE(after_crash.exit_status(0ms));
}

}  // namespace
}  // namespace velmarind::testing
