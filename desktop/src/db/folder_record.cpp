/*
 * Keeps the chosen folder as the whole content of one small file: the path's raw bytes, or nothing
 * for the default folder. Reading tells three cases apart: no usable record, the default folder,
 * and a custom folder.
 */
#include "db/folder_record.hpp"

#include <string>

#include "common/durable_file.hpp"
#include "common/read_whole_file.hpp"
#include "db/data_dir.hpp"
#include "paths/app_data.hpp"

namespace velmarind::db {

namespace fs = std::filesystem;

namespace {

Result<fs::path> record_path() {
  auto app = paths::app_data_dir();
  if (!app) return fail(app.error());
  return app.value() / kFolderRecordName;
}

}  // namespace

Result<std::optional<FolderChoice>> read_folder_record() {
  auto path = record_path();
  if (!path) return fail(path.error());
  auto read = read_whole_file(path.value());
  if (!read) return fail(read.error());
  if (!read.value()) return std::optional<FolderChoice>{};
  const std::string& text = *read.value();
  // Empty: the default folder.
  if (text.empty()) return std::optional<FolderChoice>(std::in_place);
  auto dir = validate_dir(text);
  // A record that fails validation reads as no move recorded instead of as an error, so damaged
  // text does not stop the caller.
  if (!dir) return std::optional<FolderChoice>{};
  return std::optional<FolderChoice>(std::in_place, std::move(dir.value()));
}

Result<void> write_folder_record(const FolderChoice& choice) {
  auto path = record_path();
  if (!path) return fail(path.error());
  return replace_file_durably(path.value(), choice ? choice->native() : std::string());
}

}  // namespace velmarind::db
