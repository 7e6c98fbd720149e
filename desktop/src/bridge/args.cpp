#include "bridge/args.hpp"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace velmarind::bridge {
namespace {

// Debug-style quoting: escapes quotes, backslashes and control characters.
std::string debug_quoted(std::string_view text) {
  std::string out = "\"";
  for (char ch : text) {
    auto c = static_cast<unsigned char>(ch);
    switch (ch) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '\0': out += "\\0"; break;
      default:
        if (c < 0x20 || c == 0x7f) {
          char buf[12];
          std::snprintf(buf, sizeof buf, "\\u{%x}", c);
          out += buf;
        } else {
          out += ch;
        }
    }
  }
  out += '"';
  return out;
}

// Shortest round-trip digits written without an exponent, always with a
// decimal point ("2.0", "0.00001").
std::string float_text(double value) {
  if (!std::isfinite(value)) return std::isnan(value) ? "NaN" : (value < 0 ? "-inf" : "inf");
  char buf[512];
  auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
  std::string out(buf, res.ptr);
  if (out.find('.') == std::string::npos) out += ".0";
  return out;
}

}  // namespace

std::string describe_found(const nlohmann::json& value) {
  using Type = nlohmann::json::value_t;
  switch (value.type()) {
    case Type::null: return "null";
    case Type::boolean: return value.get<bool>() ? "boolean `true`" : "boolean `false`";
    case Type::number_unsigned: return "integer `" + std::to_string(value.get<std::uint64_t>()) + "`";
    case Type::number_integer: return "integer `" + std::to_string(value.get<std::int64_t>()) + "`";
    case Type::number_float: return "floating point `" + float_text(value.get<double>()) + "`";
    case Type::string: return "string " + debug_quoted(value.get_ref<const std::string&>());
    case Type::array: return "sequence";
    case Type::object: return "map";
    case Type::binary:
    case Type::discarded: break;
  }
  return "unknown value";
}

const nlohmann::json* ArgReader::find(std::string_view key) const {
  if (!args_.is_object()) return nullptr;
  auto it = args_.find(key);
  return it == args_.end() ? nullptr : &*it;
}

Error ArgReader::missing(std::string_view key) const {
  return fail("invalid args `" + std::string(key) + "` for command `" + std::string(command_) + "`: command " +
              std::string(command_) + " missing required key " + std::string(key));
}

Error ArgReader::wrong_type(std::string_view key, const nlohmann::json& found, std::string_view wanted) const {
  return fail("invalid args `" + std::string(key) + "` for command `" + std::string(command_) +
              "`: invalid type: " + describe_found(found) + ", expected " + std::string(wanted));
}

Result<std::optional<std::string>> ArgReader::optional_string(std::string_view key) const {
  const auto* v = find(key);
  if (v == nullptr || v->is_null()) return std::optional<std::string>{};
  if (!v->is_string()) return wrong_type(key, *v, "a string");
  return std::optional<std::string>{v->get<std::string>()};
}

Result<std::string> ArgReader::required_string(std::string_view key) const {
  const auto* v = find(key);
  if (v == nullptr) return missing(key);
  if (!v->is_string()) return wrong_type(key, *v, "a string");
  return v->get<std::string>();
}

Result<nlohmann::json> ArgReader::required_array(std::string_view key) const {
  const auto* v = find(key);
  if (v == nullptr) return missing(key);
  if (!v->is_array()) return wrong_type(key, *v, "a sequence");
  return *v;
}

Result<double> ArgReader::required_number(std::string_view key) const {
  const auto* v = find(key);
  if (v == nullptr) return missing(key);
  if (!v->is_number()) return wrong_type(key, *v, "f64");
  return v->get<double>();
}

Result<std::optional<std::uint64_t>> ArgReader::optional_u64(std::string_view key) const {
  const auto* v = find(key);
  if (v == nullptr || v->is_null()) return std::optional<std::uint64_t>{};
  const bool whole = v->is_number_unsigned() || (v->is_number_integer() && v->get<std::int64_t>() >= 0);
  if (!whole) return wrong_type(key, *v, "u64");
  return std::optional<std::uint64_t>{v->get<std::uint64_t>()};
}

Result<std::uint64_t> ArgReader::required_u64(std::string_view key) const {
  const auto* v = find(key);
  if (v == nullptr) return missing(key);
  auto value = optional_u64(key);
  if (!value) return fail(value.error());
  if (!value.value()) return wrong_type(key, *v, "u64");
  return *value.value();
}

Result<bool> ArgReader::optional_bool(std::string_view key) const {
  const auto* v = find(key);
  if (v == nullptr || v->is_null()) return false;
  if (!v->is_boolean()) return wrong_type(key, *v, "a boolean");
  return v->get<bool>();
}

}  // namespace velmarind::bridge
