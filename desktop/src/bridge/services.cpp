/*
 * Keeps the platform services by name and carries events both ways between page and host. Services
 * are added first, then looked up for each request; scripts, names and start-up follow the order
 * in which they were added.
 */
#include "bridge/services.hpp"

namespace velmarind::bridge {

void Service::on_sync(std::string command, SyncServiceHandler handler) {
  // Wraps a handler that returns its answer so that it fits the callback form; `respond` is called
  // before the wrapper returns.
  on(std::move(command), [h = std::move(handler)](const ServiceCall& call, Respond respond) { respond(h(call.args)); });
}

const ServiceHandler* Service::find(std::string_view command) const {
  auto it = handlers_.find(command);
  return it == handlers_.end() ? nullptr : &it->second;
}

Service& ServiceRegistry::add(std::string_view name) {
  // Adding a name again returns the same service, so further handlers join those already there.
  if (auto* existing = find(name)) return *existing;
  // Held by pointer, so references given out earlier stay valid when the vector grows.
  services_.push_back(std::make_unique<Service>(std::string(name)));
  return *services_.back();
}

Service* ServiceRegistry::find(std::string_view name) {
  for (auto& s : services_) {
    if (s->name() == name) return s.get();
  }
  return nullptr;
}

std::vector<std::string> ServiceRegistry::names() const {
  std::vector<std::string> out;
  for (const auto& s : services_) out.push_back(s->name());
  return out;
}

std::vector<std::string> ServiceRegistry::page_scripts() const {
  std::vector<std::string> out;
  for (const auto& s : services_) out.insert(out.end(), s->page_scripts().begin(), s->page_scripts().end());
  return out;
}

Result<void> ServiceRegistry::init_all() const {
  for (const auto& s : services_) {
    // The first failure ends the loop: later services are not started, and earlier ones are left
    // as they are.
    if (auto r = s->init(); !r) return fail(s->name() + ": " + r.error());
  }
  return {};
}

void ServiceRegistry::emit(std::string event, nlohmann::json payload) const {
  // With no emitter set, the event is dropped.
  if (emit_) emit_(std::move(event), std::move(payload));
}

void ServiceRegistry::on_page_event(std::string event, PageEventHandler handler) {
  page_listeners_.emplace(std::move(event), std::move(handler));
}

void ServiceRegistry::page_emitted(std::string_view event, const nlohmann::json& payload) const {
  const auto [first, last] = page_listeners_.equal_range(event);
  for (auto it = first; it != last; ++it) it->second(payload);
}

}  // namespace velmarind::bridge
