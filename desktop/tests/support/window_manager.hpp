#pragma once
// The real window under openbox: commands run on the test display, and where
// the window is.

#include <cstdio>
#include <memory>
#include <string>
#include <thread>

#include "webdriver.hpp"

namespace velmarind::testing {

// The standard output of a fixed command line the test builds itself.
inline std::string output_of(const std::string& command) {
  std::string out;
  if (FILE* p = ::popen(command.c_str(), "r")) {
    char buf[4096];
    std::size_t n = 0;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    ::pclose(p);
  }
  return out;
}

inline bool have_window_manager_tools() { return !output_of("command -v openbox xdotool xprop").empty(); }

// Starts openbox on the test display; it stops with the returned process.
inline std::unique_ptr<ChildProcess> start_openbox() {
  auto wm = std::make_unique<ChildProcess>(std::vector<std::string>{"openbox"});
  std::this_thread::sleep_for(std::chrono::milliseconds(700));
  return wm;
}

// The X id of the app's visible window, or "".
inline std::string app_window_id() {
  auto id = output_of("xdotool search --onlyvisible --name '^velmarind$' | head -1");
  while (!id.empty() && id.back() == '\n') id.pop_back();
  return id;
}

struct ScreenPoint {
  int x = 0;
  int y = 0;
};

// The top-left corner of the window's content on the screen.
inline ScreenPoint window_position(const std::string& id) {
  const auto geometry = output_of("xdotool getwindowgeometry --shell " + id);
  return {std::stoi(geometry.substr(geometry.find("X=") + 2)), std::stoi(geometry.substr(geometry.find("Y=") + 2))};
}

inline bool is_maximized(const std::string& id) {
  return output_of("xprop -id " + id + " _NET_WM_STATE").find("_NET_WM_STATE_MAXIMIZED") != std::string::npos;
}

}  // namespace velmarind::testing
