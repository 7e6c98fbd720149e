#include "bridge/json_writer.hpp"

#include <array>
#include <charconv>
#include <string_view>

#include "db/values.hpp"

namespace velmarind::bridge {
namespace {

constexpr auto kReplace = nlohmann::json::error_handler_t::replace;

// Bytes a JSON string cannot hold as they are: controls, quote, backslash.
constexpr std::array<bool, 256> kEscaped = [] {
  std::array<bool, 256> t{};
  for (int c = 0; c < 0x20; ++c) t[static_cast<std::size_t>(c)] = true;
  t['"'] = true;
  t['\\'] = true;
  return t;
}();

bool valid_utf8(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    const std::size_t n = db::utf8_sequence_at(s, i);
    if (n == 0) return false;
    i += n;
  }
  return true;
}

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

void append_string(std::string& out, std::string_view s) {
  bool ascii = true;
  bool plain = true;
  for (char ch : s) {
    const auto c = static_cast<unsigned char>(ch);
    ascii &= c < 0x80;
    plain &= !kEscaped[c];
  }
  // Bad UTF-8 is rare; the library's writer replaces it the way every
  // other answer does.
  if (!ascii && !valid_utf8(s)) {
    out += nlohmann::json(std::string(s)).dump(-1, ' ', false, kReplace);
    return;
  }
  out += '"';
  if (plain) {
    out += s;
  } else {
    std::size_t run = 0;  // start of the bytes not yet copied
    for (std::size_t i = 0; i < s.size(); ++i) {
      const auto c = static_cast<unsigned char>(s[i]);
      if (!kEscaped[c]) continue;
      out.append(s, run, i - run);
      append_escaped(out, c);
      run = i + 1;
    }
    out.append(s, run);
  }
  out += '"';
}

template <typename Int>
void append_integer(std::string& out, Int v) {
  char buf[24];
  auto res = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, res.ptr);
}

}  // namespace

void append_json(std::string& out, const nlohmann::json& value) {
  using Type = nlohmann::json::value_t;
  switch (value.type()) {
    case Type::null: out += "null"; return;
    case Type::boolean: out += value.get<bool>() ? "true" : "false"; return;
    case Type::number_integer: append_integer(out, value.get<std::int64_t>()); return;
    case Type::number_unsigned: append_integer(out, value.get<std::uint64_t>()); return;
    case Type::string: append_string(out, value.get_ref<const std::string&>()); return;
    case Type::array: {
      out += '[';
      bool first = true;
      for (const auto& item : value) {
        if (!first) out += ',';
        first = false;
        append_json(out, item);
      }
      out += ']';
      return;
    }
    case Type::object: {
      out += '{';
      bool first = true;
      for (const auto& [key, item] : value.items()) {
        if (!first) out += ',';
        first = false;
        append_string(out, key);
        out += ':';
        append_json(out, item);
      }
      out += '}';
      return;
    }
    case Type::number_float:
    case Type::binary:
    case Type::discarded:
      out += value.dump(-1, ' ', false, kReplace);
      return;
  }
}

}  // namespace velmarind::bridge
