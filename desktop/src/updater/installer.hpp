#pragma once
// Puts a verified package in place of the installed folder. The package is a
// gzip-compressed tar of the folder's contents with the program `velmarind`
// and the list of its files `velmarind-files.txt` at its top. It is unpacked
// into a staging folder beside the installed one and swapped in with one
// atomic rename, so a failure at any step leaves the installed build as it
// was. The swap throws the old folder away whole, so it is refused unless
// the folder holds exactly what the running build shipped (its list): a
// program copied into a shared folder such as ~/.local/bin must never take
// its neighbours with it.

#include <filesystem>
#include <string_view>
#include <vector>

#include "common/result.hpp"

namespace velmarind::updater {

inline constexpr std::string_view kProgramName = "velmarind";
// One path a line, relative to the folder, of every file the build ships
// besides the list itself; folders are implied by the paths.
inline constexpr std::string_view kShippedList = "velmarind-files.txt";

// `keep_out` lists folders the install must never touch (the data folder);
// an installed folder equal to, inside or around one of them is refused, as
// is one that holds a database or key file.
[[nodiscard]] Result<void> install_package(std::string_view package_bytes,
                                           const std::filesystem::path& installed_dir,
                                           const std::vector<std::filesystem::path>& keep_out);

}  // namespace velmarind::updater
