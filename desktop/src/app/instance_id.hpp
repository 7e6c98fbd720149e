#pragma once
// One running copy of the program per data folder. The id the process holds
// on the session bus names its data folder: a second launch on the same
// folder finds the first one there and hands it the launch instead, while a
// launch on another folder runs beside it. The bus lets go of a name when
// its process ends, however it ends, so a crash leaves nothing stale.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace velmarind::app {

// `identifier` itself for the default data folder (the desktop file and the
// window's icon are matched by it); for another folder, the identifier and a
// hash of the folder's resolved path.
[[nodiscard]] std::string instance_id(std::string_view identifier, const std::filesystem::path& data_folder,
                                      const std::optional<std::filesystem::path>& default_data_folder);

}  // namespace velmarind::app
