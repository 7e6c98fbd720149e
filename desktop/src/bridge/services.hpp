#pragma once
// Platform services: named groups of "plugin:<service>|<command>" handlers
// and the page scripts they add. Services are kept in registration order,
// which is also the order they are initialised in.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "common/result.hpp"

namespace velmarind::bridge {

struct ServiceCall {
  std::string_view window;   // label of the calling window
  std::string_view command;  // the full name, "plugin:<service>|<command>"
  const nlohmann::json& args;
};

// Answers one request; called exactly once, from any thread.
using Respond = std::function<void(Result<nlohmann::json>)>;
using ServiceHandler = std::function<void(const ServiceCall&, Respond)>;
using SyncServiceHandler = std::function<Result<nlohmann::json>(const nlohmann::json& args)>;

// Host-to-page events (updater progress, notification taps, loopback
// redirects). Safe to call from any thread.
using EmitEvent = std::function<void(std::string event, nlohmann::json payload)>;

class Service {
 public:
  explicit Service(std::string name) : name_(std::move(name)) {}

  void on(std::string command, ServiceHandler handler) { handlers_[std::move(command)] = std::move(handler); }
  // A handler that answers at once, on the calling thread.
  void on_sync(std::string command, SyncServiceHandler handler);
  // Runs once while the application is built; a failure stops start-up.
  void on_init(std::function<Result<void>()> init) { init_ = std::move(init); }
  [[nodiscard]] Result<void> init() const { return init_ ? init_() : Result<void>{}; }
  // A script every page of the window runs at document start.
  void add_page_script(std::string source) { page_scripts_.push_back(std::move(source)); }

  [[nodiscard]] const std::string& name() const { return name_; }
  [[nodiscard]] const ServiceHandler* find(std::string_view command) const;
  [[nodiscard]] const std::vector<std::string>& page_scripts() const { return page_scripts_; }

 private:
  std::string name_;
  std::map<std::string, ServiceHandler, std::less<>> handlers_;
  std::vector<std::string> page_scripts_;
  std::function<Result<void>()> init_;
};

class ServiceRegistry {
 public:
  // Adds a service, or returns the one already registered under that name.
  Service& add(std::string_view name);
  [[nodiscard]] Service* find(std::string_view name);
  [[nodiscard]] std::vector<std::string> names() const;
  // Page scripts of every service, in registration order.
  [[nodiscard]] std::vector<std::string> page_scripts() const;
  // Initialises every service in registration order; stops at the first failure.
  [[nodiscard]] Result<void> init_all() const;

  void set_emitter(EmitEvent emit) { emit_ = std::move(emit); }
  // Does nothing until the window exists.
  void emit(std::string event, nlohmann::json payload) const;

  // The host's own listeners of events the page emits (plugin:event|emit),
  // called on the thread that handles the page's request.
  using PageEventHandler = std::function<void(const nlohmann::json& payload)>;
  void on_page_event(std::string event, PageEventHandler handler);
  void page_emitted(std::string_view event, const nlohmann::json& payload) const;

 private:
  std::vector<std::unique_ptr<Service>> services_;
  EmitEvent emit_;
  std::multimap<std::string, PageEventHandler, std::less<>> page_listeners_;
};

}  // namespace velmarind::bridge
