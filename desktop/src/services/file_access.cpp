/*
 * Reads and writes whole files for the page and answers two small path commands. File requests
 * have their arguments checked first; the background work then resolves the path through the
 * shared scope and touches the disk only with the resolved path. A read checks type and size
 * before filling one buffer, and a write goes to a temporary file that is renamed over the target.
 */
#include "services/file_access.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>

#include "common/fd.hpp"
#include "encoding/base64.hpp"
#include "encoding/utf8.hpp"
#include "paths/app_data.hpp"
#include "services/service_args.hpp"

namespace velmarind::services {
namespace fs = std::filesystem;
using nlohmann::json;

namespace {

enum class Encoding { base64, utf8 };

// A missing encoding counts as Base64. Both handlers call this before their background work, so an
// unknown name is refused before any file is touched.
Result<Encoding> encoding_of(const Args& args) {
  auto text = args.optional_text("encoding");
  if (!text) return Error{text.error()};
  if (!text.value() || *text.value() == "base64") return Encoding::base64;
  if (*text.value() == "utf8") return Encoding::utf8;
  return fail("unknown encoding \"" + *text.value() + "\" (use \"base64\" or \"utf8\")");
}

std::string os_error(int code) { return std::generic_category().message(code); }

std::string too_large(const fs::path& path) {
  return "file is too large to read: " + path.string() + " is over the limit of " +
         std::to_string(kMaxReadFileBytes) + " bytes";
}

// The whole file in one buffer sized from the file. A file over the cap is
// refused from its size before any byte is read. Only a regular file is
// read: the open does not wait (a pipe with no writer would hold it for
// ever), and what it opened is checked before any read.
Result<std::string> read_whole(const fs::path& path) {
  // O_NOCTTY keeps a terminal device from becoming the controlling terminal, and O_CLOEXEC keeps
  // the descriptor out of a program started by exec.
  const Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (!fd.valid()) return fail("failed to open file at path: " + path.string() + ": " + os_error(errno));
  struct stat st {};
  // Asks the descriptor, not the path, so type and size belong to the file that was opened even if
  // the name has since been replaced.
  if (::fstat(fd.get(), &st) != 0) return fail("failed to read file at path: " + path.string() + ": " + os_error(errno));
  if (!S_ISREG(st.st_mode)) return fail("failed to open file at path: " + path.string() + ": not a regular file");
  // Reads of a regular file wait for the disk as usual.
  ::fcntl(fd.get(), F_SETFL, ::fcntl(fd.get(), F_GETFL) & ~O_NONBLOCK);
  const auto size = static_cast<std::uintmax_t>(st.st_size);
  if (size > kMaxReadFileBytes) return fail(too_large(path));
  return read_to_end(fd.get(), size, path);
}

// Writes beside the target and renames over it, so a failed write leaves the
// old file whole.
Result<void> write_whole(const fs::path& path, std::string_view bytes) {
  // The temporary file sits in the target's folder because rename cannot cross file systems. For
  // /d/a.json the template is /d/.a.json.XXXXXX; mkstemp fills in the X's in place, so temp then
  // holds the real name.
  std::string temp = (path.parent_path() / ("." + path.filename().string() + ".XXXXXX")).string();
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) return fail("failed to write file at path: " + path.string() + ": " + os_error(errno));
  bool ok = true;
  std::string_view rest = bytes;
  // One write may take fewer bytes than offered, so the rest is offered again. Empty input skips
  // the loop and gives an empty file.
  while (ok && !rest.empty()) {
    const ssize_t n = ::write(fd, rest.data(), rest.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) ok = false;
    else rest.remove_prefix(static_cast<std::size_t>(n));
  }
  const int saved = errno;
  struct stat st {};
  // A replaced file keeps its permissions; a new one gets the usual 0644.
  ::fchmod(fd, ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0644);
  // Flushes the content before the rename, so the target's name does not come to point at data
  // that has not reached the disk.
  ok = ok && ::fsync(fd) == 0;
  ok = (::close(fd) == 0) && ok;
  if (!ok || ::rename(temp.c_str(), path.c_str()) != 0) {
    const int code = ok ? errno : saved;
    ::unlink(temp.c_str());
    return fail("failed to write file at path: " + path.string() + ": " + os_error(code));
  }
  return {};
}

}  // namespace

// Leaves fd open for the caller to close. With a reported size of 10 the buffer has 11 bytes: once
// 10 are in, the next read still has room for one and returns 0, which ends the loop without a
// resize.
Result<std::string> read_to_end(int fd, std::uintmax_t reported_size, const fs::path& path) {
  // One byte more than the file holds, so its end shows without growing the buffer.
  std::string bytes(static_cast<std::size_t>(std::min(reported_size, kMaxReadFileBytes)) + 1, '\0');
  std::size_t used = 0;
  for (;;) {
    // A full buffer means the file outgrew its reported size. Growth stops at 150,000,001 bytes:
    // filling that last byte proves the file is over the cap, while exactly 150,000,000 still
    // passes. A reported 0 starts with 1 byte and grows to 2 * 1 + 4096 = 4098.
    if (used == bytes.size()) {
      if (used > kMaxReadFileBytes) return fail(too_large(path));
      bytes.resize(static_cast<std::size_t>(std::min<std::uintmax_t>(2 * used + 4096, kMaxReadFileBytes + 1)));
    }
    const ssize_t n = ::read(fd, bytes.data() + used, bytes.size() - used);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return fail("failed to read file at path: " + path.string() + ": " + os_error(errno));
    if (n == 0) break;
    used += static_cast<std::size_t>(n);
  }
  bytes.resize(used);
  return bytes;
}

void install_file_access(bridge::Service& fs_service, std::shared_ptr<acl::FsScope> scope, ProtectedFile is_protected) {
  fs_service.on("read_file", [scope](const bridge::ServiceCall& call, bridge::Respond respond) {
    Args args(short_name(call.command), call.args);
    auto path = args.text("path");
    if (!path) return respond(Error{path.error()});
    auto encoding = encoding_of(args);
    if (!encoding) return respond(Error{encoding.error()});
    answer_in_background(std::move(respond), [scope, p = std::move(path).value(), e = encoding.value()]()
                                                 -> Result<json> {
      auto resolved = scope->resolve(p);
      if (!resolved) return Error{resolved.error()};
      auto bytes = read_whole(resolved.value());
      if (!bytes) return Error{bytes.error()};
      if (e == Encoding::base64) return json(encoding::base64_encode(bytes.value()));
      // A JSON string has to be UTF-8, and nlohmann's dump throws on other bytes by default, so
      // such a file is refused here.
      if (!encoding::is_utf8(bytes.value())) return fail("file is not UTF-8 text: " + p);
      return json(std::move(bytes).value());
    });
  });

  fs_service.on("write_file", [scope, is_protected](const bridge::ServiceCall& call, bridge::Respond respond) {
    Args args(short_name(call.command), call.args);
    auto path = args.text("path");
    if (!path) return respond(Error{path.error()});
    auto data = args.text("data");
    if (!data) return respond(Error{data.error()});
    auto encoding = encoding_of(args);
    if (!encoding) return respond(Error{encoding.error()});
    answer_in_background(std::move(respond), [scope, is_protected, p = std::move(path).value(),
                                              d = std::move(data).value(), e = encoding.value()]() -> Result<json> {
      auto resolved = scope->resolve(p);
      if (!resolved) return Error{resolved.error()};
      // Judges the resolved path rather than p, so the check is about the file that would really
      // be replaced. An empty is_protected skips it.
      if (is_protected && is_protected(resolved.value())) {
        return fail("refused to write " + p + ": it is the open database or one of its journal files");
      }
      // Text is written as it came; only Base64 needs a decoded copy.
      std::optional<std::string> decoded;
      if (e == Encoding::base64) {
        decoded = encoding::base64_decode(d);
        if (!decoded) return fail("invalid args `data` for command `write_file`: not valid Base64");
      }
      auto written = write_whole(resolved.value(), decoded ? *decoded : d);
      if (!written) return Error{written.error()};
      return json(nullptr);
    });
  });
}

void install_paths(bridge::Service& path) {
  path.on_sync("resolve_directory", [](const json& raw) -> Result<json> {
    Args args("resolve_directory", raw);
    auto directory = args.text("directory");
    if (!directory) return Error{directory.error()};
    if (directory.value() != "appData") return fail("unknown directory \"" + directory.value() + "\"");
    auto dir = paths::app_data_dir();
    if (!dir) return Error{dir.error()};
    return json(dir.value().string());
  });

  path.on_sync("join", [](const json& raw) -> Result<json> {
    Args args("join", raw);
    auto parts = args.texts("paths");
    if (!parts) return Error{parts.error()};
    // Empty parts are skipped because appending one would add a trailing slash. "/a" and "b/../c"
    // give "/a/c"; an absolute part replaces what came before it. Normalising works on the text
    // alone and follows no links.
    fs::path joined;
    for (const auto& part : parts.value()) {
      if (!part.empty()) joined /= part;
    }
    return json(joined.lexically_normal().string());
  });
}

}  // namespace velmarind::services
