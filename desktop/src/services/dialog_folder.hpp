#pragma once
// Where a file dialog opens. The page names at most a file (an export's name),
// so the folder is the desktop's choice: the user's documents folder, or home,
// never the folder the program happened to be started from.

#include <filesystem>
#include <optional>
#include <string>

namespace velmarind::services {

struct UserFolders {
  std::filesystem::path home;
  // The documents folder the desktop names, if it names one.
  std::optional<std::filesystem::path> documents;
};

struct DialogStart {
  std::filesystem::path folder;
  // The name a save dialog suggests; empty otherwise.
  std::string name;
};

// `default_path` as the page gives it: an absolute folder or file is honoured,
// a bare or relative name only names the file.
[[nodiscard]] DialogStart dialog_start(const std::optional<std::string>& default_path, bool saving,
                                       const UserFolders& folders);

}  // namespace velmarind::services
