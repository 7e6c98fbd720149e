#pragma once
// Whole-body HTTP(S) GET with libcurl, for the manifest and the package.

#include <chrono>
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

// How long a transfer may take. A server that stops sending, or sends too
// little ever to finish, must not hold a check or a download for ever.
struct FetchLimits {
  std::chrono::milliseconds connect{30'000};
  std::chrono::milliseconds total{30 * 60'000};  // the whole transfer, from the start
  // Less than `stall_bytes` a second for `stall_time` ends the transfer.
  long stall_bytes = 1024;
  std::chrono::seconds stall_time{60};
};

// Follows redirects to http and https only, and from an https address to
// https only; any other scheme, a status outside 2xx, a body larger than
// `max_bytes` or a transfer beyond its limits is an error.
// `ca_file`, when given, holds the only certificates trusted (a test's own).
[[nodiscard]] Result<std::string> fetch(const std::string& url, std::size_t max_bytes,
                                        const FetchProgress& progress = {}, const std::string& ca_file = {},
                                        const FetchLimits& limits = {});

}  // namespace velmarind::updater
