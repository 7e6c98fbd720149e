/*
 * Reads typed values out of a command's JSON arguments and runs slow work away from the calling
 * thread. The readers here go through find, which turns a missing key, a null value and arguments
 * that are no object into one null pointer. Each reader then decides whether that is an error, a
 * fallback or an empty value.
 */
#include "services/service_args.hpp"

#include <thread>

namespace velmarind::services {

// The pointer leads into the caller's JSON, which Args holds by reference, so it must not outlive
// that object.
const nlohmann::json* Args::find(std::string_view key) const {
  if (!args_.is_object()) return nullptr;
  const auto it = args_.find(key);
  return it == args_.end() || it->is_null() ? nullptr : &*it;
}

Result<bool> Args::flag(std::string_view key, bool fallback) const {
  const auto* v = find(key);
  if (v == nullptr) return fallback;
  if (!v->is_boolean()) return wrong(key, *v, "a boolean");
  return v->get<bool>();
}

Result<std::uint64_t> Args::whole_number(std::string_view key, std::uint64_t max, std::string_view wanted) const {
  const auto* v = find(key);
  if (v == nullptr) return missing(key);
  // The type test comes before get, which would otherwise convert: -1 and 80.0 are refused, not
  // wrapped or truncated. The limit itself is allowed.
  if (!v->is_number_unsigned() || v->get<std::uint64_t>() > max) return wrong(key, *v, wanted);
  return v->get<std::uint64_t>();
}

Result<std::vector<std::uint16_t>> Args::optional_ports(std::string_view key) const {
  const auto* v = find(key);
  std::vector<std::uint16_t> out;
  if (v == nullptr) return out;
  if (!v->is_array()) return wrong(key, *v, "a sequence");
  for (const auto& p : *v) {
    // One bad element fails the whole list, and the error describes that element: [80, 70000]
    // reports 70000.
    if (!p.is_number_unsigned() || p.get<std::uint64_t>() > 0xFFFF) return wrong(key, p, "u16");
    out.push_back(static_cast<std::uint16_t>(p.get<std::uint64_t>()));
  }
  return out;
}

Result<std::vector<std::string>> Args::texts(std::string_view key) const {
  const auto* v = find(key);
  if (v == nullptr) return missing(key);
  if (!v->is_array()) return wrong(key, *v, "a sequence");
  std::vector<std::string> out;
  for (const auto& s : *v) {
    if (!s.is_string()) return wrong(key, s, "a string");
    out.push_back(s.get<std::string>());
  }
  return out;
}

Result<nlohmann::json> Args::optional_object(std::string_view key) const {
  const auto* v = find(key);
  if (v == nullptr) return nlohmann::json::object();
  if (!v->is_object()) return wrong(key, *v, "a map");
  return *v;
}

std::string_view short_name(std::string_view full_command) {
  const auto bar = full_command.find('|');
  // In "plugin:fs|read_file" the bar is at 9, so the name starts at 10. The view shares the
  // caller's characters.
  return bar == std::string_view::npos ? full_command : full_command.substr(bar + 1);
}

void answer_in_background(bridge::Respond respond, std::function<Result<nlohmann::json>()> work) {
  // Detached: a transfer still running at exit ends with the process.
  std::thread([respond = std::move(respond), work = std::move(work)] { respond(work()); }).detach();
}

}  // namespace velmarind::services
