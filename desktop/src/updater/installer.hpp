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
#include <functional>
#include <string_view>
#include <vector>

#include "common/result.hpp"

namespace velmarind::updater {

inline constexpr std::string_view kProgramName = "velmarind";
// One path a line, relative to the folder, of every file the build ships
// besides the list itself; folders are implied by the paths.
inline constexpr std::string_view kShippedList = "velmarind-files.txt";

// The start of every install error that comes from a full disk (or an
// exhausted quota), so the page can say so instead of naming the step.
inline constexpr std::string_view kDiskFullError = "install failed: the disk is full";

// Makes a folder and everything below it durable: each file's bytes and each
// folder's entries reach the disk (a power cut after the swap must not leave
// empty files in the new build).
using Flush = std::function<Result<void>(const std::filesystem::path& folder)>;
[[nodiscard]] Result<void> flush_tree(const std::filesystem::path& folder);

// `keep_out` lists folders the install must never touch (the data folder);
// an installed folder equal to, inside or around one of them is refused, as
// is one that holds a database or key file. The unpacked build is flushed
// before the swap, and the folder holding both builds after it.
[[nodiscard]] Result<void> install_package(std::string_view package_bytes,
                                           const std::filesystem::path& installed_dir,
                                           const std::vector<std::filesystem::path>& keep_out,
                                           const Flush& flush = flush_tree);

// Removes what installs that never finished left beside the installed folder
// (a process killed during one): the hidden staging folders of this
// program's name that hold nothing but what an install puts there, that
// this user owns, and that no running install holds. Answers how many it
// removed.
std::size_t remove_stale_staging(const std::filesystem::path& installed_dir);

}  // namespace velmarind::updater
