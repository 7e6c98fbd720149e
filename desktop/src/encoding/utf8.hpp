#pragma once
// Well-formed UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF.

#include <cstddef>
#include <string>
#include <string_view>

namespace velmarind::encoding {

// Length of the well-formed UTF-8 sequence starting at bytes[i], 0 if none.
[[nodiscard]] std::size_t utf8_sequence_at(std::string_view bytes, std::size_t i);

[[nodiscard]] bool is_utf8(std::string_view bytes);

// Text that must stay valid JSON even when its bytes are not UTF-8 (a TEXT
// column holding a cast blob, say): bad sequences become U+FFFD.
[[nodiscard]] std::string utf8_lossy(std::string_view bytes);

}  // namespace velmarind::encoding
