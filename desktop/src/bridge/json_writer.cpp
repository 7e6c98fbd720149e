#include "bridge/json_writer.hpp"

#include <charconv>

namespace velmarind::bridge {
namespace {

constexpr auto kReplace = nlohmann::json::error_handler_t::replace;

void append_string(std::string& out, const std::string& s) {
  // Plain ASCII without characters to escape is copied as it is; anything
  // else takes the library's path, which also checks UTF-8.
  for (char ch : s) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0x20 || c >= 0x80 || c == '"' || c == '\\') {
      out += nlohmann::json(s).dump(-1, ' ', false, kReplace);
      return;
    }
  }
  out += '"';
  out += s;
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
