/*
 * Takes an event from the page, checks its name, and hands it first to the host's listeners and
 * then to the registry's emitter.
 */
#include "bridge/event_service.hpp"

#include <algorithm>

#include "bridge/args.hpp"

namespace velmarind::bridge {

bool is_valid_event_name(std::string_view name) {
  return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '/' ||
           c == ':' || c == '_';
  });
}

void register_event_service(ServiceRegistry& services) {
  services.add("event").on_sync("emit", [&services](const nlohmann::json& args) -> Result<nlohmann::json> {
    const ArgReader in("plugin:event|emit", args);
    auto event = in.required_string("event");
    if (!event) return fail(event.error());
    if (!is_valid_event_name(event.value())) {
      return fail("Event name must include only alphanumeric characters, `-`, `/`, `:` and `_`");
    }
    // A missing payload becomes null, so listeners are called with a value either way.
    auto payload = args.is_object() && args.contains("payload") ? args["payload"] : nlohmann::json(nullptr);
    // Must come before `emit`, which moves the name and payload away; the listeners here only
    // borrow them.
    services.page_emitted(event.value(), payload);
    services.emit(std::move(event.value()), std::move(payload));
    return nlohmann::json(nullptr);
  });
}

}  // namespace velmarind::bridge
