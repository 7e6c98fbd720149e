#include "config/app_config.hpp"

#include "config/build_settings.hpp"
#include "paths/app_data.hpp"

namespace velmarind::config {
namespace {

AppConfig make_config() {
  const BuildSettings& s = build_settings();
  return AppConfig{
      .product_name = "velmarind",
      .version = VELMARIND_VERSION,
      .identifier = paths::kBundleIdentifier,
      .window =
          WindowConfig{
              .label = "main",
              .title = "velmarind",
              .url = "index.html",
              .width = 1440,
              .height = 900,
              .min_width = 1100,
              .min_height = 720,
              .title_bar_style = TitleBarStyle::overlay,
              .hidden_title = true,
              .background = Rgba{0x07, 0x0A, 0x12, 0xFF},
              .background_throttling = false,
              .resizable = true,
              .maximizable = true,
              .minimizable = true,
              .closable = true,
              .decorations = true,
              .transparent = false,
              .fullscreen = false,
              .maximized = false,
              .centered = false,
              .focused = true,
              .visible = true,
              .always_on_top = false,
              .zoom_hotkeys = false,
          },
      .updater =
          UpdaterConfig{
              .endpoint = std::string(s.update_host) + "/desktop/latest.json",
              .public_key = std::string(s.update_public_key),
          },
  };
}

}  // namespace

const AppConfig& app_config() {
  static const AppConfig config = make_config();
  return config;
}

}  // namespace velmarind::config
