#pragma once
// Fills the registry's platform services with their commands and page scripts.

#include "bridge/services.hpp"
#include "common/result.hpp"

namespace velmarind::services {

// Call once, after the services are registered; fails when the data folder
// cannot be found.
[[nodiscard]] Result<void> install_platform_services(bridge::ServiceRegistry& registry);

}  // namespace velmarind::services
