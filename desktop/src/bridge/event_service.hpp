#pragma once
// The core "event" service: the page emits an event that every listener of
// the window receives, the page's own and the host's included.

#include "bridge/services.hpp"

namespace velmarind::bridge {

// Adds plugin:event|emit {event, payload} to the registry's "event" service.
void register_event_service(ServiceRegistry& services);

// Event names: letters, digits, "-", "/", ":" and "_".
[[nodiscard]] bool is_valid_event_name(std::string_view name);

}  // namespace velmarind::bridge
