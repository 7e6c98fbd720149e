#pragma once
// Semantic versions as the update manifest writes them ("1.2.3",
// "1.2.3-beta.1", "v1.2.3+build.7"), ordered by semantic-versioning
// precedence (build metadata is ignored).

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/result.hpp"

namespace velmarind::updater {

struct [[nodiscard]] Version {
  std::uint64_t major = 0;
  std::uint64_t minor = 0;
  std::uint64_t patch = 0;
  std::vector<std::string> pre;  // dot-separated pre-release identifiers
  std::string text;              // as written, without a leading "v"
};

[[nodiscard]] Result<Version> parse_version(std::string_view text);

// <0, 0, >0 as a precedes, equals or follows b.
[[nodiscard]] std::strong_ordering compare(const Version& a, const Version& b);

}  // namespace velmarind::updater
