#pragma once
// Opening the database file: keyed, limited, probed and migrated.

#include <filesystem>
#include <string_view>

#include "common/result.hpp"
#include "db/sqlite.hpp"

namespace velmarind::db {

inline constexpr const char* kWrongKeyPrefix = "failed to open encrypted database (wrong key or corrupt file): ";
// Each followed by the path it names. A database opened read-only would take
// every change of a session and keep none of them, so it is not opened.
inline constexpr const char* kReadOnlyFilePrefix = "database file is read-only: ";
inline constexpr const char* kReadOnlyFolderPrefix = "database folder is read-only: ";
// A database file is never left empty by this program (a new one appears
// whole), so an empty one lost the records it held.
inline constexpr const char* kEmptyDatabasePrefix = "stored data is missing: the database file is empty: ";

// Creates the folder if needed, opens `velmarind.db` in it with the raw
// 64-digit key, refuses attached databases, checks that the key fits and
// applies the migrations. A missing file is made under another name and
// appears complete. Any failure closes the connection again.
[[nodiscard]] Result<sqlite::Connection> open_and_migrate(const std::filesystem::path& folder, std::string_view key);

// While a batch runs, statements that begin or end a transaction are
// refused as well, so none can end the batch's own transaction early.
void refuse_transaction_control(sqlite::Connection& conn, bool refuse);

// Whether this process may write the database file (when it exists) and
// create files beside it, as SQLite's journal needs; else the text naming
// what is read-only.
[[nodiscard]] Result<void> check_writable(const std::filesystem::path& folder);

}  // namespace velmarind::db
