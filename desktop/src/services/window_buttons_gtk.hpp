#pragma once
// The close, minimise and maximise buttons drawn over the web view, seated
// in the interface's title strip.

#include <gtk/gtk.h>

#include "window_buttons/labels.hpp"

namespace velmarind::services {

// The first call creates the buttons (and the window's press watch and
// accelerators); every call re-seats them for `bar_height`. The overlay
// places them on each layout, so resizes keep them seated.
void seat_buttons(GtkWindow* window, GtkOverlay* overlay, double bar_height);

// Names the buttons (tooltip and accessible label), creating them first if
// need be.
void label_buttons(GtkWindow* window, GtkOverlay* overlay, const window_buttons::Labels& labels);

}  // namespace velmarind::services
