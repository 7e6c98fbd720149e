#pragma once
// The close, minimise and maximise buttons drawn over the web view, seated
// in the interface's title strip.

#include <gtk/gtk.h>

namespace velmarind::services {

// The first call creates the buttons (and the window's press watch and
// accelerators); every call re-seats them for `bar_height`. The overlay
// places them on each layout, so resizes keep them seated.
void seat_buttons(GtkWindow* window, GtkOverlay* overlay, double bar_height);

}  // namespace velmarind::services
