// Google Calendar connected in the real window: the app opens the consent
// page in "the browser" (a handler this test installs as the default for web
// addresses), the Google stand-in answers it with a redirect to the host's
// loopback listener, and an event made in the stand-in shows on the schedule.
#include <curl/curl.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <chrono>
#include <ctime>
#include <memory>
#include <thread>

#include "support/account_stand_ins.hpp"
#include "support/app_session.hpp"
#include "support/scratch_dir.hpp"

namespace velmarind::testing {
namespace {

using nlohmann::json;

constexpr const char* kGoogle = "http://127.0.0.1:54324";
constexpr const char* kSettings = "[data-testid=\"google-calendar-settings\"]";

// Follows `url` through its redirects as a browser would; answers the last status.
long visit(const std::string& url) {
  CURL* curl = curl_easy_init();
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, 30L);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, +[](char*, size_t s, size_t n, void*) { return s * n; });
  long status = 0;
  if (curl_easy_perform(curl) == CURLE_OK) curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  curl_easy_cleanup(curl);
  return status;
}

// The app's today at `hour` local time, as RFC 3339 with the zone's offset:
// before the day starts (4:00 by default) the schedule still shows yesterday.
std::string today_at(int hour) {
  constexpr std::time_t kDayStart = 4 * 60 * 60;
  const std::time_t day = std::time(nullptr) - kDayStart;
  std::tm at = *std::localtime(&day);
  at.tm_hour = hour;
  at.tm_min = 0;
  at.tm_sec = 0;
  at.tm_isdst = -1;
  const std::time_t when = std::mktime(&at);
  char text[40];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S%z", std::localtime(&when));
  std::string out = text;
  out.insert(out.size() - 2, ":");
  return out;
}

class GoogleCalendarWindow : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    stand_ins_ = std::make_unique<AccountStandIns>(std::vector<std::string>{"--control"}, std::initializer_list<int>{kGoogleStandInPort});
  }
  static void TearDownTestSuite() { stand_ins_.reset(); }

  void SetUp() override {
    VELMARIND_NEED_STAND_INS(stand_ins_->problem());
    // The app opens web addresses with the desktop's default handler; here
    // that handler only notes the address, and the test visits it.
    const auto opener = config_.path() / "open-url.sh";
    write_file(opener, "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + opened().string() + "'\n");
    chmod(opener.c_str(), 0755);
    write_file(app_.data_home() / "applications" / "velmarind-test-browser.desktop",
               "[Desktop Entry]\nType=Application\nName=Test browser\nExec=" + opener.string() +
                   " %u\nMimeType=x-scheme-handler/http;x-scheme-handler/https;\nNoDisplay=true\n");
    // The handler is named in a configuration folder of this test's own, so a
    // default browser of the machine's user never takes the address.
    const char* config_home = getenv("XDG_CONFIG_HOME");
    if (config_home != nullptr) saved_config_home_ = config_home;
    write_file(config_.path() / "mimeapps.list",
               "[Default Applications]\nx-scheme-handler/http=velmarind-test-browser.desktop\n"
               "x-scheme-handler/https=velmarind-test-browser.desktop\n");
    setenv("XDG_CONFIG_HOME", config_.path().c_str(), 1);
    app_.start();
  }
  void TearDown() override {
    if (saved_config_home_) setenv("XDG_CONFIG_HOME", saved_config_home_->c_str(), 1);
    else unsetenv("XDG_CONFIG_HOME");
  }

  [[nodiscard]] std::filesystem::path opened() const { return config_.path() / "opened.txt"; }

  // The first address the app opened, once it has opened one.
  std::string wait_for_opened(int timeout_s) {
    for (int i = 0; i < timeout_s * 10; ++i) {
      const auto text = read_file(opened());
      if (const auto end = text.find('\n'); end != std::string::npos) return text.substr(0, end);
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return {};
  }

  json query(const std::string& sql) {
    const auto answer = app_.wd().invoke("db_query", {{"sql", sql}, {"params", json::array()}});
    return answer["ok"] == true ? answer["value"] : json(nullptr);
  }

  static inline std::unique_ptr<AccountStandIns> stand_ins_;
  ScratchDir config_;
  AppInstance app_;
  std::optional<std::string> saved_config_home_;
};

TEST_F(GoogleCalendarWindow, ConnectsThroughTheLoopbackListenerAndShowsAStandInEventOnTheSchedule) {
  WebDriver& wd = app_.wd();
  const json allow = {{"mode", "allow"}};
  ASSERT_EQ(http("POST", std::string(kGoogle) + "/_control/google/consent", &allow).status, 200);
  const json event = {{"summary", "Orchard walk from Google"},
                      {"start", {{"dateTime", today_at(10)}}},
                      {"end", {{"dateTime", today_at(11)}}}};
  const auto made = http("POST", std::string(kGoogle) + "/_control/google/calendars/primary/events", &event);
  ASSERT_EQ(made.status, 200) << made.body.dump();
  const std::string event_id = made.body.value("id", "");
  ASSERT_FALSE(event_id.empty());

  // Google Calendar belongs to the account, so the window signs in first.
  open_account_screen(wd);
  ASSERT_NO_THROW(sign_up(wd, fresh_email("calendar"), "calendar-harbour-5"));

  go_to(wd, "/settings");
  wd.wait_for(std::string("return !!document.querySelector('") + kSettings + "')", 20000);
  wd.wait_for(std::string("return [...document.querySelectorAll('") + kSettings + " button')].some((b) => b.textContent.trim() === 'Connect')",
              20000);
  ASSERT_TRUE(press_button(wd, "Connect", kSettings));

  // The consent address the app handed to the browser: the stand-in's page,
  // with PKCE and a redirect to this machine's loopback listener.
  const std::string consent = wait_for_opened(30);
  ASSERT_EQ(consent.rfind(std::string(kGoogle) + "/o/oauth2/v2/auth?", 0), 0u) << consent;
  for (const char* part : {"code_challenge_method=S256", "access_type=offline", "prompt=consent",
                           "redirect_uri=http%3A%2F%2F127.0.0.1%3A", "client_id=local-google-client-id"}) {
    EXPECT_NE(consent.find(part), std::string::npos) << part << " missing from " << consent;
  }
  // The browser follows the stand-in's redirect to the listener, which answers with its closing page.
  EXPECT_EQ(visit(consent), 200);
  ASSERT_NO_THROW(wd.wait_for(std::string("return document.querySelector('") + kSettings +
                                  "').textContent.includes('Connected as calendar.person@example.com')",
                              60000));

  // The account's primary calendar joins the app, and a pull brings its event.
  wd.wait_for(std::string("return [...document.querySelectorAll('") + kSettings + " button')].some((b) => b.textContent.trim() === 'Add to app')",
              30000);
  ASSERT_TRUE(press_button(wd, "Add to app", kSettings));
  wd.wait_for(std::string("return [...document.querySelectorAll('") + kSettings + " button')].some((b) => b.textContent.trim() === 'Remove')",
              10000);
  ASSERT_TRUE(press_button(wd, "Sync now", kSettings));
  json imported;
  for (int i = 0; i < 300; ++i) {
    imported = query("SELECT title, google_event_id FROM blocks WHERE deleted_at IS NULL AND google_event_id IS NOT NULL");
    if (imported.is_array() && !imported.empty()) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  EXPECT_EQ(imported, json::array({json::array({"Orchard walk from Google", event_id})}));

  go_to(wd, "/schedule?view=day");
  EXPECT_NO_THROW(wd.wait_for("return [...document.querySelectorAll('[data-item-key^=\"b-\"]')].some((c) => c.textContent.includes('Orchard walk from Google'))",
                              20000));
}

}  // namespace
}  // namespace velmarind::testing
