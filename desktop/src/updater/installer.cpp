#include "updater/installer.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <optional>
#include <set>
#include <string>

#include "common/fd.hpp"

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

bool is_disk_full(int error) { return error == ENOSPC || error == EDQUOT; }

std::string disk_full(const fs::path& installed) {
  return std::string(kDiskFullError) + ": there is no room beside " + installed.string() + " for the new build";
}

std::string os_error(int error) { return std::generic_category().message(error); }

constexpr std::string_view kStagingInfix = "-update-";
constexpr std::size_t kStagingSuffixLength = 6;  // mkdtemp's XXXXXX
constexpr std::string_view kArchiveName = "package.tar.gz";
constexpr std::string_view kRootName = "root";

std::string staging_prefix(const fs::path& installed) {
  return "." + installed.filename().string() + std::string(kStagingInfix);
}

// The folder an install unpacks into, beside the installed one. It is locked
// while the install runs, so a later start never takes it for a leftover;
// the lock ends with the process, however it ends.
class StagingDir {
 public:
  static Result<StagingDir> beside(const fs::path& installed) {
    for (int attempt = 0; attempt < 3; ++attempt) {
      std::string templ = (installed.parent_path() / (staging_prefix(installed) + "XXXXXX")).string();
      if (::mkdtemp(templ.data()) == nullptr) {
        const int error = errno;
        if (is_disk_full(error)) return fail(disk_full(installed));
        return fail("install failed: cannot stage beside " + installed.string() + ": " + os_error(error));
      }
      Fd fd(::open(templ.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
      struct stat st {};
      if (fd.valid() && ::flock(fd.get(), LOCK_EX) == 0 && ::fstat(fd.get(), &st) == 0 && st.st_nlink > 0) {
        return StagingDir(fs::path(templ), std::move(fd));
      }
      // A start cleaning leftovers took it between its making and its lock.
      std::error_code ec;
      fs::remove_all(templ, ec);
    }
    return fail("install failed: cannot stage beside " + installed.string() + ": the folder was removed meanwhile");
  }
  StagingDir(StagingDir&& other) noexcept : path_(std::move(other.path_)), lock_(std::move(other.lock_)) {
    other.path_.clear();
  }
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
  StagingDir(fs::path p, Fd lock) : path_(std::move(p)), lock_(std::move(lock)) {}
  fs::path path_;
  Fd lock_;  // held until the folder is gone
};

Result<void> write_package(const fs::path& archive, std::string_view bytes, const fs::path& installed) {
  Fd fd(::open(archive.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
  int error = fd.valid() ? 0 : errno;
  for (std::string_view rest = bytes; error == 0 && !rest.empty();) {
    const ssize_t n = ::write(fd.get(), rest.data(), rest.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) error = n < 0 ? errno : EIO;
    else rest.remove_prefix(static_cast<std::size_t>(n));
  }
  if (error == 0 && fd.close() != 0) error = errno;
  if (error == 0) return {};
  if (is_disk_full(error)) return fail(disk_full(installed));
  return fail("install failed: cannot write the package beside " + installed.string() + ": " + os_error(error));
}

// What tar said on its error stream, in the C locale so its reasons read the same everywhere.
struct TarRun {
  bool ok = false;
  std::string errors;
};

TarRun run_tar(const fs::path& archive, const fs::path& into) {
  std::string a = archive.string();
  std::string d = into.string();
  std::string tar = "/bin/tar";
  std::string x = "-xzf";
  std::string c = "-C";
  std::string owner = "--no-same-owner";
  char* argv[] = {tar.data(), x.data(), a.data(), c.data(), d.data(), owner.data(), nullptr};
  std::vector<std::string> env_text{"LC_ALL=C"};
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string_view v(*e);
    if (!v.starts_with("LC_ALL=") && !v.starts_with("LANGUAGE=")) env_text.emplace_back(v);
  }
  std::vector<char*> env;
  for (auto& e : env_text) env.push_back(e.data());
  env.push_back(nullptr);

  int pipe_fds[2];
  if (::pipe2(pipe_fds, O_CLOEXEC) != 0) return {false, "cannot make a pipe: " + os_error(errno)};
  const Fd read_end(pipe_fds[0]);
  Fd write_end(pipe_fds[1]);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, write_end.get(), STDERR_FILENO);
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, tar.c_str(), &actions, nullptr, argv, env.data());
  posix_spawn_file_actions_destroy(&actions);
  write_end = Fd();
  if (rc != 0) return {false, "cannot run tar: " + os_error(rc)};
  TarRun run;
  char buf[4096];
  for (;;) {
    const ssize_t n = ::read(read_end.get(), buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    if (run.errors.size() < 64 * 1024) run.errors.append(buf, static_cast<std::size_t>(n));
  }
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return run;
}

Result<void> unpack(const fs::path& archive, const fs::path& into, const fs::path& installed) {
  const TarRun run = run_tar(archive, into);
  if (run.ok) return {};
  // tar reads the archive whole even when it cannot write what it holds; a
  // full disk is the reason then, not the archive. A write the disk cuts
  // short is reported without its reason ("Wrote only 512 of 10240 bytes").
  if (run.errors.find("No space left on device") != std::string::npos ||
      run.errors.find("Disk quota exceeded") != std::string::npos ||
      run.errors.find(": Wrote only ") != std::string::npos) {
    return fail(disk_full(installed));
  }
  if (run.errors.starts_with("cannot ")) return fail("install failed: " + run.errors);
  return fail("install failed: the update package is not a readable archive");
}

// A flush that fails for want of room says only this.
constexpr std::string_view kNoRoomToFlush = "the disk is full";

Result<void> sync_path(const fs::path& path, int flags) {
  const Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | flags));
  if (!fd.valid() || ::fsync(fd.get()) != 0) {
    const int error = errno;
    if (is_disk_full(error)) return fail(std::string(kNoRoomToFlush));
    return fail("cannot flush " + path.string() + ": " + os_error(error));
  }
  return {};
}

// The staging folders beside `installed`, by their names alone.
bool is_staging_name(const std::string& name, const fs::path& installed) {
  const std::string prefix = staging_prefix(installed);
  return name.size() == prefix.size() + kStagingSuffixLength && name.starts_with(prefix);
}

// Whether a staging folder holds only what an install puts there.
bool holds_only_install_files(const fs::path& dir) {
  std::error_code ec;
  for (auto it = fs::directory_iterator(dir, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
    const auto name = it->path().filename().string();
    if (name != kArchiveName && name != kRootName) return false;
  }
  return !ec;
}

}  // namespace

Result<void> flush_tree(const fs::path& folder) {
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(folder, fs::directory_options::none, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    const auto type = it->symlink_status(ec).type();
    if (ec) break;
    if (type == fs::file_type::regular) {
      if (auto done = sync_path(it->path(), 0); !done) return done;
    } else if (type == fs::file_type::directory) {
      if (auto done = sync_path(it->path(), O_DIRECTORY); !done) return done;
    }
  }
  if (ec) return fail("cannot flush " + folder.string() + ": " + ec.message());
  return sync_path(folder, O_DIRECTORY);
}

std::size_t remove_stale_staging(const fs::path& installed_dir) {
  const fs::path installed = resolved(installed_dir);
  std::size_t removed = 0;
  std::error_code ec;
  for (auto it = fs::directory_iterator(installed.parent_path(), ec); !ec && it != fs::directory_iterator();
       it.increment(ec)) {
    const fs::path dir = it->path();
    if (!is_staging_name(dir.filename().string(), installed)) continue;
    struct stat st {};
    if (::lstat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) continue;
    const Fd lock(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    // A running install holds its folder locked.
    if (!lock.valid() || ::flock(lock.get(), LOCK_EX | LOCK_NB) != 0) continue;
    if (!holds_only_install_files(dir)) continue;
    std::error_code gone;
    fs::remove_all(dir, gone);
    if (!gone) ++removed;
  }
  return removed;
}

Result<void> install_package(std::string_view package_bytes, const fs::path& installed_dir,
                             const std::vector<fs::path>& keep_out, const Flush& flush) {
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
  const fs::path archive = staging.value().path() / kArchiveName;
  const fs::path root = staging.value().path() / kRootName;
  if (auto written = write_package(archive, package_bytes, installed); !written) return written;
  fs::create_directory(root, ec);
  if (ec) return fail(is_disk_full(ec.value()) ? disk_full(installed) : "install failed: " + ec.message());
  if (auto unpacked = unpack(archive, root, installed); !unpacked) return unpacked;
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
  // Every byte of the new build is on the disk before it is swapped in.
  if (auto flushed = flush(root); !flushed) {
    if (flushed.error() == kNoRoomToFlush) return fail(disk_full(installed));
    return fail("install failed: " + flushed.error());
  }

  if (::renameat2(AT_FDCWD, root.c_str(), AT_FDCWD, installed.c_str(), RENAME_EXCHANGE) != 0) {
    return fail("install failed: cannot swap in the new build: " + os_error(errno));
  }
  // The swap itself reaches the disk; the program is in place whether or not
  // this succeeds, so a failure here is not the install's.
  (void)flush(installed.parent_path());
  // The staging folder now holds the previous build; it goes with it.
  return {};
}

}  // namespace velmarind::updater
