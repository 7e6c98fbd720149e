#pragma once
// Writing files so that what was answered as written survives a crash or a
// power cut: flushed to stable storage, and their folder entries with them.

#include <filesystem>
#include <string_view>

#include "common/result.hpp"

namespace velmarind {

// Writes every byte, retrying interrupted writes; a write that accepts
// nothing fails.
[[nodiscard]] Result<void> write_all(int fd, std::string_view text);

// fsync, retried on interruption: Linux's full flush to stable storage.
[[nodiscard]] Result<void> sync_fd(int fd);

// Makes the folder's entries (names made, renamed or removed) durable.
[[nodiscard]] Result<void> sync_directory(const std::filesystem::path& dir);

// Creates the new file `path` (which must not exist) with mode 0600 and
// `text`, flushed to stable storage.
[[nodiscard]] Result<void> write_new_file_synced(const std::filesystem::path& path, std::string_view text);

// Copies `from` to the new file `to` (which must not exist) with the
// source's permission bits, flushes it and its folder entry. A failed copy
// removes what it wrote.
[[nodiscard]] Result<void> copy_file_durably(const std::filesystem::path& from, const std::filesystem::path& to);

// Replaces the file's content in one step: written and flushed beside it
// (mode 0600), renamed over it, its folder flushed.
[[nodiscard]] Result<void> replace_file_durably(const std::filesystem::path& path, std::string_view text);

}  // namespace velmarind
