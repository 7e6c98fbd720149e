#pragma once
// Where the three window buttons sit: fixed left edges, centred vertically in
// the top strip whose height the interface reports. Pure arithmetic, no GTK.

#include <array>

namespace velmarind::window_buttons {

enum class Kind { close, minimize, maximize };

// Left edges in window points, in the order close, minimise, maximise.
inline constexpr std::array<double, 3> kLeftEdges{16.0, 39.0, 62.0};
// The strip height assumed until the interface reports its own.
inline constexpr double kInitialBarHeight = 43.0;

struct Point {
  double x = 0;
  double y = 0;
};

struct Placement {
  Kind kind;
  double x;  // left edge, in the parent's coordinates
  double y;  // top edge, in the parent's coordinates (y grows downwards)
};

// Places each button so that its left edge is at its fixed x in the window
// and its vertical centre is the centre of the top `bar_height` points.
// `parent_origin` is where the buttons' parent starts, in window coordinates.
// A strip lower than the button pushes the top edge above the window's top
// by half the difference; that is accepted, not clamped.
[[nodiscard]] std::array<Placement, 3> place(double bar_height, double button_height,
                                             Point parent_origin = {});

}  // namespace velmarind::window_buttons
