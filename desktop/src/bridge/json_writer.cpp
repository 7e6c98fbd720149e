#include "bridge/json_writer.hpp"

#include <charconv>
#include <string_view>

#include "db/values.hpp"

namespace velmarind::bridge {
namespace {

constexpr auto kReplace = nlohmann::json::error_handler_t::replace;

void append_string(std::string& out, std::string_view s) {
  // Bad UTF-8 is rare; the library's writer replaces it the way every
  // other answer does.
  if (!db::is_utf8(s)) {
    out += nlohmann::json(std::string(s)).dump(-1, ' ', false, kReplace);
    return;
  }
  db::append_json_string(out, s);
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
