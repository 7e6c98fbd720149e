#pragma once
// The database key: 32 random bytes kept as 64 hexadecimal digits in
// `.dbkey` in the application-data folder. It never moves with the database
// and is never rewritten once created.

#include <filesystem>
#include <string>
#include <string_view>

#include "common/result.hpp"

namespace velmarind::db {

inline constexpr const char* kKeyFileName = ".dbkey";
inline constexpr const char* kMalformedKey = "stored database key file is malformed";

// The key file's text with leading and trailing whitespace removed, if what
// remains is 64 hexadecimal digits (either case); otherwise nothing usable.
[[nodiscard]] bool is_key_text(std::string_view text);
[[nodiscard]] std::string_view trim_whitespace(std::string_view text);

struct DeviceKey {
  std::string text;
  bool created = false;  // made just now: nothing on disk can have been written with it
};

// Reads the key, or creates it when the file does not exist.
[[nodiscard]] Result<DeviceKey> get_or_create_key();

// Writes through `<path>.tmp` (exclusive, 0600, synced) and hard-links it to
// `path`, so an existing key is never overwritten and a half-written key is
// never visible under its final name.
[[nodiscard]] Result<void> write_key_file(const std::filesystem::path& path, std::string_view text);

}  // namespace velmarind::db
