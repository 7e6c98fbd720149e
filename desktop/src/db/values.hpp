#pragma once
// Conversions between the bridge's JSON values and SQL values.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include <nlohmann/json.hpp>

namespace velmarind::db {

// NULL, INTEGER, REAL or TEXT, as bound to a statement parameter.
using SqlValue = std::variant<std::monostate, std::int64_t, double, std::string>;

// Integers beyond 64-bit signed range bind as the nearest REAL; arrays and
// objects bind as their compact JSON text with keys in ascending order.
[[nodiscard]] SqlValue json_to_sql(const nlohmann::json& value);

// Lowercase hexadecimal, two digits per byte.
[[nodiscard]] std::string to_hex(std::span<const unsigned char> bytes);

// TEXT columns may hold bytes that are not UTF-8 (CAST of a blob, say); the
// answer must still be valid JSON, so bad sequences become U+FFFD.
[[nodiscard]] std::string utf8_lossy(std::string_view bytes);

// Whether every byte belongs to a well-formed UTF-8 sequence.
[[nodiscard]] bool is_utf8(std::string_view bytes);

// `utf8` (well-formed UTF-8) as a JSON string: quote, backslash and
// controls escaped the way nlohmann's compact dump escapes them, everything
// else as it is.
void append_json_string(std::string& out, std::string_view utf8);

// Length of the well-formed UTF-8 sequence starting at bytes[i], 0 if none.
[[nodiscard]] std::size_t utf8_sequence_at(std::string_view bytes, std::size_t i);

}  // namespace velmarind::db
