#include "acl/fs_scope.hpp"

#include <algorithm>
#include <optional>
#include <system_error>


namespace velmarind::acl {
namespace fs = std::filesystem;
namespace {

// Resolves an absolute path the way the kernel will walk it: every existing
// component has its links followed (".." then applies to the real folder);
// from the first missing component on, only plain names may follow. A link
// whose target is missing is refused: writing through it would create a
// file wherever it points.
std::optional<fs::path> resolve_real(const fs::path& path) {
  if (!path.is_absolute()) return std::nullopt;
  fs::path resolved = path.root_path();
  bool exists = true;
  for (const fs::path& part : path.relative_path()) {
    if (part.empty()) continue;  // a trailing slash
    if (!exists) {
      if (part == "." || part == "..") return std::nullopt;
      resolved /= part;
      continue;
    }
    const fs::path candidate = resolved / part;
    std::error_code ec;
    const auto type = fs::symlink_status(candidate, ec).type();
    if (type == fs::file_type::not_found) {
      if (part == "." || part == "..") return std::nullopt;
      exists = false;
      resolved = candidate;
      continue;
    }
    if (ec) return std::nullopt;
    resolved = fs::canonical(candidate, ec);
    if (ec) return std::nullopt;
  }
  return resolved;
}

bool is_strictly_below(const fs::path& folder, const fs::path& path) {
  auto [f, p] = std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
  return f == folder.end() && p != path.end();
}

Error forbidden(const fs::path& path) { return fail("forbidden path: " + path.string()); }

}  // namespace

FsScope::FsScope(fs::path data_root) : data_root_(std::move(data_root)) {}

Result<void> FsScope::add_picked(const fs::path& path) {
  auto real = resolve_real(path);
  if (!real) return forbidden(path);
  std::error_code ec;
  const bool folder = fs::is_directory(*real, ec);
  std::unique_lock lock(mutex_);
  picked_.push_back({std::move(*real), folder});
  return {};
}

Result<fs::path> FsScope::resolve(const fs::path& path) const {
  auto real = resolve_real(path);
  if (!real) return forbidden(path);
  // The data folder may be created (or moved behind a link) after start-up,
  // so it is resolved on every check.
  if (auto root = resolve_real(data_root_); root && is_strictly_below(*root, *real)) return *real;
  std::shared_lock lock(mutex_);
  const bool picked = std::any_of(picked_.begin(), picked_.end(), [&](const Picked& p) {
    return p.path == *real || (p.folder && is_strictly_below(p.path, *real));
  });
  if (picked) return *real;
  return forbidden(path);
}

}  // namespace velmarind::acl
