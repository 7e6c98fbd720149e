#include "db/values.hpp"

#include <array>
#include <limits>

namespace velmarind::db {

SqlValue json_to_sql(const nlohmann::json& value) {
  using T = nlohmann::json::value_t;
  switch (value.type()) {
    case T::null:
    case T::discarded:
      return std::monostate{};
    case T::boolean:
      return std::int64_t{value.get<bool>() ? 1 : 0};
    case T::number_integer:
      return value.get<std::int64_t>();
    case T::number_unsigned: {
      const auto u = value.get<std::uint64_t>();
      if (u <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
        return static_cast<std::int64_t>(u);
      }
      return static_cast<double>(u);
    }
    case T::number_float:
      return value.get<double>();
    case T::string:
      return value.get<std::string>();
    case T::array:
    case T::object:
    case T::binary:
      // Never throw on text the parser did not check; compact, keys sorted.
      return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  }
  return std::monostate{};
}

std::string to_hex(std::span<const unsigned char> bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2);
  for (unsigned char b : bytes) {
    out.push_back(kDigits[b >> 4]);
    out.push_back(kDigits[b & 0x0f]);
  }
  return out;
}

namespace {

// Bytes a JSON string cannot hold as they are: controls, quote, backslash.
constexpr std::array<bool, 256> kEscaped = [] {
  std::array<bool, 256> t{};
  for (std::size_t c = 0; c < 0x20; ++c) t[c] = true;
  t['"'] = true;
  t['\\'] = true;
  return t;
}();

void append_escaped(std::string& out, unsigned char c) {
  static constexpr char kHex[] = "0123456789abcdef";
  switch (c) {
    case '"': out += "\\\""; return;
    case '\\': out += "\\\\"; return;
    case '\b': out += "\\b"; return;
    case '\f': out += "\\f"; return;
    case '\n': out += "\\n"; return;
    case '\r': out += "\\r"; return;
    case '\t': out += "\\t"; return;
    default:
      out += "\\u00";
      out += kHex[c >> 4];
      out += kHex[c & 0x0f];
  }
}

}  // namespace

void append_json_string(std::string& out, std::string_view utf8) {
  out += '"';
  std::size_t run = 0;  // start of the bytes not yet copied
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    if (!kEscaped[c]) continue;
    out.append(utf8, run, i - run);
    append_escaped(out, c);
    run = i + 1;
  }
  out.append(utf8, run);
  out += '"';
}

}  // namespace velmarind::db
