#pragma once
// The update manifest served at /desktop/latest.json:
//   {"version": "0.2.0", "notes": "...", "pub_date": "2025-01-01T00:00:00Z",
//    "platforms": {"linux-x86_64": {"url": "https://...", "signature": "..."}}}

#include <string>
#include <string_view>

#include "common/result.hpp"
#include "updater/version.hpp"

namespace velmarind::updater {

inline constexpr std::string_view kPlatformKey = "linux-x86_64";

struct [[nodiscard]] Manifest {
  Version version;
  std::string notes;     // empty when absent
  std::string pub_date;  // empty when absent
  std::string url;       // the package for our platform
  std::string signature; // Base64 of the package's .minisig file
};

// Reads the manifest and picks the entry of `platform`.
[[nodiscard]] Result<Manifest> parse_manifest(std::string_view json_text,
                                              std::string_view platform = kPlatformKey);

}  // namespace velmarind::updater
