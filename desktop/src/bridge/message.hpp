#pragma once
// The text the page sends for one request and the texts the host sends back.
// Requests: {"id": <any>, "cmd": "<name>", "args": {...}}. Replies:
// {"id": <same>, "ok": true, "value": <answer>} or
// {"id": <same>, "ok": false, "error": "<text>"}. Events:
// {"event": "<name>", "payload": <value>}.

#include <cstddef>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "common/result.hpp"

namespace velmarind::bridge {

struct InvokeMessage {
  nlohmann::json id;
  std::string command;
  nlohmann::json args;  // an object; {} when the page sent none
};

// Deeper requests are refused before they are parsed: every later walk over
// the value (copies, writers, comparisons) recurses once per level.
inline constexpr std::size_t kMaxRequestDepth = 256;

[[nodiscard]] Result<InvokeMessage> parse_invoke_message(std::string_view text);
[[nodiscard]] std::string reply_text(const nlohmann::json& id, const Result<nlohmann::json>& answer);
// The same reply for an answer already written as compact JSON text.
[[nodiscard]] std::string reply_text(const nlohmann::json& id, Result<std::string> answer_json);
[[nodiscard]] std::string event_text(std::string_view event, const nlohmann::json& payload);

// A script for the bridge's own script world that hands `text` to the page's
// event listeners.
[[nodiscard]] std::string deliver_event_script(std::string_view text);

}  // namespace velmarind::bridge
