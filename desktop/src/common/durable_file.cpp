#include "common/durable_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "common/fd.hpp"
#include "common/os_error.hpp"

namespace velmarind {

namespace fs = std::filesystem;

Result<void> write_all(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = ::write(fd, text.data(), text.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail(os_error_text(errno));
    }
    if (n == 0) return fail(os_error_text(EIO));  // the write accepted nothing
    text.remove_prefix(static_cast<std::size_t>(n));
  }
  return {};
}

Result<void> sync_fd(int fd) {
  while (::fsync(fd) != 0) {
    if (errno != EINTR) return fail(os_error_text(errno));
  }
  return {};
}

Result<void> sync_directory(const fs::path& dir) {
  Fd fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!fd.valid()) return fail(os_error_text(errno));
  return sync_fd(fd.get());
}

namespace {

Result<void> copy_contents(int from, int to) {
  std::vector<char> buf(1 << 20);
  for (;;) {
    const ssize_t n = ::read(from, buf.data(), buf.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail(os_error_text(errno));
    }
    if (n == 0) return {};
    if (auto w = write_all(to, std::string_view(buf.data(), static_cast<std::size_t>(n))); !w) return w;
  }
}

}  // namespace

Result<void> copy_file_durably(const fs::path& from, const fs::path& to) {
  Fd in(::open(from.c_str(), O_RDONLY | O_CLOEXEC));
  if (!in.valid()) return fail(os_error_text(errno));
  struct stat st {};
  if (::fstat(in.get(), &st) != 0) return fail(os_error_text(errno));

  Fd out(::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, st.st_mode & 07777));
  if (!out.valid()) return fail(os_error_text(errno));
  // From here the file is ours: an incomplete copy is not left behind.
  auto copied = copy_contents(in.get(), out.get());
  if (copied) copied = sync_fd(out.get());
  if (out.close() != 0 && copied) copied = fail(os_error_text(errno));
  if (copied) copied = sync_directory(to.parent_path());
  if (!copied) ::unlink(to.c_str());
  return copied;
}

Result<void> write_new_file_synced(const fs::path& path, std::string_view text) {
  Fd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
  if (!fd.valid()) return fail(os_error_text(errno));
  auto written = write_all(fd.get(), text);
  if (written) written = sync_fd(fd.get());
  if (fd.close() != 0 && written) written = fail(os_error_text(errno));
  return written;
}

Result<void> replace_file_durably(const fs::path& path, std::string_view text) {
  fs::path tmp = path;
  tmp += ".tmp";
  ::unlink(tmp.c_str());
  auto written = write_new_file_synced(tmp, text);
  if (written && ::rename(tmp.c_str(), path.c_str()) != 0) written = fail(os_error_text(errno));
  if (!written) {
    ::unlink(tmp.c_str());
    return written;
  }
  return sync_directory(path.parent_path());
}

}  // namespace velmarind
