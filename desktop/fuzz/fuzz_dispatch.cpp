// Bridge requests through the same road the window's requests take: the
// request text is parsed, routed (own commands, grants, platform services)
// and answered as reply text (rows written straight to text, as the window
// does), on a real database in a throw-away folder.
// Input: either a whole request text ("{...}"), or a command name on the
// first line and its JSON arguments after it. Nothing may crash, and every
// request gets exactly one reply that is a value or an error text.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "acl/grants.hpp"
#include "bridge/bar_height.hpp"
#include "bridge/db_commands.hpp"
#include "bridge/event_service.hpp"
#include "bridge/message.hpp"
#include "bridge/own_commands.hpp"
#include "bridge/router.hpp"
#include "bridge/services.hpp"
#include "db/state.hpp"
#include "fuzz_db_support.hpp"

namespace {

using nlohmann::json;
using velmarind::Result;
using velmarind::fuzz::violated;
namespace bridge = velmarind::bridge;

constexpr std::string_view kPage = "kestrin://localhost/index.html";
constexpr std::size_t kMaxFolders = 32;

// The services the app registers, wired as the app wires them.
struct Host {
  velmarind::db::DbState db;
  bridge::DbStateCommands db_commands{db};
  bridge::OwnCommands own{db_commands, std::make_shared<bridge::BarHeight>(bridge::kInitialBarHeight)};
  bridge::ServiceRegistry services;
  bridge::Router router{own, services, [](std::string_view window, std::string_view page, std::string_view command) {
                          return velmarind::acl::authorize(window, page, command).ok();
                        }};

  Host() {
    for (auto name : {"fs", "dialog", "updater", "process", "oauth", "opener", "notification", "path", "event",
                      "window", "webview", "app", "resources", "image", "menu", "tray"}) {
      services.add(name);
    }
    bridge::register_event_service(services);
  }
};

Host& host() {
  static Host* h = [] {
    (void)velmarind::fuzz::fuzz_data_home();
    return new Host();  // lives as long as the process
  }();
  return *h;
}

// Custom data folders stay inside the throw-away folder: "/x/y" becomes
// "<home>/folders/x/y". Relative and ".." paths pass unchanged so that the
// validation still sees them.
void keep_folders_inside(json& args) {
  if (!args.is_object()) return;
  for (const char* key : {"customDir", "newDir"}) {
    auto it = args.find(key);
    if (it == args.end() || !it->is_string()) continue;
    const auto& dir = it->get_ref<const std::string&>();
    if (!dir.empty() && dir[0] == '/') *it = (velmarind::fuzz::fuzz_data_home() / "folders").string() + dir;
  }
}

void prune_folders() {
  const auto root = velmarind::fuzz::fuzz_data_home() / "folders";
  std::error_code ec;
  std::size_t count = 0;
  for (auto it = std::filesystem::directory_iterator(root, ec); !ec && it != std::filesystem::directory_iterator();
       it.increment(ec)) {
    ++count;
  }
  if (count > kMaxFolders) std::filesystem::remove_all(root, ec);
}

std::string request_text(std::string_view input) {
  if (!input.empty() && input.front() == '{') return std::string(input);
  const std::size_t newline = input.find('\n');
  const std::string_view name = input.substr(0, newline);
  json args = json::object();
  if (newline != std::string_view::npos) {
    const std::string_view rest = input.substr(newline + 1);
    args = json::parse(rest, nullptr, false);
    if (args.is_discarded()) args = std::string(rest);  // not an object: no keys to read
  }
  json request = {{"id", 7}, {"cmd", std::string(name)}, {"args", std::move(args)}};
  return request.dump(-1, ' ', false, json::error_handler_t::replace);
}

void check_reply(const bridge::InvokeMessage& message, const std::string& reply) {
  const json doc = json::parse(reply, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) violated("reply is not a JSON object");
  if (!doc.contains("id") || !doc.contains("ok") || !doc["ok"].is_boolean()) violated("reply lacks id or ok");
  if (doc["ok"].get<bool>()) {
    if (!doc.contains("value")) violated("success without a value");
    const auto& cmd = message.command;
    if (cmd == "db_query" && !doc["value"].is_array()) violated("db_query answered something other than rows");
    if ((cmd == "db_execute" || cmd == "db_batch_rollback" || cmd == "db_relocate" || cmd == "seat_traffic_lights") &&
        !doc["value"].is_null()) {
      violated("a command answered a value where null is due");
    }
    if (cmd == "db_batch" && !doc["value"].is_null() &&
        !(doc["value"].is_object() && doc["value"].size() == 1 && doc["value"].contains("batch") &&
          doc["value"]["batch"].is_number_unsigned())) {
      violated("db_batch answered something other than null or the open batch");
    }
    if (cmd == "db_init" && !(doc["value"].is_object() && doc["value"].contains("customDir"))) {
      violated("db_init answered something other than the folder it opened");
    }
  } else {
    if (!doc.contains("error") || !doc["error"].is_string()) violated("failure without an error text");
    if (doc["error"].get<std::string>().empty()) violated("empty error text");
    if (doc["error"] == velmarind::db::kPoisoned) violated("a command body threw");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Host& h = host();
  const std::string text = request_text(std::string_view(reinterpret_cast<const char*>(data), size));
  auto message = bridge::parse_invoke_message(text);
  if (!message) return 0;  // the window answers these with the parse error itself
  keep_folders_inside(message.value().args);

  velmarind::fuzz::arm(h.db);
  int replies = 0;
  std::string reply;
  const bridge::Caller caller{"main", kPage, nullptr};
  h.router.invoke(
      caller, message.value().command, message.value().args,
      [&](Result<json> answer) {
        ++replies;
        reply = bridge::reply_text(message.value().id, answer);
      },
      [&](Result<std::string> answer_json) {
        ++replies;
        reply = bridge::reply_text(message.value().id, std::move(answer_json));
      });
  if (replies != 1) violated("a request was not answered exactly once");
  check_reply(message.value(), reply);
  // One input is one request: a batch it left open would hold the next ones.
  h.router.page_left();
  prune_folders();
  return 0;
}
