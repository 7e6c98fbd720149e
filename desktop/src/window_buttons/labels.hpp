#pragma once
// The names the window buttons carry (tooltip and accessible label). The
// interface sends them in its own language through a page event whenever
// its language changes; the host keeps English until then.

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace velmarind::window_buttons {

// plugin:event|emit {event: this, payload: {close, minimize, maximize}}
inline constexpr std::string_view kLabelsEvent = "window-buttons://labels";
// A longer name is not a button's name: it is left out.
inline constexpr std::size_t kMaxLabelBytes = 64;

struct Labels {
  std::string close = "Close";
  std::string minimize = "Minimize";
  std::string maximize = "Maximize";
  bool operator==(const Labels&) const = default;
};

// `current` with each name the payload gives in place of its own; a name that
// is missing, empty, not text, too long or not UTF-8 keeps the current one.
[[nodiscard]] Labels read_labels(const nlohmann::json& payload, Labels current);

}  // namespace velmarind::window_buttons
