#include <gtk/gtk.h>

#include "app/run.hpp"

namespace velmarind::app {

int run(int argc, char** argv) {
  // Placeholder start-up: the full shell replaces this.
  GtkApplication* app = gtk_application_new("com.quorvane.velmarind", G_APPLICATION_DEFAULT_FLAGS);
  g_signal_connect(app, "activate", G_CALLBACK(+[](GtkApplication* a, gpointer) {
                     GtkWidget* w = gtk_application_window_new(a);
                     gtk_window_set_title(GTK_WINDOW(w), "velmarind");
                     gtk_window_present(GTK_WINDOW(w));
                   }),
                   nullptr);
  int status = g_application_run(G_APPLICATION(app), argc, argv);
  g_object_unref(app);
  return status;
}

}  // namespace velmarind::app
