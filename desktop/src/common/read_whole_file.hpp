#pragma once
// A small file read whole, as the bytes it holds.

#include <filesystem>
#include <optional>
#include <string>

#include "common/result.hpp"

namespace velmarind {

// Nothing when the file does not exist; other failures as the system's text.
[[nodiscard]] Result<std::optional<std::string>> read_whole_file(const std::filesystem::path& path);

}  // namespace velmarind
