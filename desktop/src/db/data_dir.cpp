#include "db/data_dir.hpp"

#include "paths/app_data.hpp"

namespace velmarind::db {

Result<std::filesystem::path> default_data_dir() {
  auto app = paths::app_data_dir();
  if (!app) return fail(app.error());
  return app.value() / "velmarind";
}

Result<std::filesystem::path> validate_dir(std::string_view text) {
  // A NUL would silently cut the path short at the system call.
  if (text.find('\0') != std::string_view::npos) return fail(kBadDataDir);
  std::filesystem::path dir(text);
  if (!dir.is_absolute()) return fail(kBadDataDir);
  for (const auto& part : dir) {
    if (part == "..") return fail(kBadDataDir);
  }
  return dir;
}

}  // namespace velmarind::db
