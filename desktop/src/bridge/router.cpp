/*
 * Sends each request down one of two paths by its prefix. Names without "plugin:" pass the batch
 * gate, which runs them now or keeps them until the open batch ends; service names skip the gate
 * but need a grant.
 */
#include "bridge/router.hpp"

#include "acl/grants.hpp"

namespace velmarind::bridge {

std::string not_found_text(std::string_view command) { return "Command " + std::string(command) + " not found"; }
std::string not_supported_text(std::string_view command) {
  return "Command " + std::string(command) + " is not supported on this platform";
}

void Router::run_own(const Caller& caller, std::string_view command, const nlohmann::json& args,
                     const Respond& respond, const RespondJson& respond_json) {
  if (respond_json) {
    if (auto text = own_.dispatch_json(command, args)) {
      respond_json(std::move(*text));
      return;
    }
  }
  auto answer = own_.dispatch(command, args, caller.seat);
  respond(answer ? std::move(*answer) : Result<nlohmann::json>(fail(not_found_text(command))));
}

void Router::invoke(const Caller& caller, std::string_view command, const nlohmann::json& args, const Respond& respond,
                    const RespondJson& respond_json) {
  constexpr std::string_view kPlugin = "plugin:";
  if (!command.starts_with(kPlugin)) {
    if (gate_.must_wait(command, args)) {
      // The caller's name and page are only views, so they are copied into strings, along with the
      // arguments and callbacks, for a run that may come after `invoke` has returned.
      gate_.hold([this, window = std::string(caller.window), page = std::string(caller.page_url), seat = caller.seat,
                  command = std::string(command), args, respond, respond_json] {
        run_own(Caller{window, page, seat}, command, args, respond, respond_json);
      });
      return;
    }
    run_own(caller, command, args, respond, respond_json);
    // Comes after the run, because only then is it known whether the command left a batch open or
    // ended one.
    gate_.ran(command);
    return;
  }
  auto rest = command.substr(kPlugin.size());
  auto bar = rest.find('|');
  // For "plugin:event|emit" the rest is "event|emit" and the bar is at 5, giving service "event"
  // and command "emit". A name without a bar has no service and is answered as not found.
  Service* service = bar == std::string_view::npos ? nullptr : services_.find(rest.substr(0, bar));
  if (service == nullptr) {
    respond(fail(not_found_text(command)));
    return;
  }
  // Without a grant check every service command is refused.
  if (!granted_ || !granted_(caller.window, caller.page_url, command)) {
    respond(fail(acl::not_allowed_text(command)));
    return;
  }
  const ServiceHandler* handler = service->find(rest.substr(bar + 1));
  if (handler == nullptr) {
    respond(fail(not_supported_text(command)));
    return;
  }
  (*handler)(ServiceCall{caller.window, command, args}, respond);
}

}  // namespace velmarind::bridge
