#pragma once
// Window moves start from the pointer press that asked for them: the window
// remembers its last button press, and a move request replays it.

#include <gtk/gtk.h>

#include "common/result.hpp"

namespace velmarind::services {

// Records every button press on the window (before the web view sees it).
void watch_presses(GtkWindow* window);

// Hands the last press to the window manager as the start of a move.
[[nodiscard]] Result<void> begin_move_from_last_press(GtkWindow* window);

// Ctrl+Q quits and F11 toggles full screen (there is no menu bar to hold them).
void add_window_accelerators(GtkWindow* window);

}  // namespace velmarind::services
