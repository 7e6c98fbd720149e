#pragma once
// plugin:updater|check, download and install over the updater core.
//   check    -> null, or {version, currentVersion, notes, pubDate}
//   download -> null once the package is fetched and its signature holds;
//               events "updater://download": {event: "Started", data: {contentLength}},
//               {event: "Progress", data: {chunkLength}}, {event: "Finished"}
//   install  -> null once the new build is in place

#include <memory>

#include "bridge/services.hpp"
#include "updater/updater.hpp"

namespace velmarind::services {

inline constexpr const char* kUpdaterDownloadEvent = "updater://download";

void install_updater(bridge::Service& updater, std::shared_ptr<updater::Updater> core, bridge::EmitEvent emit);

}  // namespace velmarind::services
