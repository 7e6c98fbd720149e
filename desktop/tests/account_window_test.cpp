// The account form in the real window, against the backend and web
// application stand-ins on the loopback addresses the build names: the
// captcha page runs in its frame, hands its token to the form, and cannot
// reach the command bridge.
#include <filesystem>
#include <optional>
#include <thread>

#include "support/app_session.hpp"
#include "support/loopback_ports.hpp"

namespace velmarind::testing {
namespace {

constexpr int kBackendPort = 54321;
constexpr int kWebAppPort = 54322;
const std::filesystem::path kRepo = std::filesystem::path(VELMARIND_SOURCE_DIR).parent_path();

class AccountWindow : public AppSession {
 protected:
  static void SetUpTestSuite() {
    // The build names fixed loopback ports; a stand-in someone else runs there may hold other accounts.
    if (port_answers(kBackendPort) || port_answers(kWebAppPort)) return;
    char tmpl[] = "/tmp/velmarind-backend-XXXXXX";
    if (mkdtemp(tmpl) == nullptr) return;
    data_dir_ = tmpl;
    backend_.emplace(std::vector<std::string>{"node", (kRepo / "backend/dist/main.js").string(), "--port",
                                              std::to_string(kBackendPort), "--data-dir", data_dir_.string()});
    web_app_.emplace(std::vector<std::string>{"node", (kRepo / "backend/dist/webapp/main.js").string()});
    started_ = wait_for_port(kBackendPort, 90) && wait_for_port(kWebAppPort, 30);
  }
  static void TearDownTestSuite() {
    web_app_.reset();
    backend_.reset();
    std::error_code ec;
    if (!data_dir_.empty()) std::filesystem::remove_all(data_dir_, ec);
  }
  void SetUp() override {
    if (!started_) GTEST_SKIP() << "ports 54321/54322 are taken or the stand-ins (npx tsc -p backend/tsconfig.json) did not start";
    AppSession::SetUp();
    wd().execute("history.pushState(null, '', '/account'); window.dispatchEvent(new PopStateEvent('popstate'));");
    wd().wait_for("return !!document.querySelector('[data-testid=\"captcha-frame\"]')", 20000);
  }

  // Waits until the captcha page in the frame has drawn its widget.
  void wait_for_captcha_page() {
    for (int i = 0; i < 200; ++i) {
      wd().switch_to_frame(0);
      const auto ready = wd().execute("return location.origin === 'http://127.0.0.1:54322' && document.readyState === 'complete' && !!window.turnstile");
      wd().switch_to_top();
      if (ready == true) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    FAIL() << "the captcha page did not load in its frame";
  }

  static inline std::filesystem::path data_dir_;
  static inline std::optional<ChildProcess> backend_;
  static inline std::optional<ChildProcess> web_app_;
  static inline bool started_ = false;
};

TEST_F(AccountWindow, TheCaptchaFrameCannotReachTheBridge) {
  wait_for_captcha_page();
  wd().switch_to_frame(0);
  EXPECT_EQ(wd().execute("return typeof window.__KESTRIN_INTERNALS__"), "undefined");
  EXPECT_EQ(wd().execute("return typeof (window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.kestrin)"),
            "undefined");
  // Nor through the parent: another origin's globals are out of reach.
  EXPECT_EQ(wd().execute("try { return typeof window.parent.__KESTRIN_INTERNALS__; } catch (e) { return 'refused'; }"), "refused");
  wd().switch_to_top();
}

TEST_F(AccountWindow, SignsUpAndInThroughTheCaptchaFrame) {
  wait_for_captcha_page();
  const std::string email = "window-" + std::to_string(getpid()) + "-" + std::to_string(time(nullptr)) + "@example.com";
  // React reads a field's value through its own setter; typing is simulated the same way.
  const std::string fill =
      "const [label, value] = arguments;"
      "const input = document.querySelector(`input[aria-label=\"${label}\"]`);"
      "Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set.call(input, value);"
      "input.dispatchEvent(new Event('input', { bubbles: true }));";
  const auto click_button = [&](const std::string& text) {
    wd().execute("const text = arguments[0];"
                 "[...document.querySelectorAll('button')].find((b) => b.textContent.trim() === text).click();",
                 {text});
  };
  click_button("Create account");
  wd().execute(fill, {"Email", email});
  wd().execute(fill, {"Password", "window-harbour-9"});
  wd().execute(fill, {"Repeat password", "window-harbour-9"});
  wd().execute("document.querySelector('form button[type=submit]').click();");
  EXPECT_NO_THROW(wd().wait_for("return document.querySelector('[data-testid=\"account-email\"]')?.textContent === '" + email + "'", 60000));

  click_button("Sign out");
  wd().wait_for("return !!document.querySelector('[data-testid=\"captcha-frame\"]')", 20000);
  wait_for_captcha_page();
  wd().execute(fill, {"Email", email});
  wd().execute(fill, {"Password", "window-harbour-9"});
  wd().execute("document.querySelector('form button[type=submit]').click();");
  EXPECT_NO_THROW(wd().wait_for("return document.querySelector('[data-testid=\"account-email\"]')?.textContent === '" + email + "'", 60000));
}

}  // namespace
}  // namespace velmarind::testing
