#pragma once
// Window buttons seated inside the interface's title strip, and the set-up
// hook that seats them once the window exists and keeps them seated on
// every resize.

#include "bridge/bar_height.hpp"
#include "bridge/services.hpp"

namespace velmarind::shell {

class MainWindow;

// Seats the window's buttons centred in the top `bar_height` points.
void seat_window_buttons(MainWindow& window, double bar_height);

// The set-up hook: seats once with the current height (holding its lock),
// then re-seats on every resize with the height current at that moment.
void on_app_ready(MainWindow& window, const bridge::SharedBarHeight& bar);

// Names the buttons in the interface's language each time the page sends
// their names (the window-buttons labels event).
void follow_button_labels(MainWindow& window, bridge::ServiceRegistry& services);

}  // namespace velmarind::shell
