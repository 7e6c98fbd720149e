#pragma once
// The file-access and path services: whole files read and written inside the
// file scope, and the application-data folder the database also uses.
//
// Bytes travel as text: Base64 by default, or the file's own text with
// "encoding": "utf8" (exports and imports are JSON text of up to tens of
// megabytes; a JSON array of numbers would be several times larger).

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "acl/fs_scope.hpp"
#include "bridge/services.hpp"

namespace velmarind::services {

// read_file refuses a larger file from its size alone, before reading it.
// Its one reader is the import, whose text is capped at 50,000,000 UTF-16
// code units; a code unit comes from at most three bytes of UTF-8 (a
// four-byte character makes two units), so no file above this can hold a
// text the import would take. Without a cap a file of a gigabyte or more was
// read whole and never reached the page.
inline constexpr std::uintmax_t kMaxReadFileBytes = 3 * 50'000'000;

// Reads an open file to its end. `reported_size` is the size the open saw,
// which sizes the buffer; the file may have grown since, so one that turns
// out larger than the cap is refused, not handed back cut at it.
[[nodiscard]] Result<std::string> read_to_end(int fd, std::uintmax_t reported_size, const std::filesystem::path& path);

// Whether a path (links resolved) must never be written: the open database
// and its journal files lie inside the data folder.
using ProtectedFile = std::function<bool(const std::filesystem::path&)>;

// plugin:fs|read_file {path, encoding?} and plugin:fs|write_file {path, data, encoding?}
void install_file_access(bridge::Service& fs, std::shared_ptr<acl::FsScope> scope, ProtectedFile is_protected = {});

// plugin:path|resolve_directory {directory: "appData"} and plugin:path|join {paths}
void install_paths(bridge::Service& path);

}  // namespace velmarind::services
