// The window "main" and its web view.
#include <cstring>

#include "app/navigation_policy.hpp"
#include "app/page_server.hpp"
#include "shell/gtk_handles.hpp"

namespace velmarind::shell {
namespace {

constexpr const char* kThrottlingFeature = "HiddenPageDOMTimerThrottling";

void disable_feature(WebKitSettings* settings, const char* identifier) {
  WebKitFeatureList* features = webkit_settings_get_all_features();
  for (gsize i = 0; i < webkit_feature_list_get_length(features); ++i) {
    WebKitFeature* feature = webkit_feature_list_get(features, i);
    if (std::strcmp(webkit_feature_get_identifier(feature), identifier) == 0) {
      webkit_settings_set_feature_enabled(settings, feature, FALSE);
    }
  }
  webkit_feature_list_unref(features);
}

WebKitSettings* make_settings(bool software_gl) {
  WebKitSettings* settings = webkit_settings_new();
  webkit_settings_set_enable_javascript(settings, TRUE);
#ifdef NDEBUG
  webkit_settings_set_enable_developer_extras(settings, FALSE);
#else
  webkit_settings_set_enable_developer_extras(settings, TRUE);
#endif
  // Timers keep their full rate while the window is hidden.
  disable_feature(settings, kThrottlingFeature);
  // Without a GPU the page's compositing would run on software GL in the
  // web process: about 100 MiB more at idle than drawing on the CPU
  // (see bench/idle-memory.mjs).
  if (software_gl) webkit_settings_set_hardware_acceleration_policy(settings, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  return settings;
}

app::NavigationKind kind_of(WebKitNavigationType type) {
  switch (type) {
    case WEBKIT_NAVIGATION_TYPE_LINK_CLICKED: return app::NavigationKind::link;
    case WEBKIT_NAVIGATION_TYPE_FORM_SUBMITTED: return app::NavigationKind::form;
    case WEBKIT_NAVIGATION_TYPE_BACK_FORWARD: return app::NavigationKind::back_forward;
    case WEBKIT_NAVIGATION_TYPE_RELOAD: return app::NavigationKind::reload;
    case WEBKIT_NAVIGATION_TYPE_FORM_RESUBMITTED: return app::NavigationKind::form_resubmit;
    case WEBKIT_NAVIGATION_TYPE_OTHER:
    default: return app::NavigationKind::other;
  }
}

// Navigations are held to the navigation policy before their request is
// made; the main frame also takes a response only from local content. New
// windows are never opened. Frames are held to the content security policy's
// frame-src as well.
gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                          gpointer data) {
  auto& window = *static_cast<MainWindow::Impl*>(data);
  switch (type) {
    case WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION:
      webkit_policy_decision_ignore(decision);
      return TRUE;
    case WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION: {
      WebKitNavigationAction* action =
          webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
      const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
      const std::string_view url = uri != nullptr ? uri : "";
      const bool by_host = !window.host_load.empty() && url == window.host_load;
      if (by_host) window.host_load.clear();
      if (app::may_navigate({url, kind_of(webkit_navigation_action_get_navigation_type(action)), by_host})) return FALSE;
      webkit_policy_decision_ignore(decision);
      return TRUE;
    }
    case WEBKIT_POLICY_DECISION_TYPE_RESPONSE: {
      auto* response = WEBKIT_RESPONSE_POLICY_DECISION(decision);
      if (!webkit_response_policy_decision_is_main_frame_main_resource(response)) return FALSE;
      const char* uri = webkit_uri_request_get_uri(webkit_response_policy_decision_get_request(response));
      if (uri != nullptr && app::is_interface_page(uri)) return FALSE;
      webkit_policy_decision_ignore(decision);
      return TRUE;
    }
    default:
      return FALSE;
  }
}

// A page cannot close the window itself; a WebDriver session ending can.
void on_view_close(WebKitWebView*, gpointer data) {
  auto& window = *static_cast<MainWindow::Impl*>(data);
  if (window.window != nullptr) gtk_window_destroy(window.window);
}

// A new document has replaced the page, or the page's process is gone:
// nothing of the old page will send another request.
void on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer data) {
  auto& window = *static_cast<MainWindow::Impl*>(data);
  if (event == WEBKIT_LOAD_COMMITTED && window.router != nullptr) window.router->page_left();
}

void on_web_process_terminated(WebKitWebView*, WebKitWebProcessTerminationReason, gpointer data) {
  auto& window = *static_cast<MainWindow::Impl*>(data);
  if (window.router != nullptr) window.router->page_left();
}

void on_window_destroy(GtkWidget*, gpointer data) {
  auto& window = *static_cast<MainWindow::Impl*>(data);
  window.view = nullptr;
  window.window = nullptr;
  window.overlay = nullptr;
}

void apply_background(GtkWidget* window, WebKitWebView* view, const config::Rgba& c) {
  const GdkRGBA rgba{c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f};
  webkit_web_view_set_background_color(view, &rgba);
  char css[96];
  std::snprintf(css, sizeof css, "window.velmarind-main { background-color: rgba(%d,%d,%d,%.3f); }", c.r, c.g, c.b,
                c.a / 255.0);
  GtkCssProvider* provider = gtk_css_provider_new();
  gtk_css_provider_load_from_data(provider, css, -1);
  gtk_style_context_add_provider_for_display(gtk_widget_get_display(window), GTK_STYLE_PROVIDER(provider),
                                             GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  g_object_unref(provider);
  gtk_widget_add_css_class(window, "velmarind-main");
}

}  // namespace

MainWindow::MainWindow(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) { impl_->owner = this; }
MainWindow::~MainWindow() = default;
const std::string& MainWindow::label() const { return impl_->label; }

std::unique_ptr<MainWindow> create_main_window(const WindowSetup& setup) {
  const config::WindowConfig& cfg = *setup.config;
  auto impl = std::make_unique<MainWindow::Impl>();
  impl->label = cfg.label;
  impl->router = setup.router;
  auto window = std::make_unique<MainWindow>(std::move(impl));
  MainWindow::Impl& w = window->impl();

  WebKitSettings* settings = make_settings(setup.software_gl);
  WebKitUserContentManager* content = make_bridge_content(w, setup.page_scripts);
  GObject* view = G_OBJECT(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", setup.context, "network-session",
                                        setup.session, "settings", settings, "user-content-manager", content,
                                        "is-controlled-by-automation", setup.automation ? TRUE : FALSE, nullptr));
  g_object_unref(settings);
  g_object_unref(content);
  if (view == nullptr) return nullptr;
  w.view = WEBKIT_WEB_VIEW(view);

  GtkWidget* gtk_window = gtk_application_window_new(setup.app);
  w.window = GTK_WINDOW(gtk_window);
  gtk_window_set_title(w.window, cfg.title.c_str());
  // The icon theme's name for the program (installed with the .desktop file).
  gtk_window_set_icon_name(w.window, config::app_config().identifier.c_str());
  gtk_window_set_default_size(w.window, cfg.width, cfg.height);
  gtk_widget_set_size_request(gtk_window, cfg.min_width, cfg.min_height);
  gtk_window_set_resizable(w.window, cfg.resizable);
  // The interface draws its own title strip: an empty title bar keeps the
  // client-side frame (and with it the resize borders) without a visible bar.
  GtkWidget* no_titlebar = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 0);
  gtk_widget_set_visible(no_titlebar, FALSE);
  gtk_window_set_titlebar(w.window, no_titlebar);

  GtkWidget* overlay = gtk_overlay_new();
  w.overlay = GTK_OVERLAY(overlay);
  gtk_overlay_set_child(w.overlay, GTK_WIDGET(w.view));
  gtk_widget_set_hexpand(GTK_WIDGET(w.view), TRUE);
  gtk_widget_set_vexpand(GTK_WIDGET(w.view), TRUE);
  gtk_window_set_child(w.window, overlay);
  apply_background(gtk_window, w.view, cfg.background);

  g_signal_connect(w.view, "decide-policy", G_CALLBACK(on_decide_policy), &w);
  g_signal_connect(w.view, "close", G_CALLBACK(on_view_close), &w);
  g_signal_connect(w.view, "load-changed", G_CALLBACK(on_load_changed), &w);
  g_signal_connect(w.view, "web-process-terminated", G_CALLBACK(on_web_process_terminated), &w);
  g_signal_connect(gtk_window, "destroy", G_CALLBACK(on_window_destroy), &w);

  w.host_load = std::string(app::kOrigin) + "/" + cfg.url;
  webkit_web_view_load_uri(w.view, w.host_load.c_str());
  gtk_window_present(w.window);
  return window;
}

}  // namespace velmarind::shell
