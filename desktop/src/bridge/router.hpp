#pragma once
// One entry for every bridge request: "plugin:" names go through the
// permission grants to the platform services, every other name to the
// program's own commands.

#include <functional>
#include <string_view>

#include <nlohmann/json.hpp>

#include "bridge/batch_gate.hpp"
#include "bridge/own_commands.hpp"
#include "bridge/services.hpp"

namespace velmarind::bridge {

// Whether a window showing `page_url` may run a platform-service command
// (full name).
using GrantCheck =
    std::function<bool(std::string_view window, std::string_view page_url, std::string_view command)>;

// An answer as compact JSON text, or an error.
using RespondJson = std::function<void(Result<std::string>)>;

struct Caller {
  std::string_view window;    // label
  std::string_view page_url;  // the page the request came from
  SeatButtons seat;           // seats this window's buttons
};

class Router {
 public:
  // `schedule` gives an open batch its idle limit (none: it waits for ever).
  Router(OwnCommands& own, ServiceRegistry& services, GrantCheck granted, Schedule schedule = nullptr)
      : own_(own), services_(services), granted_(std::move(granted)), gate_(own.database(), std::move(schedule)) {}

  // Answers through `respond`, at once for everything but service commands
  // that work in the background and database commands that wait for an
  // open batch to end. With `respond_json`, commands whose answers can be
  // large answer through it instead, as compact JSON text.
  void invoke(const Caller& caller, std::string_view command, const nlohmann::json& args, const Respond& respond,
              const RespondJson& respond_json = nullptr);

  // The page was replaced (reloaded, navigated, its process gone): a batch
  // it left open is rolled back.
  void page_left() { gate_.page_left(); }

 private:
  void run_own(const Caller& caller, std::string_view command, const nlohmann::json& args, const Respond& respond,
               const RespondJson& respond_json);

  OwnCommands& own_;
  ServiceRegistry& services_;
  GrantCheck granted_;
  BatchGate gate_;
};

[[nodiscard]] std::string not_found_text(std::string_view command);
[[nodiscard]] std::string not_supported_text(std::string_view command);

}  // namespace velmarind::bridge
