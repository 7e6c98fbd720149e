/*
 * Drives the updater, OAuth, notification and opener services without a window. Each test installs
 * one service on a bridge::Service, invokes its commands by name through call, and compares the
 * JSON value or error text that the page would get. Events sent to the page are gathered in an
 * Events object whose emitter is handed over at installation. The updater test also serves a
 * signed package and its manifest from a local HTTP stub.
 */
#include <gtest/gtest.h>

#include <mutex>

#include "config/build_settings.hpp"
#include "services/gtk_services.hpp"
#include "services/oauth_service.hpp"
#include "services/updater_service.hpp"
#include "support/http_stub.hpp"
#include "support/minisign_fixture.hpp"
#include "support/service_calls.hpp"

namespace velmarind::services {
namespace {

using nlohmann::json;
using velmarind::testing::call;

// Collects host-to-page events from any thread.
struct Events {
  // Guards seen. Tests that read the list take it too, and must not call a service while holding
  // it, since an emitter on another thread would then block.
  std::mutex m;
  std::vector<std::pair<std::string, json>> seen;
  // The returned function keeps a pointer to this object, so Events must outlive the service using
  // it. The tests declare it before the service, which makes it the later of the two to be
  // destroyed.
  bridge::EmitEvent emitter() {
    return [this](std::string event, json payload) {
      std::lock_guard lock(m);
      seen.emplace_back(std::move(event), std::move(payload));
    };
  }
};

TEST(UpdaterService, AnswersAndProgressEventsHaveThePageShapes) {
  ASSERT_TRUE(velmarind::testing::have_minisign()) << velmarind::testing::kMinisignMissing;
  velmarind::testing::ScratchDir dir;
  velmarind::testing::MinisignKey key(dir, "k");
  ASSERT_TRUE(key.ok());
  // 300 KiB is 307200 bytes. A first step of at least 262144 leaves at most 45056 for the second,
  // which gives exactly two Progress events.
  const std::string package(300 * 1024, 'x');  // more than one progress step
  velmarind::testing::write_file(dir / "pkg", package);
  velmarind::testing::HttpStub stub;
  stub.serve("/pkg", {200, package, true});
  // The manifest can only be built at this point: it needs the stub's address and a signature over
  // the package file already written to disk. The version in the signed comment matches the
  // manifest's "0.2.0".
  stub.serve("/desktop/latest.json",
             {200,
              R"({"version":"0.2.0","notes":"Notes","pub_date":"2025-01-01T00:00:00Z","platforms":{"linux-x86_64":{"url":")" +
                  stub.url("/pkg") + R"(","signature":")" + key.sign(dir / "pkg", false, updater::release_comment("0.2.0")) + R"("}}})",
              true});
  Events events;
  bridge::Service service("updater");
  install_updater(service,
                  std::make_shared<updater::Updater>(updater::Settings{
                      stub.url("/desktop/latest.json"), key.public_key(), "0.1.6", dir / "app", {}}),
                  events.emitter());

  const auto checked = call(service, "check");
  ASSERT_TRUE(checked.ok()) << checked.error();
  EXPECT_EQ(checked.value(), (json{{"version", "0.2.0"}, {"currentVersion", "0.1.6"}, {"notes", "Notes"},
                                   {"pubDate", "2025-01-01T00:00:00Z"}}));
  const auto downloaded = call(service, "download");
  ASSERT_TRUE(downloaded.ok()) << downloaded.error();
  EXPECT_EQ(downloaded.value(), nullptr);

  // Held while the list is read, because events may arrive from any thread. Both service calls
  // have returned by now.
  std::lock_guard lock(events.m);
  ASSERT_EQ(events.seen.size(), 4u) << "Started, two steps, Finished";
  for (const auto& [name, _] : events.seen) EXPECT_EQ(name, "updater://download");
  EXPECT_EQ(events.seen[0].second, (json{{"event", "Started"}, {"data", {{"contentLength", package.size()}}}}));
  // Progress comes in steps of at least 256 KiB, then the remainder.
  std::uint64_t total = 0;
  // Skips Started at index 0 and Finished at the end, so with four events i takes the values 1 and
  // 2.
  for (std::size_t i = 1; i + 1 < events.seen.size(); ++i) {
    const auto& p = events.seen[i].second;
    ASSERT_EQ(p["event"], "Progress");
    const auto n = p["data"]["chunkLength"].get<std::uint64_t>();
    // Exempts the last step from the minimum: i = 1 gives 3 < 4 and is checked, i = 2 gives 4 < 4
    // and is not.
    if (i + 2 < events.seen.size()) {
      EXPECT_GE(n, 256u * 1024u);
    }
    total += n;
  }
  EXPECT_EQ(total, package.size());
  EXPECT_EQ(events.seen.back().second, (json{{"event", "Finished"}}));
}

TEST(OauthService, StartsCancelsAndRefusesBadArguments) {
  Events events;
  bridge::Service service("oauth");
  install_oauth(service, std::make_shared<oauth::Listeners>(), events.emitter());

  struct Case {
    json args;
    const char* error;
  };
  // The first case has the wrong type for the whole argument, the second a list whose element
  // exceeds 65535, the largest u16. Matching by substring lets the second leave out the leading
  // part of the message.
  const Case bad[] = {
      {{{"ports", "8080"}}, "invalid args `ports` for command `start`: invalid type: string \"8080\", expected a sequence"},
      {{{"ports", {70000}}}, "invalid type: integer `70000`, expected u16"},
  };
  for (const auto& c : bad) {
    const auto r = call(service, "start", c.args);
    ASSERT_FALSE(r.ok()) << c.args.dump();
    EXPECT_NE(r.error().find(c.error), std::string::npos) << r.error();
  }
  EXPECT_NE(call(service, "cancel").error().find("missing required key port"), std::string::npos);

  // Without "ports" the service picks the port itself and returns it; that number is the handle
  // that cancel takes.
  const auto port = call(service, "start", {{"locale", "es"}});
  ASSERT_TRUE(port.ok()) << port.error();
  ASSERT_TRUE(port.value().is_number_unsigned());
  EXPECT_TRUE(call(service, "cancel", {{"port", port.value()}}).ok());
  // The first cancel removed the listener, so repeating it has to report an error instead of
  // succeeding silently.
  EXPECT_NE(call(service, "cancel", {{"port", port.value()}}).error().find("no listener"), std::string::npos);
}

TEST(NotificationService, PermissionIsGrantedAndListenersCount) {
  Events events;
  bridge::Service service("notification");
  install_notifications(service, events.emitter());
  EXPECT_EQ(call(service, "is_permission_granted").value(), true);
  EXPECT_EQ(call(service, "request_permission").value(), "granted");
  const auto first = call(service, "register_listener", {{"event", "actionPerformed"}});
  const auto second = call(service, "register_listener", {{"event", "actionPerformed"}});
  ASSERT_TRUE(first.ok() && second.ok());
  // Two registrations for the same event get separate ids, so removing one leaves the other
  // addressable.
  EXPECT_NE(first.value(), second.value());
  EXPECT_TRUE(call(service, "remove_listener", {{"id", first.value()}}).ok());
  EXPECT_FALSE(call(service, "remove_listener", {{"id", first.value()}}).ok());
  EXPECT_NE(call(service, "notify", {{"body", "b"}}).error().find("missing required key title"), std::string::npos);
}

TEST(OpenerService, AddressesOutsideTheAllowedOnesAreRefused) {
  bridge::Service service("opener");
  install_opener(service, std::make_shared<const acl::OpenerScope>());
  const auto& settings = config::build_settings();
  // The second address begins with the full text of the configured origin but names another host,
  // so a check by prefix alone would fail here. The others vary the host, the scheme and the mail
  // recipient.
  const std::string refused[] = {
      "https://evil.example/",
      std::string(settings.google_accounts_origin) + ".evil.example/",
      "file:///etc/passwd",
      "mailto:someone@else.example",
  };
  for (const auto& url : refused) {
    const auto r = call(service, "open_url", {{"url", url}});
    ASSERT_FALSE(r.ok()) << url;
    EXPECT_EQ(r.error(), "not allowed to open \"" + url + "\"");
  }
  EXPECT_EQ(service.page_scripts().size(), 1u);
  EXPECT_NE(service.page_scripts()[0].find("plugin:opener|open_url"), std::string::npos);
}

}  // namespace
}  // namespace velmarind::services
