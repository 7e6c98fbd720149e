#pragma once
// The data folder the last move chose, kept by the host in `.datadir` in the
// application-data folder, beside the key. The page keeps its own copy too,
// but stores it only once the move has answered: a process that dies in
// between would otherwise open the old database at the next start.

#include <filesystem>
#include <optional>

#include "common/result.hpp"

namespace velmarind::db {

inline constexpr const char* kFolderRecordName = ".datadir";

// A custom folder, or none for the default one.
using FolderChoice = std::optional<std::filesystem::path>;

// What the last move chose; nothing when no move was recorded (or the record
// does not hold a usable folder).
[[nodiscard]] Result<std::optional<FolderChoice>> read_folder_record();

// Durable once it answers.
[[nodiscard]] Result<void> write_folder_record(const FolderChoice& choice);

}  // namespace velmarind::db
