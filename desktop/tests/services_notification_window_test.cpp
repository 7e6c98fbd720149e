// A notification tap on the real window: the host shows the notification
// through the desktop's notification server (a stand-in on the test's session
// bus), the server reports the tap, and the page receives the route.
#include <gio/gio.h>

#include <atomic>
#include <thread>

#include "support/app_session.hpp"

namespace velmarind::testing {
namespace {

using nlohmann::json;

// GDBus checks incoming calls and the replies from on_call against these signatures, so an
// argument changed here needs the matching g_variant_new format changed with it. Notify, for
// example, must answer with one unsigned integer, "(u)".
constexpr const char* kIntrospection = R"XML(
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

// The desktop's notification server, reduced to what a tap needs: it taps
// every notification it is shown ("default" action) right away.
class TappingNotificationServer {
 public:
  // Blocks until the worker owns the bus name, for at most 100 waits of 50 ms, about 5 s. A
  // timeout raises no error; it only leaves ready() false, which the fixture turns into a skip.
  TappingNotificationServer() {
    thread_ = std::thread([this] { run(); });
    for (int i = 0; i < 100 && !owned_; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  // Quitting makes g_main_loop_run return on the worker, and the join then waits for run() to
  // release its objects. A std::thread destroyed while still joinable would end the whole test
  // process.
  ~TappingNotificationServer() {
    if (loop_ != nullptr) g_main_loop_quit(loop_);
    thread_.join();
  }
  [[nodiscard]] bool ready() const { return owned_; }
  [[nodiscard]] int shown() const { return shown_; }

 private:
  // Runs on the server thread, inside the loop that run() drives, while the test thread reads the
  // counter through shown().
  static void on_call(GDBusConnection* bus, const char*, const char* path, const char* iface, const char* method,
                      GVariant*, GDBusMethodInvocation* call, gpointer data) {
    auto* self = static_cast<TappingNotificationServer*>(data);
    const std::string name = method;
    if (name == "Notify") {
      // One counter serves as both id and tally: the first Notify gets id 1 and leaves shown() at
      // 1.
      const guint32 id = static_cast<guint32>(++self->shown_);
      // The reply goes out before the signal on the same connection, so the caller already knows
      // the id when ActionInvoked names it. In the other order the tap would refer to a
      // notification the caller has not yet learned of.
      g_dbus_method_invocation_return_value(call, g_variant_new("(u)", id));
      g_dbus_connection_emit_signal(bus, nullptr, path, iface, "ActionInvoked", g_variant_new("(us)", id, "default"),
                                    nullptr);
    } else if (name == "GetCapabilities") {
      // The "^as" format reads strings up to the terminating null pointer, so that last element
      // has to stay.
      const char* caps[] = {"actions", "body", nullptr};
      g_dbus_method_invocation_return_value(call, g_variant_new("(^as)", caps));
    } else if (name == "GetServerInformation") {
      g_dbus_method_invocation_return_value(call, g_variant_new("(ssss)", "stand-in", "velmarind", "1", "1.2"));
    } else {
      // CloseNotification lands here. It declares no output arguments, and a null value sends the
      // empty reply that its caller waits for.
      g_dbus_method_invocation_return_value(call, nullptr);
    }
  }

  void run() {
    GMainContext* context = g_main_context_new();
    // GDBus delivers method calls and name callbacks to the context that is the thread default
    // when they are registered. Without this push they would go to the global context, which this
    // loop does not run, and owned_ would stay false.
    g_main_context_push_thread_default(context);
    loop_ = g_main_loop_new(context, FALSE);
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(kIntrospection, nullptr);
    static const GDBusInterfaceVTable vtable{on_call, nullptr, nullptr, {}};
    if (bus != nullptr && node != nullptr) {
      // The object is registered before the name is requested, so a client that sees the name
      // appear finds the interface already in place.
      g_dbus_connection_register_object(bus, "/org/freedesktop/Notifications", node->interfaces[0], &vtable, this,
                                        nullptr, nullptr);
      // Requesting the name only starts the process. The flag is set later by the acquired
      // callback, which needs the loop below to be running. The replace flag takes the name over
      // from a present owner if that owner permits it.
      g_bus_own_name_on_connection(
          bus, "org.freedesktop.Notifications", G_BUS_NAME_OWNER_FLAGS_REPLACE,
          +[](GDBusConnection*, const char*, gpointer d) { static_cast<TappingNotificationServer*>(d)->owned_ = true; },
          nullptr, this, nullptr);
      g_main_loop_run(loop_);
    }
    if (node != nullptr) g_dbus_node_info_unref(node);
    if (bus != nullptr) g_object_unref(bus);
    g_main_loop_unref(loop_);
    g_main_context_pop_thread_default(context);
    g_main_context_unref(context);
  }

  std::thread thread_;
  GMainLoop* loop_ = nullptr;
  // Atomic because the server thread writes these two while the test thread polls them.
  std::atomic<bool> owned_{false};
  std::atomic<int> shown_{0};
};

class NotificationTap : public AppSession {
 protected:
  void SetUp() override {
    server_ = std::make_unique<TappingNotificationServer>();
    // GTEST_SKIP returns from SetUp, so without a session bus the app is not started. The server
    // has to come first so that it owns the name by the time the app sends a notification.
    if (!server_->ready()) GTEST_SKIP() << "no session bus to stand a notification server on";
    AppSession::SetUp();
  }
  std::unique_ptr<TappingNotificationServer> server_;
};

TEST_F(NotificationTap, TapHandsTheRouteToThePage) {
  // The page must be listening before notify is called, because the server answers with a tap at
  // once and an early event would be missed.
  wd().execute(
      "window.__taps = [];"
      "window.__KESTRIN_INTERNALS__.listen('notification://action', (p) => window.__taps.push(p));");
  const auto id = wd().invoke("plugin:notification|register_listener", {{"event", "actionPerformed"}});
  ASSERT_EQ(id["ok"], true) << id.dump();
  const auto shown = wd().invoke("plugin:notification|notify",
                                 {{"title", "Stage almost done"}, {"body", "One task left"}, {"extra", {{"url", "/today?opened=tap"}}}});
  ASSERT_EQ(shown["ok"], true) << shown.dump();
  // The comparison is exact: one event holding only "extra", without the title or body that were
  // sent.
  EXPECT_EQ(wd().wait_for("return window.__taps.length ? window.__taps : null"),
            json::parse(R"([{"extra": {"url": "/today?opened=tap"}}])"));
  // Checked before the loop below, whose repeated notifications raise the count.
  EXPECT_EQ(server_->shown(), 1);
  // The interface's own tap listener opens the route once the store is ready
  // and the listener registered; tap again until then.
  bool routed = false;
  // The first pass sends nothing, since the tap above may already have routed the page. Each later
  // pass sends one more notification and waits up to 1000 ms; a runtime_error from that wait
  // counts as not routed yet.
  for (int attempt = 0; attempt < 20 && !routed; ++attempt) {
    if (attempt > 0) {
      wd().invoke("plugin:notification|notify", {{"title", "again"}, {"extra", {{"url", "/today?opened=tap"}}}});
    }
    try {
      routed = wd().wait_for("return location.pathname + location.search === '/today?opened=tap'", 1000) == true;
    } catch (const std::runtime_error&) {
    }
  }
  EXPECT_TRUE(routed);
}

}  // namespace
}  // namespace velmarind::testing
