#pragma once
// Opening the database file: keyed, limited, probed and migrated.

#include <filesystem>
#include <string_view>

#include "common/result.hpp"
#include "db/sqlite.hpp"

namespace velmarind::db {

inline constexpr const char* kWrongKeyPrefix = "failed to open encrypted database (wrong key or corrupt file): ";

// Creates the folder if needed, opens `velmarind.db` in it with the raw
// 64-digit key, refuses attached databases, checks that the key fits and
// applies the migrations. Any failure closes the connection again.
[[nodiscard]] Result<sqlite::Connection> open_and_migrate(const std::filesystem::path& folder, std::string_view key);

}  // namespace velmarind::db
