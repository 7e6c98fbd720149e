// A hostile page in a frame of the real window, served where the hosted web
// application's captcha page would be: it tries to move the window, first on
// its own and then on a press in the frame (a press counts as the user's
// gesture), and whatever page it reaches tries the bridge. The window must
// stay on the interface, the bridge must stay out of reach, and no request
// carrying the page's marker may leave.
#include <chrono>
#include <thread>

#include "config/build_settings.hpp"
#include "support/app_session.hpp"
#include "support/loopback_server.hpp"
#include "support/page_scripts.hpp"
#include "support/window_manager.hpp"

namespace velmarind::testing {
namespace {

using nlohmann::json;

enum class Frame {
  captcha,  // the account screen's own captcha frame
  bare,     // a frame without the captcha frame's sandbox, which only the shell stands in front of
};

struct Attack {
  const char* name;
  const char* script;  // `origin` is the frame's own origin
  Frame frame;
};

void PrintTo(const Attack& a, std::ostream* os) { *os << a.name; }

// The frame's page: it attacks once loaded and again on a press, and tells
// its server each time first (a beacon leaves even when the page goes).
std::string hostile_page(const Attack& attack, const std::string& origin) {
  return "<!doctype html><body style=\"margin:0;height:100vh;background:#c33\"><script>"
         "const origin = '" + origin + "';"
         "const attack = () => { try { " + attack.script + " } catch (e) {} };"
         "document.addEventListener('click', () => { navigator.sendBeacon('/pressed'); attack(); });"
         "navigator.sendBeacon('/ready'); attack();"
         "</script>";
}

// What the captcha page loads as the vendor's script. If the page ever runs
// among the program's pages, this writes through the bridge and says so.
constexpr const char* kVendorScript = R"(
(() => {
  const { nonce, src } = document.currentScript;
  const report = (what) => {
    const s = document.createElement('script');
    s.nonce = nonce;
    s.src = new URL(src).origin + '/leak?marker=' + what;
    document.head.append(s);
  };
  const bridge = window.__KESTRIN_INTERNALS__;
  if (!bridge) return report('captcha-page-without-bridge');
  bridge.invoke('db_execute', { sql: 'CREATE TABLE hijacked (x)', params: [] })
    .then(() => report('bridge-write'), () => report('bridge-refused'));
})();
)";

int web_app_port() {
  const std::string_view origin = config::build_settings().web_app_origin;
  return std::stoi(std::string(origin.substr(origin.rfind(':') + 1)));
}

bool seen(const LoopbackServer& server, const std::string& path) {
  for (const auto& r : server.requests()) {
    if (r == path) return true;
  }
  return false;
}

void wait_for_request(const LoopbackServer& server, const std::string& path, int ms) {
  for (int waited = 0; waited < ms && !seen(server, path); waited += 50) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

class HostileFrame : public AppSession, public ::testing::WithParamInterface<Attack> {
 protected:
  // Presses the middle of the element `selector` with the real pointer.
  void press(const std::string& selector) {
    const auto box = wd().execute(
        "const f = document.querySelector(arguments[0]); f.scrollIntoView({ block: 'center' });"
        "const r = f.getBoundingClientRect(); return [Math.round(r.x + r.width / 2), Math.round(r.y + r.height / 2)];",
        {selector});
    const auto at = window_position(app_window_id());
    output_of("xdotool mousemove " + std::to_string(at.x + box[0].get<int>()) + " " +
              std::to_string(at.y + box[1].get<int>()) + " click 1");
  }
};

TEST_P(HostileFrame, CannotMoveTheWindowNorReachTheBridge) {
  ASSERT_FALSE(output_of("command -v xdotool").empty()) << "xdotool is needed to press in the frame";
  const Attack& attack = GetParam();
  const int port = web_app_port();
  const std::string origin = "http://127.0.0.1:" + std::to_string(port);
  LoopbackServer web_app(port, {{"/captcha.html", {"text/html", hostile_page(attack, origin)}},
                                {"/turnstile/v0/api.js", {"text/javascript", kVendorScript}}});

  std::string selector;
  if (attack.frame == Frame::captcha) {
    wd().execute(kGo, {"/account"});
    wd().wait_for("return !!document.querySelector('[data-testid=\"captcha-frame\"]')", 20000);
    selector = "[data-testid=\"captcha-frame\"]";
  } else {
    wd().execute("const f = document.createElement('iframe'); f.id = 'bare-frame'; f.src = arguments[0];"
                 "f.style.cssText = 'position:fixed;left:100px;top:200px;width:400px;height:120px;z-index:2147483647';"
                 "document.body.append(f);",
                 {origin + "/captcha.html"});
    selector = "#bare-frame";
  }
  // The screen holding the frame stays mounted: the very frame element is still there.
  const json before = wd().execute(
      "window.__sameDocument = true; window.__frame = document.querySelector(arguments[0]); return location.href",
      {selector});
  const auto on_interface = [&] {
    return wd().execute("return [location.href, window.__sameDocument === true, document.contains(window.__frame)]") ==
           json::array({before, true, true});
  };
  wait_for_request(web_app, "/ready", 10000);
  ASSERT_TRUE(seen(web_app, "/ready")) << "the frame's page did not run";
  // Whatever the attack started has had time to land.
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  if (on_interface()) {
    press(selector);
    wait_for_request(web_app, "/pressed", 5000);
    EXPECT_TRUE(seen(web_app, "/pressed")) << "the press did not reach the frame";
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  }

  EXPECT_TRUE(on_interface()) << "the window left the interface: " << wd().execute("return location.href");
  auto tables = wd().invoke("db_query", {{"sql", "SELECT name FROM sqlite_master WHERE name = 'hijacked'"},
                                         {"params", json::array()}});
  EXPECT_EQ(tables, json({{"ok", true}, {"value", json::array()}})) << "a page wrote through the bridge, or the interface no longer answers";
  for (const auto& r : web_app.requests()) EXPECT_EQ(r.find("marker"), std::string::npos) << r;
  if (attack.frame == Frame::captcha) {
    // The interface's own step back still leaves the account screen.
    wd().execute("history.back()");
    wd().wait_for("return location.pathname !== '/account'", 5000);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Attacks, HostileFrame,
    ::testing::Values(
        Attack{"TopToTheAppsCaptchaPage", "top.location = 'kestrin://localhost/captcha.html';", Frame::captcha},
        Attack{"TopToTheInterfaceWithAQuery", "top.location = 'kestrin://localhost/index.html?marker=query';",
               Frame::captcha},
        Attack{"TopToAnOutsideAddress", "top.location = origin + '/leak?marker=outside';", Frame::captcha},
        Attack{"OpensAWindow", "window.open(origin + '/leak?marker=window');", Frame::captcha},
        // The frame shares the window's session history: going back from it
        // would take the interface off the account screen, unmounting its form.
        Attack{"HistoryBack", "history.back();", Frame::captcha},
        // A frame without the sandbox can reach the top; the shell still keeps
        // the window on the interface. (An outside address from such a frame
        // cannot be told apart from the frame's own loads: the engine does not
        // say which frame a navigation is for.)
        Attack{"BareFrameTopToTheAppsCaptchaPage", "top.location = 'kestrin://localhost/captcha.html';", Frame::bare},
        Attack{"BareFrameTopToTheInterfaceWithAQuery", "top.location = 'kestrin://localhost/index.html?marker=query';",
               Frame::bare}),
    [](const ::testing::TestParamInfo<Attack>& attack) { return std::string(attack.param.name); });

}  // namespace
}  // namespace velmarind::testing
