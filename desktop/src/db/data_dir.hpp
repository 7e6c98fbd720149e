#pragma once
// Where the database file lives: the default folder `velmarind` in the
// application-data folder, or a custom folder the user chose.

#include <filesystem>
#include <string_view>

#include "common/result.hpp"

namespace velmarind::db {

inline constexpr const char* kDatabaseFileName = "velmarind.db";
inline constexpr const char* kBadDataDir = "data folder must be an absolute path without '..'";

[[nodiscard]] Result<std::filesystem::path> default_data_dir();

// An absolute path with no ".." component; it need not exist yet.
[[nodiscard]] Result<std::filesystem::path> validate_dir(std::string_view text);

}  // namespace velmarind::db
