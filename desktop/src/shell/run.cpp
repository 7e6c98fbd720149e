// Process start-up: shared state, platform services, the command bridge and
// the application context, then the event loop.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string_view>

#include "acl/grants.hpp"
#include "app/context_thread.hpp"
#include "app/run.hpp"
#include "bridge/bar_height.hpp"
#include "bridge/db_commands.hpp"
#include "bridge/event_service.hpp"
#include "bridge/own_commands.hpp"
#include "bridge/router.hpp"
#include "bridge/services.hpp"
#include "db/db.hpp"
#include "shell/application.hpp"
#include "shell/timer.hpp"
#include "shell/window_buttons.hpp"
#include "services/platform_services.hpp"

namespace velmarind::app {
namespace {

constexpr int kStartFailure = 101;

// Platform services, in the order they are registered and initialised.
constexpr std::string_view kPlatformServices[] = {"fs", "dialog", "updater", "process", "oauth", "opener",
                                                  "notification"};
// The shell's own core services.
constexpr std::string_view kCoreServices[] = {"path", "event", "window", "webview", "app",
                                              "resources", "image", "menu", "tray"};

bool started_for_automation(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--automation") == 0) return true;
  }
  return false;
}

int start_failure(const char* what, const std::string& why) {
  std::fprintf(stderr, "%s: %s\n", what, why.c_str());
  return kStartFailure;
}

}  // namespace

int run(int argc, char** argv) {
  auto bar = std::make_shared<bridge::BarHeight>(bridge::kInitialBarHeight);

  shell::ShellOptions options;
  options.automation = started_for_automation(argc, argv);

  bridge::ServiceRegistry services;
  for (auto name : kPlatformServices) services.add(name);

  db::DbState db_state;
  bridge::DbStateCommands db_commands(db_state);
  bridge::SharedBarHeight registered_bar = bar;

  bridge::OwnCommands own(db_commands, registered_bar);

  shell::Application::SetupHook setup = [hook_bar = bar, &services](shell::MainWindow& window) {
    shell::on_app_ready(window, hook_bar);
    shell::follow_button_labels(window, services);
  };

  auto thread = spawn_context_thread(kContextThreadName, kContextThreadStack,
                                     [tables = built_in_tables()] { return build_context(tables); });
  if (!thread) return start_failure("unable to create thread with 8MiB stack", thread.error());
  auto context = thread.value().join();
  if (!context) {
    std::fputs("the generated Kestrin `Context` panicked during creation\n", stderr);
    return kStartFailure;
  }

  for (auto name : kCoreServices) services.add(name);
  bridge::register_event_service(services);
  if (auto installed = services::install_platform_services(services, db_state); !installed) {
    return start_failure("error while running kestrin application", installed.error());
  }
  bridge::Router router(
      own, services,
      [](std::string_view window, std::string_view page, std::string_view command) {
        return acl::authorize(window, page, command).ok();
      },
      shell::after);
  auto shell = shell::Application::create(std::move(*context), router, services, std::move(setup), options);
  if (!shell) return start_failure("error while running kestrin application", shell.error());
  return shell.value()->run();
}

}  // namespace velmarind::app
