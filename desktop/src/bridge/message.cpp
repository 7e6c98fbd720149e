#include "bridge/message.hpp"

#include "bridge/json_writer.hpp"

namespace velmarind::bridge {
namespace {
constexpr auto kReplace = nlohmann::json::error_handler_t::replace;
}

Result<InvokeMessage> parse_invoke_message(std::string_view text) {
  auto doc = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded() || !doc.is_object()) return fail("malformed bridge request");
  auto cmd = doc.find("cmd");
  if (cmd == doc.end() || !cmd->is_string()) return fail("malformed bridge request: no command name");
  InvokeMessage msg;
  if (auto id = doc.find("id"); id != doc.end()) msg.id = std::move(*id);
  msg.command = cmd->get<std::string>();
  auto args = doc.find("args");
  msg.args = (args == doc.end() || args->is_null()) ? nlohmann::json::object() : std::move(*args);
  return msg;
}

std::string reply_text(const nlohmann::json& id, const Result<nlohmann::json>& answer) {
  // Built by hand so a large answer is serialised once, straight into the reply.
  std::string out = "{\"id\":";
  append_json(out, id);
  if (answer) {
    out += ",\"ok\":true,\"value\":";
    append_json(out, answer.value());
  } else {
    out += ",\"ok\":false,\"error\":";
    out += nlohmann::json(answer.error()).dump(-1, ' ', false, kReplace);
  }
  out += '}';
  return out;
}

std::string event_text(std::string_view event, const nlohmann::json& payload) {
  nlohmann::json doc = {{"event", event}, {"payload", payload}};
  return doc.dump(-1, ' ', false, kReplace);
}

std::string deliver_event_script(std::string_view text) {
  // A JSON string literal is also a JavaScript string literal.
  return "globalThis.__kestrinDeliver(" + nlohmann::json(text).dump(-1, ' ', false, kReplace) + ");";
}

}  // namespace velmarind::bridge
