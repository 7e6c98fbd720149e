#include "shell/application.hpp"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "app/instance_id.hpp"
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
  // Another copy runs on this data folder: this one only hands it the launch.
  bool remote = false;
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

// The application holding this data folder's name on the session bus.
GApplication* running_instance = nullptr;

void on_activate(GtkApplication*, gpointer data) {
  auto& app = *static_cast<Application::Impl*>(data);
  if (app.window) {
    // A second launch on this data folder: the window comes forward instead.
    if (GtkWindow* w = app.window->impl().window; w != nullptr) {
      gtk_window_unminimize(w);
      gtk_window_present(w);
    }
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
  // Once the window is gone the data folder is free for a new launch, even
  // while this process still winds down.
  g_signal_connect(window->impl().window, "destroy", G_CALLBACK(+[](GtkWidget*, gpointer) { release_instance(); }),
                   nullptr);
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

void release_instance() {
  if (running_instance == nullptr) return;
  GDBusConnection* bus = g_application_get_dbus_connection(running_instance);
  const char* id = g_application_get_application_id(running_instance);
  if (bus == nullptr || id == nullptr) return;
  GVariant* reply = g_dbus_connection_call_sync(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                "org.freedesktop.DBus", "ReleaseName", g_variant_new("(s)", id),
                                                G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, 2000, nullptr, nullptr);
  if (reply != nullptr) g_variant_unref(reply);
  running_instance = nullptr;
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

  auto base = paths::app_data_dir();
  if (!base) return fail(base.error());

  // One copy per data folder: two would each keep the database in memory
  // and save over the other's changes. Decided before anything of the
  // folder is touched. Without a session bus every launch runs on its own.
  const auto default_base = paths::default_app_data_dir();
  const std::string id = app::instance_id(impl->context.config.identifier, base.value(),
                                          default_base ? std::optional(default_base.value()) : std::nullopt);
  impl->gtk_app = gtk_application_new(id.c_str(), G_APPLICATION_DEFAULT_FLAGS);
  GError* error = nullptr;
  if (!g_application_register(G_APPLICATION(impl->gtk_app), nullptr, &error)) {
    const std::string why = error != nullptr ? error->message : "unknown error";
    g_clear_error(&error);
    return fail("cannot register the application: " + why);
  }
  if (g_application_get_is_remote(G_APPLICATION(impl->gtk_app))) {
    impl->remote = true;
    return std::make_unique<Application>(std::move(impl));
  }
  running_instance = G_APPLICATION(impl->gtk_app);

  // Website data (local storage above all) lives beside the database's key,
  // so it survives restarts.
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

  g_signal_connect(impl->gtk_app, "activate", G_CALLBACK(on_activate), impl.get());
  return std::make_unique<Application>(std::move(impl));
}

int Application::run() {
  char arg0[] = "velmarind";
  char* argv[] = {arg0, nullptr};
  // For a remote copy this asks the running one to come forward and ends.
  const int status = g_application_run(G_APPLICATION(impl_->gtk_app), 1, argv);
  return impl_->exit_status != 0 ? impl_->exit_status : status;
}

}  // namespace velmarind::shell
