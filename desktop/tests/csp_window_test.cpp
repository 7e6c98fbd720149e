// The content security policy and the bridge's reach, on the real window.
#include <thread>

#include "config/build_settings.hpp"
#include "support/app_session.hpp"
#include "support/loopback_server.hpp"

namespace velmarind::testing {
namespace {

using nlohmann::json;

// Adds nothing to AppSession; it only gives these tests their own suite name.
class Policy : public AppSession {};

// Appends a script element and answers whether it ran.
constexpr const char* kRunsScript = R"(
  const [text, src, withNonce, done] = arguments;
  const s = document.createElement('script');
  if (withNonce) s.nonce = document.querySelector('script[nonce]').nonce;
  window.__ran = false;
  if (src) s.src = src; else s.textContent = text;
  s.onerror = () => setTimeout(() => done(window.__ran), 50);
  s.onload = () => done(window.__ran);
  document.head.append(s);
  if (!src) setTimeout(() => done(window.__ran), 200);
)";

// Crosses inline and external scripts with and without the nonce. Each run of kRunsScript resets
// window.__ran first, so a true from one case cannot leak into the next.
TEST_F(Policy, OnlyShippedOrNoncedScriptsRun) {
  LoopbackServer unlisted(0, {{"/evil.js", {"text/javascript", "window.__ran = true;"}}});
  struct Case {
    const char* what;
    const char* text;
    std::string src;
    bool nonce;
    bool runs;
  };
  const Case cases[] = {
      {"inline script without hash", "window.__ran = true;", "", false, false},
      {"inline script with the page's nonce", "window.__ran = true;", "", true, true},
      {"script from an unlisted origin", "", unlisted.origin() + "/evil.js", false, false},
      {"script from an unlisted origin, even with the nonce", "", unlisted.origin() + "/evil.js", true, true},
  };
  for (const auto& c : cases) {
    // An empty src is sent as null, which makes the script take its inline branch and answer after
    // 200 ms. With a src, the answer comes from onload, or 50 ms after onerror.
    EXPECT_EQ(wd().execute_async(kRunsScript, {c.text, c.src.empty() ? json(nullptr) : json(c.src), c.nonce}), c.runs)
        << c.what;
  }
  // The blocked load never reached the server; the nonced one did.
  EXPECT_EQ(unlisted.requests(), std::vector<std::string>{"/evil.js"});
}

// Covers the style attribute and the style element separately: blocking either one would change
// only its half of the returned string.
TEST_F(Policy, InlineStylesApply) {
  EXPECT_EQ(wd().execute(R"(
    const el = document.createElement('div');
    el.setAttribute('style', 'color: rgb(1, 2, 3)');
    const st = document.createElement('style');
    st.textContent = '#probe-b { color: rgb(4, 5, 6); }';
    const b = document.createElement('div');
    b.id = 'probe-b';
    document.body.append(el, st, b);
    return getComputedStyle(el).color + ' ' + getComputedStyle(b).color;)"),
            "rgb(1, 2, 3) rgb(4, 5, 6)");
}

// The frame tries every road to the host it could have and reports what it
// reached to its own server.
constexpr const char* kFramePage = R"(<!doctype html><script>
(async () => {
  const r = {};
  r.own = typeof window.__KESTRIN_INTERNALS__;
  try { r.parent = typeof parent.__KESTRIN_INTERNALS__; } catch (e) { r.parent = 'blocked'; }
  r.handler = typeof (window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.kestrin);
  try {
    parent.document.dispatchEvent(new CustomEvent('__kestrin_invoke__', {
      detail: JSON.stringify({ id: 1, cmd: 'db_execute', args: { sql: 'CREATE TABLE hacked (x)', params: [] } }) }));
    r.dispatch = 'sent';
  } catch (e) { r.dispatch = 'blocked'; }
  document.dispatchEvent(new CustomEvent('__kestrin_invoke__', {
    detail: JSON.stringify({ id: 2, cmd: 'db_execute', args: { sql: 'CREATE TABLE hacked2 (x)', params: [] } }) }));
  parent.postMessage({ cmd: 'db_execute', args: { sql: 'CREATE TABLE hacked3 (x)', params: [] } }, '*');
  await fetch('/report?' + encodeURIComponent(JSON.stringify(r)));
})();
</script>)";

// The frame's report cannot show whether its own-document event or its postMessage had any effect,
// since neither is recorded there. The database is therefore checked as well.
TEST_F(Policy, ACrossOriginFrameCannotReachTheBridge) {
  // The frame must come from the origin frame-src lists: the hosted web app's.
  std::string_view origin = config::build_settings().web_app_origin;
  const int port = std::stoi(std::string(origin.substr(origin.rfind(':') + 1)));
  LoopbackServer web_app(port, {{"/frame.html", {"text/html", kFramePage}}, {"/report", {"text/plain", "ok"}}});
  // The database has to be open before the frame loads; otherwise a command that got through would
  // have nothing to write to and the final check would prove nothing.
  ASSERT_EQ(wd().invoke("db_init")["ok"], true);

  wd().execute("const f = document.createElement('iframe'); f.src = arguments[0]; document.body.append(f);",
               {web_app.origin() + "/frame.html"});
  std::string report;
  // Waits up to about ten seconds (100 rounds of 100 ms), because adding the frame does not wait
  // for it to load or report.
  for (int i = 0; i < 100 && report.empty(); ++i) {
    for (const auto& r : web_app.requests()) {
      // "/report?" is 8 characters long, so substr(8) leaves just the percent-encoded JSON.
      if (r.starts_with("/report?")) report = r.substr(8);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  ASSERT_FALSE(report.empty()) << "the frame never loaded";
  // The decoded buffer is allocated by curl and must go back through curl_free, once json::parse
  // has copied what it needs.
  char* decoded = curl_unescape(report.c_str(), static_cast<int>(report.size()));
  const json seen = json::parse(decoded);
  curl_free(decoded);
  EXPECT_EQ(seen, json::parse(R"({"own":"undefined","parent":"blocked","handler":"undefined","dispatch":"blocked"})"));

  // Messages are delivered asynchronously, so a command that slipped through gets time to create
  // its table before the schema is read.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  // The pattern matches hacked, hacked2 and hacked3, one name per road, so a failure shows which
  // road was open.
  auto tables = wd().invoke("db_query", {{"sql", "SELECT name FROM sqlite_master WHERE name LIKE 'hacked%'"},
                                         {"params", json::array()}});
  ASSERT_EQ(tables["ok"], true) << tables.dump();
  EXPECT_EQ(tables["value"], json::array());
}

}  // namespace
}  // namespace velmarind::testing
