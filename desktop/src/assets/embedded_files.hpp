#pragma once
// The interface's files, compiled into the executable brotli-compressed.

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace velmarind::assets {

struct EmbeddedFile {
  const char* path;  // request path, beginning with "/"
  const char* mime;
  const unsigned char* begin;  // brotli stream
  const unsigned char* end;
  std::size_t size;  // decompressed size
};

struct PageHashes {
  const char* path;
  const char* const* hashes;  // "sha256-<base64>", ends with nullptr
};

// Generated at build time.
std::span<const EmbeddedFile> embedded_files();
const char* const* global_script_hashes();
const PageHashes* page_script_hashes();

struct Asset {
  std::string mime;
  std::string body;
  std::string path;  // the path actually served
};

// Exact lookup by request path.
[[nodiscard]] const EmbeddedFile* find_file(std::string_view path);

// The interface's entry page, which every path without a file of its own answers.
inline constexpr std::string_view kEntryPage = "/index.html";

// The file a request path is answered with: the query and fragment are
// ignored, "/" is the entry page, and a path with no file answers the entry
// page (the interface routes by path itself). Null only when the table has no
// entry page.
[[nodiscard]] const EmbeddedFile* file_for_request(std::string_view request_path);

// That file, decompressed.
[[nodiscard]] std::optional<Asset> load_for_request(std::string_view request_path);

// Decompresses one brotli stream; nullopt when the stream is damaged.
[[nodiscard]] std::optional<std::string> brotli_decode(const unsigned char* data, std::size_t size,
                                                       std::size_t expected_size);

}  // namespace velmarind::assets
