#pragma once
// The desktop's notification server on the test's session bus, reduced to
// what reminders need: it records every notification it is shown and taps
// one ("default" action) when the test asks.

#include <gio/gio.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace velmarind::testing {

struct ShownNotification {
  guint32 id = 0;
  std::string title;
  std::string body;
};

class RecordingNotificationServer {
 public:
  RecordingNotificationServer() {
    thread_ = std::thread([this] { run(); });
    for (int i = 0; i < 100 && !owned_; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ~RecordingNotificationServer() {
    if (loop_ != nullptr) g_main_loop_quit(loop_);
    thread_.join();
  }
  RecordingNotificationServer(const RecordingNotificationServer&) = delete;
  RecordingNotificationServer& operator=(const RecordingNotificationServer&) = delete;

  [[nodiscard]] bool ready() const { return owned_; }

  [[nodiscard]] std::vector<ShownNotification> shown() {
    std::lock_guard lock(mutex_);
    return shown_;
  }

  // Presses the notification with this id, as a user's click would.
  void tap(guint32 id) {
    struct Tap {
      RecordingNotificationServer* self;
      guint32 id;
    };
    g_main_context_invoke(
        context_,
        +[](gpointer data) -> gboolean {
          auto* tap = static_cast<Tap*>(data);
          g_dbus_connection_emit_signal(tap->self->bus_, nullptr, "/org/freedesktop/Notifications",
                                        "org.freedesktop.Notifications", "ActionInvoked",
                                        g_variant_new("(us)", tap->id, "default"), nullptr);
          delete tap;
          return G_SOURCE_REMOVE;
        },
        new Tap{this, id});
  }

 private:
  static constexpr const char* kIntrospection = R"XML(
<node>
  <interface name="org.freedesktop.Notifications">
    <method name="Notify">
      <arg type="s" direction="in"/><arg type="u" direction="in"/><arg type="s" direction="in"/>
      <arg type="s" direction="in"/><arg type="s" direction="in"/><arg type="as" direction="in"/>
      <arg type="a{sv}" direction="in"/><arg type="i" direction="in"/><arg type="u" direction="out"/>
    </method>
    <method name="CloseNotification"><arg type="u" direction="in"/></method>
    <method name="GetCapabilities"><arg type="as" direction="out"/></method>
    <method name="GetServerInformation">
      <arg type="s" direction="out"/><arg type="s" direction="out"/><arg type="s" direction="out"/><arg type="s" direction="out"/>
    </method>
    <signal name="ActionInvoked"><arg type="u"/><arg type="s"/></signal>
    <signal name="NotificationClosed"><arg type="u"/><arg type="u"/></signal>
  </interface>
</node>)XML";

  static void on_call(GDBusConnection*, const char*, const char*, const char*, const char* method, GVariant* params,
                      GDBusMethodInvocation* call, gpointer data) {
    auto* self = static_cast<RecordingNotificationServer*>(data);
    const std::string name = method;
    if (name == "Notify") {
      const char* summary = nullptr;
      const char* body = nullptr;
      g_variant_get_child(params, 3, "&s", &summary);
      g_variant_get_child(params, 4, "&s", &body);
      guint32 id = 0;
      {
        std::lock_guard lock(self->mutex_);
        id = static_cast<guint32>(self->shown_.size() + 1);
        self->shown_.push_back({id, summary ? summary : "", body ? body : ""});
      }
      g_dbus_method_invocation_return_value(call, g_variant_new("(u)", id));
    } else if (name == "GetCapabilities") {
      const char* caps[] = {"actions", "body", nullptr};
      g_dbus_method_invocation_return_value(call, g_variant_new("(^as)", caps));
    } else if (name == "GetServerInformation") {
      g_dbus_method_invocation_return_value(call, g_variant_new("(ssss)", "stand-in", "velmarind", "1", "1.2"));
    } else {
      g_dbus_method_invocation_return_value(call, nullptr);
    }
  }

  void run() {
    context_ = g_main_context_new();
    g_main_context_push_thread_default(context_);
    loop_ = g_main_loop_new(context_, FALSE);
    bus_ = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(kIntrospection, nullptr);
    static const GDBusInterfaceVTable vtable{on_call, nullptr, nullptr, {}};
    if (bus_ != nullptr && node != nullptr) {
      g_dbus_connection_register_object(bus_, "/org/freedesktop/Notifications", node->interfaces[0], &vtable, this,
                                        nullptr, nullptr);
      g_bus_own_name_on_connection(
          bus_, "org.freedesktop.Notifications", G_BUS_NAME_OWNER_FLAGS_REPLACE,
          +[](GDBusConnection*, const char*, gpointer d) { static_cast<RecordingNotificationServer*>(d)->owned_ = true; },
          nullptr, this, nullptr);
      g_main_loop_run(loop_);
    }
    if (node != nullptr) g_dbus_node_info_unref(node);
    if (bus_ != nullptr) g_object_unref(bus_);
    g_main_loop_unref(loop_);
    g_main_context_pop_thread_default(context_);
    g_main_context_unref(context_);
  }

  std::thread thread_;
  GMainContext* context_ = nullptr;
  GMainLoop* loop_ = nullptr;
  GDBusConnection* bus_ = nullptr;
  std::atomic<bool> owned_{false};
  std::mutex mutex_;
  std::vector<ShownNotification> shown_;
};

}  // namespace velmarind::testing
