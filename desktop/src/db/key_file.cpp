/*
 * Finds the device's database key on disk or makes one from the kernel's random source. An
 * existing file is checked as UTF-8, trimmed and tested for its digits; a bad one is answered as
 * an error and left in place, since a new key could not open a database written with the old one.
 * A new key is answered only once it stands under its final name.
 */
#include "db/key_file.hpp"

#include <sys/random.h>
#include <unistd.h>

#include <array>
#include <cerrno>

#include <sodium.h>

#include "common/durable_file.hpp"
#include "common/os_error.hpp"
#include "common/read_whole_file.hpp"
#include "db/values.hpp"
#include "encoding/utf8.hpp"
#include "paths/app_data.hpp"

namespace velmarind::db {
namespace {

namespace fs = std::filesystem;

// Decodes the code point at s[i] of well-formed UTF-8; answers its length.
std::size_t decode(std::string_view s, std::size_t i, char32_t& cp) {
  const std::size_t len = encoding::utf8_sequence_at(s, i);
  if (len == 0) return 0;
  const auto b0 = static_cast<unsigned char>(s[i]);
  static constexpr unsigned char kLeadMask[] = {0, 0x7f, 0x1f, 0x0f, 0x07};
  // The mask drops the lead byte's length bits, and each further byte adds six bits. For C2 A0,
  // 0xC2 & 0x1f is 2, then (2 << 6) | 0x20 gives 0xA0, the no-break space.
  cp = b0 & kLeadMask[len];
  for (std::size_t k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3fu);
  return len;
}

bool is_unicode_space(char32_t c) {
  return (c >= 0x09 && c <= 0x0d) || c == 0x20 || c == 0x85 || c == 0xa0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200a) || c == 0x2028 || c == 0x2029 || c == 0x202f || c == 0x205f ||
         c == 0x3000;
}

bool is_hex_digit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

Result<std::string> new_key_text() {
  std::array<unsigned char, 32> bytes{};
  std::size_t got = 0;
  while (got < bytes.size()) {
    // getrandom may deliver fewer bytes than asked or be interrupted by a signal, so the loop goes
    // on from `got` until all 32 are filled.
    const ssize_t n = ::getrandom(bytes.data() + got, bytes.size() - got, 0);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail(os_error_text(errno));
    }
    got += static_cast<std::size_t>(n);
  }
  std::string text = to_hex(bytes);
  sodium_memzero(bytes.data(), bytes.size());
  return text;
}

}  // namespace

std::string_view trim_whitespace(std::string_view text) {
  std::size_t begin = 0;
  while (begin < text.size()) {
    char32_t cp = 0;
    const std::size_t n = decode(text, begin, cp);
    if (n == 0 || !is_unicode_space(cp)) break;
    begin += n;
  }
  std::size_t end = text.size();
  while (end > begin) {
    // Step back to the start of the last code point.
    std::size_t start = end - 1;
    while (start > begin && (static_cast<unsigned char>(text[start]) & 0xc0) == 0x80) --start;
    char32_t cp = 0;
    const std::size_t n = decode(text, start, cp);
    // A sequence that does not reach exactly to `end` is malformed, and trimming stops there.
    if (n != end - start || !is_unicode_space(cp)) break;
    end = start;
  }
  return text.substr(begin, end - begin);
}

bool is_key_text(std::string_view text) {
  if (text.size() != 64) return false;
  for (char c : text) {
    if (!is_hex_digit(c)) return false;
  }
  return true;
}

Result<void> write_key_file(const fs::path& path, std::string_view text) {
  fs::path tmp = path;
  tmp += ".tmp";
  ::unlink(tmp.c_str());
  auto written = write_new_file_synced(tmp, text);
  // link fails when `path` already exists, where a rename would replace the key in it.
  if (written && ::link(tmp.c_str(), path.c_str()) != 0) written = fail(os_error_text(errno));
  ::unlink(tmp.c_str());
  if (!written) return written;
  // The new name itself is made durable on a best-effort basis.
  (void)sync_directory(path.parent_path());
  return {};
}

Result<DeviceKey> get_or_create_key() {
  auto app_dir = paths::app_data_dir();
  if (!app_dir) return fail(app_dir.error());
  const fs::path path = app_dir.value() / kKeyFileName;

  std::error_code ec;
  fs::create_directories(path.parent_path(), ec);
  if (ec) return fail(os_error_text(ec));

  auto read = read_whole_file(path);
  if (!read) return fail(read.error());
  if (auto& text = read.value()) {
    if (!encoding::is_utf8(*text)) return fail("stream did not contain valid UTF-8");
    std::string found(trim_whitespace(*text));
    // `found` holds its own copy, so the file buffer can be wiped.
    sodium_memzero(text->data(), text->size());
    if (!is_key_text(found)) return fail(kMalformedKey);
    return DeviceKey{std::move(found), false};
  }
  auto key = new_key_text();
  if (!key) return fail(key.error());
  // If another process creates the file after the read above, this fails, and the caller gets an
  // error instead of a key that differs from the one on disk.
  if (auto written = write_key_file(path, key.value()); !written) return fail(written.error());
  return DeviceKey{std::move(key.value()), true};
}

}  // namespace velmarind::db
