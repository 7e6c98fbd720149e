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

namespace {

std::string reply_head(const nlohmann::json& id, bool ok) {
  std::string out = "{\"id\":";
  append_json(out, id);
  out += ok ? ",\"ok\":true,\"value\":" : ",\"ok\":false,\"error\":";
  return out;
}

std::string error_reply(const nlohmann::json& id, const std::string& error) {
  std::string out = reply_head(id, false);
  out += nlohmann::json(error).dump(-1, ' ', false, kReplace);
  out += '}';
  return out;
}

}  // namespace

std::string reply_text(const nlohmann::json& id, const Result<nlohmann::json>& answer) {
  if (!answer) return error_reply(id, answer.error());
  // Built by hand so a large answer is serialised once, straight into the reply.
  std::string out = reply_head(id, true);
  append_json(out, answer.value());
  out += '}';
  escape_sparse_non_ascii(out);
  return out;
}

std::string reply_text(const nlohmann::json& id, Result<std::string> answer_json) {
  if (!answer_json) return error_reply(id, answer_json.error());
  // The answer's own buffer becomes the reply: its spare room usually takes
  // the few bytes around it without a copy of the whole text.
  std::string out = std::move(answer_json).value();
  out.insert(0, reply_head(id, true));
  out += '}';
  escape_sparse_non_ascii(out);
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
