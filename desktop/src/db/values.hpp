#pragma once
// Conversions between the bridge's JSON values and SQL values.

#include <cstdint>
#include <span>
#include <string>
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

// `utf8` (well-formed UTF-8) as a JSON string: quote, backslash and
// controls escaped the way nlohmann's compact dump escapes them, everything
// else as it is.
void append_json_string(std::string& out, std::string_view utf8);

}  // namespace velmarind::db
