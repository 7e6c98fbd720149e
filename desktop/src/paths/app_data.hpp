#pragma once
// The per-user application-data folder. On macOS this is the bundle
// identifier's folder under Application Support; on Linux it is the same
// identifier under $XDG_DATA_HOME (default ~/.local/share). The database, the
// key file and the path service all resolve through here.

#include <filesystem>

#include "common/result.hpp"

namespace velmarind::paths {

inline constexpr const char* kBundleIdentifier = "com.quorvane.velmarind";

[[nodiscard]] Result<std::filesystem::path> app_data_dir();
// The folder app_data_dir() gives without XDG_DATA_HOME, when HOME is set.
[[nodiscard]] Result<std::filesystem::path> default_app_data_dir();

}  // namespace velmarind::paths
