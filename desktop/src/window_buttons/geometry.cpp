#include "window_buttons/geometry.hpp"

namespace velmarind::window_buttons {

std::array<Placement, 3> place(double bar_height, double button_height, Point parent_origin) {
  const double top = (bar_height - button_height) / 2.0 - parent_origin.y;
  const std::array<Kind, 3> kinds{Kind::close, Kind::minimize, Kind::maximize};
  std::array<Placement, 3> out{};
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    out[i] = Placement{kinds[i], kLeftEdges[i] - parent_origin.x, top};
  }
  return out;
}

}  // namespace velmarind::window_buttons
