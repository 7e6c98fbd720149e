#include "shell/application.hpp"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "bridge/message.hpp"
#include "paths/app_data.hpp"
#include "shell/gtk_handles.hpp"

namespace velmarind::shell {

struct Application::Impl {
  app::Context context;
  bridge::Router* router = nullptr;
  bridge::ServiceRegistry* services = nullptr;
  SetupHook setup;
  ShellOptions options;
  GtkApplication* gtk_app = nullptr;
  WebKitWebContext* web_context = nullptr;
  WebKitNetworkSession* session = nullptr;
  std::unique_ptr<MainWindow> window;
  bool software_gl = false;
  int exit_status = 0;

  ~Impl() {
    window.reset();
    if (session != nullptr) g_object_unref(session);
    if (web_context != nullptr) g_object_unref(web_context);
    if (gtk_app != nullptr) g_object_unref(gtk_app);
  }
};

namespace {

constexpr int kStartFailure = 101;

void on_activate(GtkApplication*, gpointer data) {
  auto& app = *static_cast<Application::Impl*>(data);
  if (app.window) {
    if (app.window->impl().window != nullptr) gtk_window_present(app.window->impl().window);
    return;
  }
  app.window = create_main_window(WindowSetup{app.gtk_app, app.web_context, app.session, &app.context.config.window,
                                              app.router, app.services->page_scripts(), app.options.automation,
                                              app.software_gl});
  if (!app.window) {
    std::fprintf(stderr, "error while running kestrin application: the window could not be created\n");
    app.exit_status = kStartFailure;
    g_application_quit(G_APPLICATION(app.gtk_app));
    return;
  }
  MainWindow* window = app.window.get();
  app.services->set_emitter([window](std::string event, nlohmann::json payload) {
    window->emit(bridge::event_text(event, payload));
  });
  if (app.setup) app.setup(*window);
}

// A WebDriver session drives the window's own web view.
WebKitWebView* on_automation_view(WebKitAutomationSession*, gpointer data) {
  auto& app = *static_cast<Application::Impl*>(data);
  if (!app.window || app.window->impl().view == nullptr) return nullptr;
  return app.window->impl().view;
}

void on_automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer data) {
  auto& app = *static_cast<Application::Impl*>(data);
  WebKitApplicationInfo* info = webkit_application_info_new();
  webkit_application_info_set_name(info, app.context.config.product_name.c_str());
  unsigned major = 0, minor = 0, micro = 0;
  std::sscanf(app.context.config.version.c_str(), "%u.%u.%u", &major, &minor, &micro);
  webkit_application_info_set_version(info, static_cast<guint64>(major), static_cast<guint64>(minor),
                                      static_cast<guint64>(micro));
  webkit_automation_session_set_application_info(session, info);
  webkit_application_info_unref(info);
  g_signal_connect(session, "create-web-view", G_CALLBACK(on_automation_view), data);
}

Result<std::filesystem::path> make_dir(const std::filesystem::path& dir) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) return fail("cannot create " + dir.string() + ": " + ec.message());
  return dir;
}

}  // namespace

static bool has_gpu_render_node() {
  std::error_code ec;
  return std::filesystem::exists("/dev/dri/renderD128", ec);
}

// Without a GPU, GTK's GL renderer runs in software inside this process and
// costs about 55 MiB more than the cairo renderer while drawing no faster
// (see bench/idle-memory.mjs); an explicit GSK_RENDERER is always kept.
static void choose_renderer() {
  if (std::getenv("GSK_RENDERER") != nullptr) return;
  if (!has_gpu_render_node()) setenv("GSK_RENDERER", "cairo", 0);
}

Application::Application(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Application::~Application() = default;

Result<std::unique_ptr<Application>> Application::create(app::Context context, bridge::Router& router,
                                                         bridge::ServiceRegistry& services, SetupHook setup,
                                                         ShellOptions options) {
  choose_renderer();
  if (!gtk_init_check()) return fail("cannot open the display");
  auto impl = std::make_unique<Impl>();
  impl->context = std::move(context);
  impl->router = &router;
  impl->services = &services;
  impl->setup = std::move(setup);
  impl->options = options;
  impl->software_gl = !has_gpu_render_node();

  // Website data (local storage above all) lives beside the database's key,
  // so it survives restarts.
  auto base = paths::app_data_dir();
  if (!base) return fail(base.error());
  auto data_dir = make_dir(base.value() / "webview" / "data");
  if (!data_dir) return fail(data_dir.error());
  auto cache_dir = make_dir(base.value() / "webview" / "cache");
  if (!cache_dir) return fail(cache_dir.error());
  impl->session = webkit_network_session_new(data_dir.value().c_str(), cache_dir.value().c_str());

  impl->web_context = webkit_web_context_new();
  register_kestrin_scheme(impl->web_context, impl->context);
  if (options.automation) {
    webkit_web_context_set_automation_allowed(impl->web_context, TRUE);
    g_signal_connect(impl->web_context, "automation-started", G_CALLBACK(on_automation_started), impl.get());
  }

  if (auto r = services.init_all(); !r) return fail(r.error());

  // Several copies may run side by side, as separate processes.
  impl->gtk_app = gtk_application_new(impl->context.config.identifier.c_str(), G_APPLICATION_NON_UNIQUE);
  g_signal_connect(impl->gtk_app, "activate", G_CALLBACK(on_activate), impl.get());
  return std::make_unique<Application>(std::move(impl));
}

int Application::run() {
  char arg0[] = "velmarind";
  char* argv[] = {arg0, nullptr};
  const int status = g_application_run(G_APPLICATION(impl_->gtk_app), 1, argv);
  return impl_->exit_status != 0 ? impl_->exit_status : status;
}

}  // namespace velmarind::shell
