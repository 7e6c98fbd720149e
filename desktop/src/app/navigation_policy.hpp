#pragma once
// Which navigations the window lets start, decided before their request is
// made. The engine says what kind of navigation it is and where it goes, but
// neither which frame it is for nor which frame started it. So the local
// origin, whose pages no frame may show, is held to what the shell and the
// interface do with the window themselves: the shell's own load of the
// interface, and the interface reloading itself or moving through its own
// history (a framed page can do neither to the window). Anything else there,
// such as a frame setting top.location, is refused, whether or not the user
// pressed something first: a press in a frame counts as one. A step through
// the history within the interface's own page (a frame's history.back())
// never reaches this policy; the interface holds its route against it.

#include <string_view>

namespace velmarind::app {

enum class NavigationKind { link, form, back_forward, reload, form_resubmit, other };

struct Navigation {
  std::string_view url;
  NavigationKind kind = NavigationKind::other;
  bool started_by_host = false;  // the shell's own load of the window's page
};

// Other addresses are a frame's own loads as far as this can tell; a frame
// the interface makes is sandboxed against moving the window, and the main
// frame still takes a response only from local content.
[[nodiscard]] bool may_navigate(const Navigation& navigation);

}  // namespace velmarind::app
