#pragma once
// The GTK and WebKit objects behind the window, for the shell's and the
// platform services' sources only; nothing outside them includes this.

#include <gtk/gtk.h>
#include <webkit/webkit.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/context.hpp"
#include "bridge/router.hpp"
#include "config/app_config.hpp"
#include "shell/main_window.hpp"

namespace velmarind::shell {

inline constexpr const char* kBridgeWorld = "kestrin-bridge";
inline constexpr const char* kBridgeHandler = "kestrin";

struct MainWindow::Impl {
  std::string label;
  GtkWindow* window = nullptr;    // owned by the application
  GtkOverlay* overlay = nullptr;  // the web view, with room for widgets above it
  WebKitWebView* view = nullptr;  // null once the window is gone
  bridge::Router* router = nullptr;
  MainWindow* owner = nullptr;
  std::string host_load;  // the shell's own load of the page, until its navigation is decided
};

struct WindowSetup {
  GtkApplication* app;
  WebKitWebContext* context;
  WebKitNetworkSession* session;
  const config::WindowConfig* config;
  bridge::Router* router;
  std::vector<std::string> page_scripts;  // the services' scripts, page world
  bool automation;
  bool software_gl = false;  // no GPU: GL would run in software (llvmpipe)
};

// Creates, shows and loads the window; null when WebKit cannot make the view.
[[nodiscard]] std::unique_ptr<MainWindow> create_main_window(const WindowSetup& setup);

// Installs the bridge into a window's content manager (in main_window.cpp's
// view construction).
[[nodiscard]] WebKitUserContentManager* make_bridge_content(MainWindow::Impl& window,
                                                            const std::vector<std::string>& page_scripts);

// Runs `fn` on the main thread: now when already there, else soon.
void on_main_thread(std::function<void()> fn);

// Answers kestrin://localhost/ requests from the embedded files.
void register_kestrin_scheme(WebKitWebContext* context, const app::Context& app_context);

}  // namespace velmarind::shell
