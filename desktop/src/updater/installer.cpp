#include "updater/installer.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <optional>
#include <set>
#include <string>

extern char** environ;

namespace velmarind::updater {
namespace fs = std::filesystem;
namespace {

bool is_within(const fs::path& inner, const fs::path& outer) {
  auto i = inner.begin();
  for (auto o = outer.begin(); o != outer.end(); ++o, ++i) {
    if (i == inner.end() || *i != *o) return false;
  }
  return true;
}

fs::path resolved(const fs::path& p) {
  std::error_code ec;
  auto r = fs::weakly_canonical(p, ec);
  return ec ? p.lexically_normal() : r;
}

bool is_user_data(const fs::path& p) {
  const auto name = p.filename().string();
  return name == "velmarind.db" || name == ".dbkey";
}

// The paths a build's list names, or nothing when the list is missing.
std::optional<std::set<std::string>> read_list(const fs::path& dir) {
  std::ifstream in(dir / kShippedList);
  if (!in) return std::nullopt;
  std::set<std::string> names;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    const fs::path rel = fs::path(line).lexically_normal();
    names.insert(rel.string());
    // The folders on the way are shipped too.
    for (fs::path up = rel.parent_path(); !up.empty(); up = up.parent_path()) names.insert(up.string());
  }
  return names;
}

// The first entry below `dir` that its list does not name, or an empty text
// when everything there was shipped. Links are not followed.
std::string first_unlisted(const fs::path& dir, const std::set<std::string>& listed) {
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(dir, fs::directory_options::none, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    const std::string rel = it->path().lexically_relative(dir).string();
    if (rel == kShippedList) continue;
    if (!listed.contains(rel) || is_user_data(it->path())) return rel;
  }
  return ec ? std::string(".") : std::string();
}

class StagingDir {
 public:
  static Result<StagingDir> beside(const fs::path& installed) {
    std::string templ = (installed.parent_path() / ("." + installed.filename().string() + "-update-XXXXXX")).string();
    if (::mkdtemp(templ.data()) == nullptr) {
      return fail("install failed: cannot stage beside " + installed.string() + ": " +
                  std::generic_category().message(errno));
    }
    return StagingDir(fs::path(templ));
  }
  StagingDir(StagingDir&& other) noexcept : path_(std::move(other.path_)) { other.path_.clear(); }
  StagingDir(const StagingDir&) = delete;
  StagingDir& operator=(const StagingDir&) = delete;
  StagingDir& operator=(StagingDir&&) = delete;
  ~StagingDir() {
    if (path_.empty()) return;
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  [[nodiscard]] const fs::path& path() const { return path_; }

 private:
  explicit StagingDir(fs::path p) : path_(std::move(p)) {}
  fs::path path_;
};

Result<void> unpack(const fs::path& archive, const fs::path& into) {
  std::string a = archive.string();
  std::string d = into.string();
  std::string tar = "/bin/tar";
  std::string x = "-xzf";
  std::string c = "-C";
  std::string owner = "--no-same-owner";
  char* argv[] = {tar.data(), x.data(), a.data(), c.data(), d.data(), owner.data(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, tar.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return fail("install failed: cannot run tar: " + std::generic_category().message(rc));
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    return fail("install failed: the update package is not a readable archive");
  }
  return {};
}

}  // namespace

Result<void> install_package(std::string_view package_bytes, const fs::path& installed_dir,
                             const std::vector<fs::path>& keep_out) {
  std::error_code ec;
  const fs::path installed = resolved(installed_dir);
  if (!fs::is_directory(installed, ec)) {
    return fail("install failed: " + installed.string() + " is not a folder");
  }
  for (const auto& guarded : keep_out) {
    const fs::path g = resolved(guarded);
    if (is_within(installed, g) || is_within(g, installed)) {
      return fail("install failed: " + installed.string() + " overlaps the data folder");
    }
  }
  const auto shipped = read_list(installed);
  if (!shipped) {
    return fail("install failed: " + installed.string() + " has no " + std::string(kShippedList) +
                "; install the program into a folder of its own");
  }
  if (const auto stray = first_unlisted(installed, *shipped); !stray.empty()) {
    return fail("install failed: " + installed.string() + " holds " + stray +
                ", which this build did not ship; install the program into a folder of its own");
  }

  auto staging = StagingDir::beside(installed);
  if (!staging) return Error{staging.error()};
  const fs::path archive = staging.value().path() / "package.tar.gz";
  const fs::path root = staging.value().path() / "root";
  {
    std::ofstream out(archive, std::ios::binary | std::ios::trunc);
    out.write(package_bytes.data(), static_cast<std::streamsize>(package_bytes.size()));
    out.close();
    if (!out) return fail("install failed: cannot write the package beside " + installed.string());
  }
  fs::create_directory(root, ec);
  if (ec) return fail("install failed: " + ec.message());
  if (auto unpacked = unpack(archive, root); !unpacked) return unpacked;
  fs::remove(archive, ec);

  const fs::path program = root / kProgramName;
  struct stat st {};
  if (::lstat(program.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || (st.st_mode & S_IXUSR) == 0) {
    return fail("install failed: the update package has no velmarind program at its top");
  }
  // The next update checks the folder against this list, so it must hold.
  const auto listed = read_list(root);
  if (!listed || !first_unlisted(root, *listed).empty()) {
    return fail("install failed: the update package does not list every file it holds in " +
                std::string(kShippedList));
  }
  // The new folder takes the old one's permissions.
  fs::permissions(root, fs::status(installed, ec).permissions(), ec);

  if (::renameat2(AT_FDCWD, root.c_str(), AT_FDCWD, installed.c_str(), RENAME_EXCHANGE) != 0) {
    return fail("install failed: cannot swap in the new build: " + std::generic_category().message(errno));
  }
  // The staging folder now holds the previous build; it goes with it.
  return {};
}

}  // namespace velmarind::updater
