#pragma once
// Calls one platform-service command the way the bridge does and waits for
// its answer (which may come from another thread).

#include <chrono>
#include <future>
#include <memory>
#include <string>

#include "bridge/services.hpp"

namespace velmarind::testing {

inline Result<nlohmann::json> call(bridge::Service& service, const std::string& command,
                                   const nlohmann::json& args = nlohmann::json::object(),
                                   std::chrono::seconds wait = std::chrono::seconds(30)) {
  const auto* handler = service.find(command);
  if (handler == nullptr) return fail("no handler for " + command);
  auto done = std::make_shared<std::promise<Result<nlohmann::json>>>();
  auto answer = done->get_future();
  const std::string full = "plugin:" + service.name() + "|" + command;
  (*handler)(bridge::ServiceCall{"main", full, args}, [done](Result<nlohmann::json> r) { done->set_value(std::move(r)); });
  if (answer.wait_for(wait) != std::future_status::ready) return fail("no answer");
  return answer.get();
}

}  // namespace velmarind::testing
