#pragma once
// plugin:oauth|start {ports?, locale?} -> the listening port, and
// plugin:oauth|cancel {port}. Each redirect that reaches a listener is sent
// to the page as the event "oauth://url" with the full address.

#include <memory>

#include "bridge/services.hpp"
#include "oauth/loopback_listener.hpp"

namespace velmarind::services {

inline constexpr const char* kOauthUrlEvent = "oauth://url";

void install_oauth(bridge::Service& oauth, std::shared_ptr<oauth::Listeners> listeners, bridge::EmitEvent emit);

}  // namespace velmarind::services
