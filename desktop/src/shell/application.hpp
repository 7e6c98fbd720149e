#pragma once
// The GTK application: one window "main" hosting the web view that shows the
// embedded interface, reachable from the page only through the bridge.

#include <functional>
#include <memory>

#include "app/context.hpp"
#include "bridge/router.hpp"
#include "bridge/services.hpp"
#include "common/result.hpp"

namespace velmarind::shell {

class MainWindow;

// Lets go of this data folder's name on the session bus, so a launch on the
// folder (the restarted program among them) runs as the folder's copy.
void release_instance();

struct ShellOptions {
  bool automation = false;  // started by a WebDriver: allow automation sessions
};

class Application {
 public:
  // Set-up hook: runs once, right after the window exists.
  using SetupHook = std::function<void(MainWindow&)>;

  // Builds the application from the context (display, web context, data
  // folders, services); fails with the reason when any of it cannot be made.
  [[nodiscard]] static Result<std::unique_ptr<Application>> create(app::Context context, bridge::Router& router,
                                                                    bridge::ServiceRegistry& services,
                                                                    SetupHook setup, ShellOptions options);
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // Runs the event loop; answers the process's exit status.
  int run();

  struct Impl;
  explicit Application(std::unique_ptr<Impl> impl);

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace velmarind::shell
