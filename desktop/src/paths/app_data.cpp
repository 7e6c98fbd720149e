/*
 * Builds the data folder's path from XDG_DATA_HOME or, failing that, HOME; it creates nothing and
 * does not check that the folder exists.
 */
#include "paths/app_data.hpp"

#include <cstdlib>

namespace velmarind::paths {

Result<std::filesystem::path> app_data_dir() {
  // XDG: an unset, empty or relative XDG_DATA_HOME is ignored.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && xdg[0] == '/') {
    return std::filesystem::path(xdg) / kBundleIdentifier;
  }
  return default_app_data_dir();
}

Result<std::filesystem::path> default_app_data_dir() {
  const char* home = std::getenv("HOME");
  // An empty HOME fails too: its first character is the terminating null.
  if (home == nullptr || home[0] != '/') {
    return fail("unknown path: the home folder is not set");
  }
  return std::filesystem::path(home) / ".local" / "share" / kBundleIdentifier;
}

}  // namespace velmarind::paths
