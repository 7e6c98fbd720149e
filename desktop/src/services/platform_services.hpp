#pragma once
// Fills the registry's platform services with their commands and page scripts.

#include "bridge/services.hpp"
#include "common/result.hpp"
#include "db/db.hpp"

namespace velmarind::services {

// Call once, after the services are registered; fails when the data folder
// cannot be found.
// `db` is the registered database state, whose open files the file service
// never writes.
[[nodiscard]] Result<void> install_platform_services(bridge::ServiceRegistry& registry, db::DbState& db);

}  // namespace velmarind::services
