/*
 * Turns the page's start and cancel commands into calls on one shared set of listeners and passes
 * on each address they report as an event. Start answers the port in use, which is the value the
 * page hands back to cancel.
 */
#include "services/oauth_service.hpp"

#include "services/service_args.hpp"

namespace velmarind::services {
using nlohmann::json;

void install_oauth(bridge::Service& service, std::shared_ptr<oauth::Listeners> listeners, bridge::EmitEvent emit) {
  service.on_sync("start", [listeners, emit](const json& raw) -> Result<json> {
    Args args("start", raw);
    auto ports = args.optional_ports("ports");
    if (!ports) return Error{ports.error()};
    auto locale = args.optional_text("locale");
    if (!locale) return Error{locale.error()};
    auto port = listeners->start(ports.value(), oauth::closing_page(locale.value().value_or("en")),
                                 [emit](const std::string& address) { emit(kOauthUrlEvent, json(address)); });
    if (!port) return Error{port.error()};
    return json(port.value());
  });

  service.on_sync("cancel", [listeners](const json& raw) -> Result<json> {
    Args args("cancel", raw);
    auto port = args.whole_number("port", 0xFFFF, "u16");
    if (!port) return Error{port.error()};
    // The cast cannot lose bits: whole_number has already refused anything above 0xFFFF, so 65535
    // passes and 65536 is an error.
    auto done = listeners->cancel(static_cast<std::uint16_t>(port.value()));
    if (!done) return Error{done.error()};
    return json(nullptr);
  });
}

}  // namespace velmarind::services
