// The reference for the start-up and memory benchmarks: the least a GTK 4 +
// WebKitGTK window can be, loading a blank page (or the page given with
// --page=<uri>). With --automation it can be driven by WebKitWebDriver like
// the app.
#include <gtk/gtk.h>
#include <webkit/webkit.h>

#include <cstring>

namespace {

WebKitWebView* g_view = nullptr;

WebKitWebView* on_create_view(WebKitAutomationSession*, gpointer) { return g_view; }

void on_automation(WebKitWebContext*, WebKitAutomationSession* session, gpointer) {
  g_signal_connect(session, "create-web-view", G_CALLBACK(on_create_view), nullptr);
}

void on_close(WebKitWebView*, gpointer window) { gtk_window_destroy(GTK_WINDOW(window)); }

}  // namespace

int main(int argc, char** argv) {
  bool automation = false;
  const char* page = "about:blank";
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--automation") == 0) automation = true;
    if (std::strncmp(argv[i], "--page=", 7) == 0) page = argv[i] + 7;
  }
  gtk_init();
  WebKitWebContext* context = webkit_web_context_new();
  if (automation) {
    webkit_web_context_set_automation_allowed(context, TRUE);
    g_signal_connect(context, "automation-started", G_CALLBACK(on_automation), nullptr);
  }
  GtkWidget* window = gtk_window_new();
  gtk_window_set_default_size(GTK_WINDOW(window), 1440, 900);
  g_view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "is-controlled-by-automation",
                                        automation ? TRUE : FALSE, nullptr));
  g_signal_connect(g_view, "close", G_CALLBACK(on_close), window);
  gtk_window_set_child(GTK_WINDOW(window), GTK_WIDGET(g_view));
  webkit_web_view_load_uri(g_view, page);
  gtk_window_present(GTK_WINDOW(window));
  GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
  g_signal_connect_swapped(window, "destroy", G_CALLBACK(g_main_loop_quit), loop);
  g_main_loop_run(loop);
  g_main_loop_unref(loop);
  g_object_unref(context);
  return 0;
}
