#pragma once
// Standard Base64 (with padding), as the bridge carries file bytes and the
// update signatures are written.

#include <optional>
#include <string>
#include <string_view>

namespace velmarind::encoding {

[[nodiscard]] std::string base64_encode(std::string_view bytes);

// Nullopt on anything but complete, padded Base64 (characters listed in
// `ignore` are skipped).
[[nodiscard]] std::optional<std::string> base64_decode(std::string_view text, const char* ignore = nullptr);

}  // namespace velmarind::encoding
