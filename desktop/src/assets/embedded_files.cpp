#include "assets/embedded_files.hpp"

#include <brotli/decode.h>

#include <cstdint>

namespace velmarind::assets {

const EmbeddedFile* find_file(std::string_view path) {
  for (const auto& f : embedded_files()) {
    if (path == f.path) return &f;
  }
  return nullptr;
}

std::optional<std::string> brotli_decode(const unsigned char* data, std::size_t size,
                                         std::size_t expected_size) {
  std::string out(expected_size, '\0');
  std::size_t out_size = expected_size;
  // An empty file still has a valid (tiny) brotli stream.
  auto* dst = reinterpret_cast<std::uint8_t*>(out.data());
  if (BrotliDecoderDecompress(size, data, &out_size, expected_size ? dst : nullptr) !=
          BROTLI_DECODER_RESULT_SUCCESS ||
      out_size != expected_size) {
    return std::nullopt;
  }
  return out;
}

const EmbeddedFile* file_for_request(std::string_view request_path) {
  std::string_view path = request_path.substr(0, request_path.find_first_of("?#"));
  if (path.empty() || path == "/") path = kEntryPage;
  const EmbeddedFile* file = find_file(path);
  return file != nullptr ? file : find_file(kEntryPage);
}

std::optional<Asset> load_for_request(std::string_view request_path) {
  const EmbeddedFile* file = file_for_request(request_path);
  if (file == nullptr) return std::nullopt;
  auto body = brotli_decode(file->begin, static_cast<std::size_t>(file->end - file->begin), file->size);
  if (!body) return std::nullopt;
  return Asset{file->mime, std::move(*body), file->path};
}

}  // namespace velmarind::assets
