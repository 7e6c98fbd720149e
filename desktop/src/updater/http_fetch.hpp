#pragma once
// Whole-body HTTP(S) GET with libcurl, for the manifest and the package.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "common/result.hpp"

namespace velmarind::updater {

struct FetchProgress {
  // Once, before the first chunk (or at the end of an empty body); the
  // length is absent when the server does not announce it.
  std::function<void(std::optional<std::uint64_t> content_length)> started;
  std::function<void(std::size_t chunk_length)> chunk;
};

// Follows redirects to http and https only, and from an https address to
// https only; any other scheme, a status outside 2xx or a body larger than
// `max_bytes` is an error.
// `ca_file`, when given, holds the only certificates trusted (a test's own).
[[nodiscard]] Result<std::string> fetch(const std::string& url, std::size_t max_bytes,
                                        const FetchProgress& progress = {}, const std::string& ca_file = {});

}  // namespace velmarind::updater
