#pragma once
// Puts a verified package in place of the installed folder. The package is a
// gzip-compressed tar of the folder's contents with the program `velmarind`
// at its top. It is unpacked into a staging folder beside the installed one
// and swapped in with one atomic rename, so a failure at any step leaves the
// installed build as it was.

#include <filesystem>
#include <string_view>
#include <vector>

#include "common/result.hpp"

namespace velmarind::updater {

inline constexpr std::string_view kProgramName = "velmarind";

// `keep_out` lists folders the install must never touch (the data folder);
// an installed folder equal to, inside or around one of them is refused, as
// is one that holds a database or key file.
[[nodiscard]] Result<void> install_package(std::string_view package_bytes,
                                           const std::filesystem::path& installed_dir,
                                           const std::vector<std::filesystem::path>& keep_out);

}  // namespace velmarind::updater
