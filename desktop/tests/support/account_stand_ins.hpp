#pragma once
// The backend and web application stand-ins on the loopback ports the build
// names, and the account form driven through them: the captcha page runs in
// its frame and hands its token to the form.

#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "loopback_ports.hpp"
#include "page_scripts.hpp"
#include "webdriver.hpp"

namespace velmarind::testing {

constexpr int kBackendPort = 54321;
constexpr int kWebAppPort = 54322;
constexpr int kGoogleStandInPort = 54324;

// Starts both stand-ins on a fresh data folder unless one of the ports is
// taken (a stand-in someone else runs there may hold other accounts).
// `backend_flags` go to the backend as they stand, e.g. "--control"; the
// ports in `also_free` (the backend's Google stand-in's) must be free too.
class AccountStandIns {
 public:
  explicit AccountStandIns(std::vector<std::string> backend_flags = {},
                           std::initializer_list<int> also_free = {}) {
    problem_ = taken_ports({kBackendPort, kWebAppPort});
    if (problem_.empty()) problem_ = taken_ports(also_free);
    if (!problem_.empty()) return;
    const auto repo = std::filesystem::path(VELMARIND_SOURCE_DIR).parent_path();
    const auto backend = repo / "backend/dist/main.js";
    const auto web_app = repo / "backend/dist/webapp/main.js";
    problem_ = stand_in_built("backend", backend);
    if (problem_.empty()) problem_ = stand_in_built("web application", web_app);
    if (!problem_.empty()) return;
    char tmpl[] = "/tmp/velmarind-backend-XXXXXX";
    if (mkdtemp(tmpl) == nullptr) {
      problem_ = not_started("no data folder for the backend stand-in");
      return;
    }
    data_dir_ = tmpl;
    std::vector<std::string> argv{"node", backend.string(), "--port", std::to_string(kBackendPort), "--data-dir", data_dir_.string()};
    argv.insert(argv.end(), backend_flags.begin(), backend_flags.end());
    backend_.emplace(argv);
    web_app_.emplace(std::vector<std::string>{"node", web_app.string()});
    problem_ = wait_for_stand_in("backend", kBackendPort, 90);
    if (problem_.empty()) problem_ = wait_for_stand_in("web application", kWebAppPort, 30);
    for (int port : also_free) {
      if (problem_.empty()) problem_ = wait_for_stand_in("backend's", port, 30);
    }
  }
  ~AccountStandIns() {
    web_app_.reset();
    backend_.reset();
    std::error_code ec;
    if (!data_dir_.empty()) std::filesystem::remove_all(data_dir_, ec);
  }
  AccountStandIns(const AccountStandIns&) = delete;
  AccountStandIns& operator=(const AccountStandIns&) = delete;

  // Empty once both answer, else why they do not.
  [[nodiscard]] const StandInProblem& problem() const { return problem_; }

 private:
  std::filesystem::path data_dir_;
  std::optional<ChildProcess> backend_;
  std::optional<ChildProcess> web_app_;
  StandInProblem problem_;
};

// A unique address for an account made by this run.
inline std::string fresh_email(const std::string& prefix) {
  return prefix + "-" + std::to_string(getpid()) + "-" + std::to_string(time(nullptr)) + "@example.com";
}

// In-app navigation, as a link press does it.
inline void go_to(WebDriver& wd, const std::string& path) {
  wd.execute(kGo, {path});
}

// Types into the input or text area labelled `label` the way typing does, so React sees the change.
inline bool fill_labelled(WebDriver& wd, const std::string& label, const std::string& value, const std::string& within = "") {
  const std::string selector = (within.empty() ? "" : within + " ") + ":is(input, textarea)[aria-label=\"" + label + "\"]";
  return wd.execute(kFill, {selector, value}) == true;
}

// Presses the enabled button whose text is `text` (inside `within`, a selector,
// when given); false when none is there.
inline bool press_button(WebDriver& wd, const std::string& text, const std::string& within = "") {
  return wd.execute("const [text, within] = arguments;"
                    "const b = [...document.querySelectorAll(`${within} button`.trim())].find((b) => b.textContent.trim() === text && !b.disabled);"
                    "if (!b) return false; b.click(); return true;",
                    {text, within}) == true;
}

// The account screen with its captcha frame in place.
inline void open_account_screen(WebDriver& wd) {
  go_to(wd, "/account");
  wd.wait_for("return !!document.querySelector('[data-testid=\"captcha-frame\"]') || !!document.querySelector('[data-testid=\"account-email\"]')",
              20000);
}

// True once the captcha page in the frame has drawn its widget.
[[nodiscard]] inline bool captcha_page_ready(WebDriver& wd) {
  for (int i = 0; i < 200; ++i) {
    wd.switch_to_frame(0);
    const auto ready = wd.execute("return location.origin === 'http://127.0.0.1:54322' && document.readyState === 'complete' && !!window.turnstile");
    wd.switch_to_top();
    if (ready == true) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return false;
}

// Sends the account form (sign-in or, when `create` is set, a new account) and
// waits for the signed-in card to show `email`. Throws when it never does.
inline void send_account_form(WebDriver& wd, const std::string& email, const std::string& password, bool create) {
  if (!captcha_page_ready(wd)) throw std::runtime_error("the captcha page did not load in its frame");
  if (create && !press_button(wd, "Create account")) throw std::runtime_error("no Create account tab");
  // The form may still be settling after a sign-out (its fields remount), so
  // the fields are filled until they hold what was typed.
  const auto holds = [&wd](const std::string& label, const std::string& value) {
    return wd.execute("const f = document.querySelector(`input[aria-label=\"${arguments[0]}\"]`); return !!f && f.value === arguments[1];",
                      {label, value}) == true;
  };
  for (int i = 0; i < 50; ++i) {
    fill_labelled(wd, "Email", email);
    fill_labelled(wd, "Password", password);
    if (create) fill_labelled(wd, "Repeat password", password);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    if (holds("Email", email) && holds("Password", password) && (!create || holds("Repeat password", password))) break;
  }
  wd.execute("document.querySelector('form button[type=submit]').click();");
  wd.wait_for("return document.querySelector('[data-testid=\"account-email\"]')?.textContent === '" + email + "'", 60000);
}

inline void sign_up(WebDriver& wd, const std::string& email, const std::string& password) {
  send_account_form(wd, email, password, true);
}
inline void sign_in(WebDriver& wd, const std::string& email, const std::string& password) {
  send_account_form(wd, email, password, false);
}

}  // namespace velmarind::testing
