#pragma once
// Argument reading for the platform services beyond what the shared reader
// offers, with the same error wording, and a way to answer from a worker
// thread so slow commands never hold the window's thread.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "bridge/args.hpp"
#include "bridge/services.hpp"
#include "common/result.hpp"

namespace velmarind::services {

class Args {
 public:
  Args(std::string_view command, const nlohmann::json& args) : args_(args), reader_(command, args) {}

  [[nodiscard]] Result<std::string> text(std::string_view key) const { return reader_.required_string(key); }
  [[nodiscard]] Result<std::optional<std::string>> optional_text(std::string_view key) const {
    return reader_.optional_string(key);
  }
  [[nodiscard]] Result<bool> flag(std::string_view key, bool fallback) const;
  // `wanted` names the type in the error, e.g. "u16".
  [[nodiscard]] Result<std::uint64_t> whole_number(std::string_view key, std::uint64_t max, std::string_view wanted) const;
  [[nodiscard]] Result<std::vector<std::uint16_t>> optional_ports(std::string_view key) const;
  [[nodiscard]] Result<std::vector<std::string>> texts(std::string_view key) const;
  // An object, or an empty one when absent or null.
  [[nodiscard]] Result<nlohmann::json> optional_object(std::string_view key) const;

 private:
  [[nodiscard]] const nlohmann::json* find(std::string_view key) const;
  [[nodiscard]] Error wrong(std::string_view key, const nlohmann::json& found, std::string_view wanted) const {
    return reader_.wrong_type(key, found, wanted);
  }
  [[nodiscard]] Error missing(std::string_view key) const { return reader_.missing(key); }

  const nlohmann::json& args_;
  bridge::ArgReader reader_;
};

// The command's own name ("read_file" of "plugin:fs|read_file").
[[nodiscard]] std::string_view short_name(std::string_view full_command);

// Runs `work` on a thread of its own and answers with its result.
void answer_in_background(bridge::Respond respond, std::function<Result<nlohmann::json>()> work);

}  // namespace velmarind::services
