#include "bridge/message.hpp"

#include "bridge/json_writer.hpp"

namespace velmarind::bridge {
namespace {
constexpr auto kReplace = nlohmann::json::error_handler_t::replace;
}

namespace {

// Whether arrays and objects in `text` nest deeper than `limit`; brackets
// inside strings do not count.
bool nests_deeper_than(std::string_view text, std::size_t limit) {
  std::size_t depth = 0;
  bool in_string = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (in_string) {
      if (c == '\\') ++i;
      else if (c == '"') in_string = false;
    } else if (c == '"') {
      in_string = true;
    } else if (c == '[' || c == '{') {
      if (++depth > limit) return true;
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return false;
}

}  // namespace

Result<InvokeMessage> parse_invoke_message(std::string_view text) {
  if (nests_deeper_than(text, kMaxRequestDepth)) {
    return fail("malformed bridge request: nested deeper than " + std::to_string(kMaxRequestDepth) + " levels");
  }
  auto doc = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  // A lone surrogate escape in a string also makes the text invalid here.
  if (doc.is_discarded()) return fail("malformed bridge request: not valid JSON text");
  if (!doc.is_object()) return fail("malformed bridge request: not a JSON object");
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
