/*
 * Keeps the latest button press of a window so that a later request can start a window move from
 * it, and adds the window's keyboard shortcuts. watch_presses has to run first: it attaches an
 * empty record to the window and a click gesture that overwrites the record on each press.
 * begin_move_from_last_press reads that record and fails while it is absent or still empty.
 */
#include "services/window_press.hpp"
#include "common/c_ownership.hpp"

#include <memory>

namespace velmarind::services {
namespace {

constexpr const char* kPressKey = "velmarind-last-press";

struct Press {
  GdkDevice* device = nullptr;  // weak: the seat owns it
  guint button = 0;
  double x = 0;  // surface coordinates
  double y = 0;
  guint32 time = 0;
};

void on_pressed(GtkGestureClick* gesture, int, double, double, gpointer window) {
  GdkEvent* event = gtk_event_controller_get_current_event(GTK_EVENT_CONTROLLER(gesture));
  if (event == nullptr) return;
  auto* press = static_cast<Press*>(g_object_get_data(G_OBJECT(window), kPressKey));
  if (press == nullptr) return;
  press->device = gdk_event_get_device(event);
  press->button = gdk_button_event_get_button(event);
  // The event's own position is in surface coordinates, which the move call expects; the handler's
  // x and y arguments are relative to the widget and go unused.
  gdk_event_get_position(event, &press->x, &press->y);
  press->time = gdk_event_get_time(event);
}

gboolean quit(GtkWidget* widget, GVariant*, gpointer) {
  gtk_window_close(GTK_WINDOW(widget));
  // TRUE marks the shortcut as handled, so the key press goes no further.
  return TRUE;
}

gboolean toggle_fullscreen(GtkWidget* widget, GVariant*, gpointer) {
  GtkWindow* w = GTK_WINDOW(widget);
  if (gtk_window_is_fullscreen(w)) gtk_window_unfullscreen(w);
  else gtk_window_fullscreen(w);
  return TRUE;
}

}  // namespace

void watch_presses(GtkWindow* window) {
  // A record already on the window means the gesture is there too, so repeated calls add nothing.
  if (g_object_get_data(G_OBJECT(window), kPressKey) != nullptr) return;
  g_object_set_data_full(G_OBJECT(window), kPressKey, release_to_c(std::make_unique<Press>()), destroy_from_c<Press>);
  GtkGesture* click = gtk_gesture_click_new();
  // 0 listens to any button; the gesture's default is the primary button alone.
  gtk_gesture_single_set_button(GTK_GESTURE_SINGLE(click), 0);
  // Capture phase and never claimed: the page still gets every press.
  gtk_event_controller_set_propagation_phase(GTK_EVENT_CONTROLLER(click), GTK_PHASE_CAPTURE);
  g_signal_connect(click, "pressed", G_CALLBACK(on_pressed), window);
  // The window takes over the controller, so there is nothing to unref here.
  gtk_widget_add_controller(GTK_WIDGET(window), GTK_EVENT_CONTROLLER(click));
}

Result<void> begin_move_from_last_press(GtkWindow* window) {
  const auto* press = static_cast<const Press*>(g_object_get_data(G_OBJECT(window), kPressKey));
  // The first test catches a window that was never watched, the second one that has had no press
  // yet.
  if (press == nullptr || press->device == nullptr) return fail("no pointer press to move the window from");
  GdkSurface* surface = gtk_native_get_surface(GTK_NATIVE(window));
  // A window has no surface until it is realized.
  if (surface == nullptr || !GDK_IS_TOPLEVEL(surface)) return fail("the window cannot be moved");
  // Device, button, position and time all come from the same press, since the window system ties
  // the move to that event.
  gdk_toplevel_begin_move(GDK_TOPLEVEL(surface), press->device, static_cast<int>(press->button), press->x,
                          press->y, press->time);
  return {};
}

void add_window_accelerators(GtkWindow* window) {
  GtkEventController* shortcuts = gtk_shortcut_controller_new();
  // In the capture phase the window sees these keys before the focused web view can consume them.
  gtk_event_controller_set_propagation_phase(shortcuts, GTK_PHASE_CAPTURE);
  gtk_shortcut_controller_add_shortcut(
      GTK_SHORTCUT_CONTROLLER(shortcuts),
      gtk_shortcut_new(gtk_shortcut_trigger_parse_string("<Control>q"), gtk_callback_action_new(quit, nullptr, nullptr)));
  gtk_shortcut_controller_add_shortcut(
      GTK_SHORTCUT_CONTROLLER(shortcuts),
      gtk_shortcut_new(gtk_shortcut_trigger_parse_string("F11"),
                       gtk_callback_action_new(toggle_fullscreen, nullptr, nullptr)));
  // Ownership passes along the chain: trigger and action to the shortcut, shortcut to the
  // controller, controller to the window.
  gtk_widget_add_controller(GTK_WIDGET(window), shortcuts);
}

}  // namespace velmarind::services
