#include "shell/window_buttons.hpp"

#include <memory>

#include "services/window_buttons_gtk.hpp"
#include "shell/gtk_handles.hpp"
#include "window_buttons/labels.hpp"

namespace velmarind::shell {
namespace {

struct ResizeWatch {
  MainWindow* window;
  bridge::SharedBarHeight bar;
};

void on_window_resized(GObject*, GParamSpec*, gpointer data) {
  auto& watch = *static_cast<ResizeWatch*>(data);
  seat_window_buttons(*watch.window, watch.bar->get());
}

}  // namespace

void seat_window_buttons(MainWindow& window, double bar_height) {
  services::seat_buttons(window.impl().window, window.impl().overlay, bar_height);
}

void on_app_ready(MainWindow& window, const bridge::SharedBarHeight& bar) {
  GtkWindow* gtk_window = window.impl().window;
  if (gtk_window == nullptr) return;  // no window to seat in: nothing to report
  bar->with_locked([&](double height) { seat_window_buttons(window, height); });
  // The watch lives as long as the window and keeps its own reference to the height.
  auto watch = std::make_unique<ResizeWatch>(ResizeWatch{&window, bar});
  for (const char* signal : {"notify::default-width", "notify::default-height", "notify::maximized",
                             "notify::fullscreened"}) {
    g_signal_connect(gtk_window, signal, G_CALLBACK(on_window_resized), watch.get());
  }
  g_object_set_data_full(G_OBJECT(gtk_window), "velmarind-resize-watch", watch.release(),
                         [](gpointer p) { std::unique_ptr<ResizeWatch>(static_cast<ResizeWatch*>(p)); });
}

void follow_button_labels(MainWindow& window, bridge::ServiceRegistry& services) {
  services.on_page_event(std::string(window_buttons::kLabelsEvent),
                         [&window, labels = window_buttons::Labels{}](const nlohmann::json& payload) mutable {
                           labels = window_buttons::read_labels(payload, labels);
                           on_main_thread([&window, named = labels] {
                             services::label_buttons(window.impl().window, window.impl().overlay, named);
                           });
                         });
}

}  // namespace velmarind::shell
