#pragma once
// The application's built-in configuration: identity, the one window and the
// updater. Read once at start-up; nothing changes it while the program runs.

#include <cstdint>
#include <string>

namespace velmarind::config {

struct Rgba {
  std::uint8_t r, g, b, a;
  bool operator==(const Rgba&) const = default;
};

enum class TitleBarStyle {
  visible,
  overlay,  // the content reaches under a transparent title strip
};

struct WindowConfig {
  std::string label;
  std::string title;
  std::string url;  // embedded page
  int width;
  int height;
  int min_width;
  int min_height;
  TitleBarStyle title_bar_style;
  bool hidden_title;
  Rgba background;
  bool background_throttling;  // false: page timers keep full rate while hidden
  bool resizable;
  bool maximizable;
  bool minimizable;
  bool closable;
  bool decorations;
  bool transparent;
  bool fullscreen;
  bool maximized;
  bool centered;
  bool focused;
  bool visible;
  bool always_on_top;
  bool zoom_hotkeys;
};

struct UpdaterConfig {
  std::string endpoint;
  std::string public_key;  // Base64 of a minisign public-key file; empty when the build has none
};

struct AppConfig {
  std::string product_name;
  std::string version;
  std::string identifier;
  WindowConfig window;
  UpdaterConfig updater;
};

[[nodiscard]] const AppConfig& app_config();

}  // namespace velmarind::config
