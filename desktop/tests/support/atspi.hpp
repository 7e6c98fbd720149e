#pragma once
// Reads what a screen reader reads: a small client of the accessibility bus
// (AT-SPI over D-Bus) of the test's session, for the widgets the host draws
// itself. The web view's content lives in another process and is not walked.

#include <gio/gio.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace velmarind::testing {

class AccessibilityBus {
 public:
  struct Node {
    std::string bus;
    std::string path;
  };
  struct Widget {
    std::string role;         // "button", "window", ...
    std::string name;         // the accessible label
    std::string description;  // the tooltip, for a widget that has one
  };

  AccessibilityBus() {
    GDBusConnection* session = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    if (session == nullptr) return;
    GVariant* reply = g_dbus_connection_call_sync(session, "org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus",
                                                  "GetAddress", nullptr, G_VARIANT_TYPE("(s)"),
                                                  G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr);
    g_object_unref(session);
    if (reply == nullptr) return;
    const gchar* address = nullptr;
    g_variant_get(reply, "(&s)", &address);
    bus_ = g_dbus_connection_new_for_address_sync(
        address,
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, nullptr);
    g_variant_unref(reply);
  }
  ~AccessibilityBus() {
    if (bus_ != nullptr) g_object_unref(bus_);
  }
  AccessibilityBus(const AccessibilityBus&) = delete;
  AccessibilityBus& operator=(const AccessibilityBus&) = delete;

  [[nodiscard]] bool ok() const { return bus_ != nullptr; }

  // The root of the application run with XDG_DATA_HOME set to `data_home`
  // (several apps may share the bus).
  std::optional<Node> application_with_data_home(const std::string& data_home) {
    for (const auto& app : children({"org.a11y.atspi.Registry", "/org/a11y/atspi/accessible/root"})) {
      GVariant* reply = call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                             "GetConnectionUnixProcessID", g_variant_new("(s)", app.bus.c_str()), "(u)");
      if (reply == nullptr) continue;
      guint32 pid = 0;
      g_variant_get(reply, "(u)", &pid);
      g_variant_unref(reply);
      std::ifstream in("/proc/" + std::to_string(pid) + "/environ", std::ios::binary);
      const std::string environ((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      if (environ.find(std::string("XDG_DATA_HOME=") + data_home + '\0') != std::string::npos) return app;
    }
    return std::nullopt;
  }

  // Every widget below `node` that the same process draws, depth first.
  std::vector<Widget> widgets_below(const Node& node, int depth = 8) {
    std::vector<Widget> out;
    for (const auto& child : children(node)) {
      if (child.bus != node.bus) continue;
      out.push_back({role(child), text_property(child, "Name"), text_property(child, "Description")});
      if (depth > 0) {
        auto deeper = widgets_below(child, depth - 1);
        out.insert(out.end(), deeper.begin(), deeper.end());
      }
    }
    return out;
  }

 private:
  GVariant* call(const std::string& bus, const std::string& path, const char* iface, const char* method,
                 GVariant* args, const char* reply_type) {
    return g_dbus_connection_call_sync(bus_, bus.c_str(), path.c_str(), iface, method, args,
                                       G_VARIANT_TYPE(reply_type), G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr);
  }

  std::vector<Node> children(const Node& node) {
    std::vector<Node> out;
    GVariant* count = call(node.bus, node.path, "org.freedesktop.DBus.Properties", "Get",
                           g_variant_new("(ss)", "org.a11y.atspi.Accessible", "ChildCount"), "(v)");
    if (count == nullptr) return out;
    GVariant* boxed = nullptr;
    g_variant_get(count, "(v)", &boxed);
    const gint32 n = g_variant_get_int32(boxed);
    g_variant_unref(boxed);
    g_variant_unref(count);
    for (gint32 i = 0; i < n; ++i) {
      GVariant* reply = call(node.bus, node.path, "org.a11y.atspi.Accessible", "GetChildAtIndex",
                             g_variant_new("(i)", i), "((so))");
      if (reply == nullptr) continue;
      const gchar* bus = nullptr;
      const gchar* path = nullptr;
      g_variant_get(reply, "((&s&o))", &bus, &path);
      out.push_back({bus, path});
      g_variant_unref(reply);
    }
    return out;
  }

  std::string role(const Node& node) {
    GVariant* reply = call(node.bus, node.path, "org.a11y.atspi.Accessible", "GetRoleName", nullptr, "(s)");
    if (reply == nullptr) return {};
    const gchar* text = nullptr;
    g_variant_get(reply, "(&s)", &text);
    std::string out = text;
    g_variant_unref(reply);
    return out;
  }

  std::string text_property(const Node& node, const char* name) {
    GVariant* reply = call(node.bus, node.path, "org.freedesktop.DBus.Properties", "Get",
                           g_variant_new("(ss)", "org.a11y.atspi.Accessible", name), "(v)");
    if (reply == nullptr) return {};
    GVariant* boxed = nullptr;
    g_variant_get(reply, "(v)", &boxed);
    std::string out = g_variant_is_of_type(boxed, G_VARIANT_TYPE_STRING) ? g_variant_get_string(boxed, nullptr) : "";
    g_variant_unref(boxed);
    g_variant_unref(reply);
    return out;
  }

  GDBusConnection* bus_ = nullptr;
};

}  // namespace velmarind::testing
