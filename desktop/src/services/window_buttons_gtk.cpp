/*
 * Lays three round buttons over an overlay's content and positions them by answering its
 * get-child-position signal. The state is one Seats record attached to the overlay, created by
 * whichever of seat_buttons and label_buttons runs first and found again by its key. Seating
 * merely stores the bar height and queues a layout; the coordinates are worked out in the signal
 * handler. Close, minimise, maximise is the index order shared by the handlers, the names and the
 * places.
 */
#include "services/window_buttons_gtk.hpp"

#include <array>
#include <cmath>
#include <memory>

#include "common/c_ownership.hpp"
#include "services/window_press.hpp"
#include "window_buttons/geometry.hpp"

namespace velmarind::services {
namespace {

constexpr const char* kStateKey = "velmarind-window-buttons";
// Matches the style sheet below: 12px of width plus a 1px margin on both sides makes 14. Change
// them together.
constexpr int kButtonSize = 14;

constexpr const char* kCss = R"CSS(
button.velmarind-window-button {
  min-width: 12px; min-height: 12px; padding: 0; margin: 1px;
  border-radius: 9999px; border: none; box-shadow: none; background-image: none;
}
button.velmarind-window-button.close { background-color: #ff5f57; }
button.velmarind-window-button.minimize { background-color: #febc2e; }
button.velmarind-window-button.maximize { background-color: #28c840; }
button.velmarind-window-button:hover { filter: brightness(0.85); }
)CSS";

// Freed with the overlay that carries it. The button pointers are borrowed, since the overlay
// holds the references.
struct Seats {
  GtkWindow* window = nullptr;
  double bar_height = window_buttons::kInitialBarHeight;
  std::array<GtkWidget*, 3> buttons{};
};

// Asks the window to close, so its close-request handlers still run and can refuse.
void on_close(GtkButton*, gpointer window) { gtk_window_close(GTK_WINDOW(window)); }
void on_minimize(GtkButton*, gpointer window) { gtk_window_minimize(GTK_WINDOW(window)); }
void on_maximize(GtkButton*, gpointer window) {
  GtkWindow* w = GTK_WINDOW(window);
  if (gtk_window_is_maximized(w)) gtk_window_unmaximize(w);
  else gtk_window_maximize(w);
}

gboolean on_child_position(GtkOverlay*, GtkWidget* child, GdkRectangle* rect, gpointer data) {
  const auto* seats = static_cast<const Seats*>(data);
  // Worked out anew on each call, so a changed bar_height takes effect at the next layout without
  // touching the buttons.
  const auto places = window_buttons::place(seats->bar_height, kButtonSize);
  for (std::size_t i = 0; i < seats->buttons.size(); ++i) {
    if (seats->buttons[i] != child) continue;
    // The overlay takes whole pixels; lround goes to the nearest one, so 7.5 becomes 8 where a
    // plain cast would give 7.
    rect->x = static_cast<int>(std::lround(places[i].x));
    rect->y = static_cast<int>(std::lround(places[i].y));
    rect->width = kButtonSize;
    rect->height = kButtonSize;
    return TRUE;
  }
  return FALSE;  // the overlay's other children keep their own placement
}

// Colour alone tells nothing to a screen reader or a new user: each button
// carries its name as its tooltip and its accessible label.
void give_names(const Seats& seats, const window_buttons::Labels& labels) {
  const std::array<const std::string*, 3> names{&labels.close, &labels.minimize, &labels.maximize};
  for (std::size_t i = 0; i < seats.buttons.size(); ++i) {
    GtkWidget* b = seats.buttons[i];
    // The property list is variadic and -1 ends it; without that GTK would read past the
    // arguments.
    gtk_accessible_update_property(GTK_ACCESSIBLE(b), GTK_ACCESSIBLE_PROPERTY_LABEL, names[i]->c_str(), -1);
    gtk_widget_set_tooltip_text(b, names[i]->c_str());
  }
}

Seats* create(GtkWindow* window, GtkOverlay* overlay) {
  // The style provider belongs to the display, not to one overlay, so it is added once per
  // process. The display keeps its own reference, which is why ours is dropped right away.
  static bool styled = false;
  if (!styled) {
    GtkCssProvider* css = gtk_css_provider_new();
    gtk_css_provider_load_from_data(css, kCss, -1);
    gtk_style_context_add_provider_for_display(gtk_widget_get_display(GTK_WIDGET(window)), GTK_STYLE_PROVIDER(css),
                                               GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    g_object_unref(css);
    styled = true;
  }
  auto owned = std::make_unique<Seats>(Seats{window});
  // Taken before ownership moves to the overlay below; it stays valid as long as the overlay keeps
  // the record.
  Seats* seats = owned.get();
  struct Kind {
    const char* css;
    void (*handler)(GtkButton*, gpointer);
  };
  const std::array<Kind, 3> kinds{{{"close", on_close}, {"minimize", on_minimize}, {"maximize", on_maximize}}};
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    GtkWidget* b = gtk_button_new();
    gtk_widget_add_css_class(b, "velmarind-window-button");
    gtk_widget_add_css_class(b, kinds[i].css);
    // A click on a button must not take the keyboard focus from the page.
    gtk_widget_set_focusable(b, FALSE);
    gtk_widget_set_size_request(b, kButtonSize, kButtonSize);
    gtk_widget_set_name(b, kinds[i].css);
    g_signal_connect(b, "clicked", G_CALLBACK(kinds[i].handler), window);
    gtk_overlay_add_overlay(overlay, b);
    seats->buttons[i] = b;
  }
  // English until the interface names them in its language.
  give_names(*seats, window_buttons::Labels{});
  g_object_set_data_full(G_OBJECT(overlay), kStateKey, release_to_c(std::move(owned)), destroy_from_c<Seats>);
  // The record is handed over raw, which works because it is stored on the very object that emits
  // the signal.
  g_signal_connect(overlay, "get-child-position", G_CALLBACK(on_child_position), seats);
  watch_presses(window);
  // Adds a new controller on each call, unlike watch_presses, which checks for an earlier one. It
  // therefore sits here, on the path that runs once per overlay.
  add_window_accelerators(window);
  return seats;
}

Seats* seats_of(GtkWindow* window, GtkOverlay* overlay) {
  auto* seats = static_cast<Seats*>(g_object_get_data(G_OBJECT(overlay), kStateKey));
  return seats != nullptr ? seats : create(window, overlay);
}

}  // namespace

void seat_buttons(GtkWindow* window, GtkOverlay* overlay, double bar_height) {
  if (window == nullptr || overlay == nullptr) return;
  Seats* seats = seats_of(window, overlay);
  // An unchanged height needs no new layout. This also covers a first call with the initial
  // height, which the new record already holds.
  if (seats->bar_height == bar_height) return;
  seats->bar_height = bar_height;
  // Makes the overlay ask on_child_position again; the buttons' sizes have not changed, so no new
  // measuring is requested.
  gtk_widget_queue_allocate(GTK_WIDGET(overlay));
}

void label_buttons(GtkWindow* window, GtkOverlay* overlay, const window_buttons::Labels& labels) {
  if (window == nullptr || overlay == nullptr) return;
  give_names(*seats_of(window, overlay), labels);
}

}  // namespace velmarind::services
