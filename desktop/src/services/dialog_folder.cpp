/*
 * Turns the caller's optional path into a start folder and, for a save, a suggested name, looking
 * on disk to tell folders from files.
 */
#include "services/dialog_folder.hpp"

namespace velmarind::services {
namespace fs = std::filesystem;

DialogStart dialog_start(const std::optional<std::string>& default_path, bool saving, const UserFolders& folders) {
  std::error_code ec;
  DialogStart start;
  const fs::path given = default_path.value_or("");
  const bool is_folder = given.is_absolute() && fs::is_directory(given, ec);
  if (is_folder) {
    start.folder = given;
  } else if (given.is_absolute() && given.has_parent_path()) {
    start.folder = given.parent_path();
  } else if (folders.documents && fs::is_directory(*folders.documents, ec)) {
    start.folder = *folders.documents;
  } else {
    start.folder = folders.home;
  }
  // For a save, "out/a.json" is not absolute, so the folder falls back and only "a.json" is kept.
  if (saving && !is_folder) start.name = given.filename().string();
  return start;
}

}  // namespace velmarind::services
