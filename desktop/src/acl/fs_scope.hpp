#pragma once
// Where the file-access commands may read and write: every file below the
// default data folder, plus the files and folders the user picked in an open
// or save dialog during this run. Paths are compared after symbolic links
// and ".." are resolved, component by component, so neither a link inside
// the data folder nor "<data>/../x" reaches outside it.

#include <filesystem>
#include <mutex>
#include <shared_mutex>
#include <vector>

#include "common/result.hpp"

namespace velmarind::acl {

class FsScope {
 public:
  // `data_root`: the folder whose files are allowed (the folder itself is not).
  explicit FsScope(std::filesystem::path data_root);

  // Allows a path the user chose in a dialog: a file exactly, a folder with
  // everything below it. Called from the main thread while workers check.
  [[nodiscard]] Result<void> add_picked(const std::filesystem::path& path);

  // The resolved path to open instead of `path` when it is inside the scope,
  // else "forbidden path: <path>".
  [[nodiscard]] Result<std::filesystem::path> resolve(const std::filesystem::path& path) const;
  [[nodiscard]] bool allows(const std::filesystem::path& path) const { return resolve(path).ok(); }

 private:
  struct Picked {
    std::filesystem::path path;
    bool folder;
  };

  std::filesystem::path data_root_;
  mutable std::shared_mutex mutex_;
  std::vector<Picked> picked_;
};

}  // namespace velmarind::acl
