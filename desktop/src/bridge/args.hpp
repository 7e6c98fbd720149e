#pragma once
// Reads one named argument of a bridge command. The error texts follow the
// wording the interface already knows: "invalid args `<key>` for command
// `<cmd>`: <reason>".

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "common/result.hpp"

namespace velmarind::bridge {

// What a decoder says it found, e.g. "integer `5`", "string \"x\"", "map".
[[nodiscard]] std::string describe_found(const nlohmann::json& value);

class ArgReader {
 public:
  // `args` is the request's argument object; anything else has no keys.
  ArgReader(std::string_view command, const nlohmann::json& args) : command_(command), args_(args) {}

  // Text; absent and null both mean none.
  [[nodiscard]] Result<std::optional<std::string>> optional_string(std::string_view key) const;
  [[nodiscard]] Result<std::string> required_string(std::string_view key) const;
  // A JSON array, answered whole.
  [[nodiscard]] Result<nlohmann::json> required_array(std::string_view key) const;
  // Any JSON number.
  [[nodiscard]] Result<double> required_number(std::string_view key) const;
  // A whole number from 0 up; absent and null both mean none.
  [[nodiscard]] Result<std::optional<std::uint64_t>> optional_u64(std::string_view key) const;
  [[nodiscard]] Result<std::uint64_t> required_u64(std::string_view key) const;
  // Absent and null both mean false.
  [[nodiscard]] Result<bool> optional_bool(std::string_view key) const;

  // The two refusals, for readers of other kinds of values.
  [[nodiscard]] Error missing(std::string_view key) const;
  [[nodiscard]] Error wrong_type(std::string_view key, const nlohmann::json& found, std::string_view wanted) const;

 private:
  [[nodiscard]] const nlohmann::json* find(std::string_view key) const;

  std::string_view command_;
  const nlohmann::json& args_;
};

}  // namespace velmarind::bridge
