// The agent in the real window, against the model stand-in's small local
// model on the loopback address the build names: a key checked and stored,
// an answer streamed into the conversation, and a tool call that writes a
// task the Tasks screen then shows.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <thread>

#include "support/app_session.hpp"
#include "support/loopback_ports.hpp"
#include "support/page_scripts.hpp"

namespace velmarind::testing {
namespace {

using nlohmann::json;

constexpr int kModelPort = 54323;
const std::filesystem::path kRepo = std::filesystem::path(VELMARIND_SOURCE_DIR).parent_path();

// Presses the enabled button with this label once it is there.
constexpr const char* kPress = R"(
  const all = [...document.querySelectorAll('button')].filter((x) => (x.getAttribute('aria-label') ?? x.textContent.trim()) === arguments[0]);
  const button = all.find((x) => !x.disabled);
  if (!button) return false;
  button.click();
  return true;
)";

constexpr const char* kComposer = "textarea[aria-label=\"Ask the agent...\"]";

class AgentWindow : public AppSession {
 protected:
  static void SetUpTestSuite() {
    // Someone else's stand-in on the build's port may be scripted to answer otherwise.
    problem_ = taken_ports({kModelPort});
    if (problem_.empty()) problem_ = stand_in_built("model", kRepo / "backend/dist/model/main.js");
    if (!problem_.empty()) return;
    model_.emplace(std::vector<std::string>{"node", (kRepo / "backend/dist/model/main.js").string()});
    problem_ = wait_for_stand_in("model", kModelPort, 30);
  }
  static void TearDownTestSuite() { model_.reset(); }

  void SetUp() override {
    VELMARIND_NEED_STAND_INS(problem_);
    AppSession::SetUp();
    wd().wait_for("return !!document.querySelector('[data-testid=\"frame\"]')", 30000);
  }

  void go(const std::string& path) {
    ASSERT_EQ(wd().execute(kGo, {path}), true);
  }
  void fill(const std::string& selector, const std::string& text) { ASSERT_EQ(wd().execute(kFill, {selector, text}), true) << selector; }
  void press(const std::string& label) {
    wd().wait_for("return [...document.querySelectorAll('button')].some((x) => (x.getAttribute('aria-label') ?? x.textContent.trim()) === '" + label +
                      "' && !x.disabled)",
                  20000);
    ASSERT_EQ(wd().execute(kPress, {label}), true) << label;
  }
  // Sends once the previous run has ended and the composer takes text again.
  void ask(const std::string& text) {
    fill(kComposer, text);
    press("Send");
  }
  [[nodiscard]] std::string conversation() {
    return wd().execute("return document.querySelector('[data-testid=\"agent-conversation\"]')?.innerText ?? ''").get<std::string>();
  }
  json query(const std::string& sql) { return wd().invoke("db_query", {{"sql", sql}, {"params", json::array()}})["value"]; }
  // Opens the agent screen and saves a key there, which the stand-in checks; the composer follows.
  void save_key(const std::string& key) {
    go("/agent");
    wd().wait_for("return !!document.querySelector('input[aria-label=\"OpenRouter API key\"]')", 20000);
    fill("input[aria-label=\"OpenRouter API key\"]", key);
    press("Save key");
    wd().wait_for("return !!document.querySelector('" + std::string(kComposer) + "')", 20000);
  }

  static inline std::optional<ChildProcess> model_;
  static inline StandInProblem problem_;
};

TEST_F(AgentWindow, StoresAKeyAndRunsAConversationWithAToolCall) {
  save_key("  sk-or-v1-window  ");
  // Checked against the stand-in, then stored trimmed in the encrypted database.
  EXPECT_EQ(query("SELECT value FROM agent_state WHERE key = 'openrouter_key'"), json::array({json::array({"sk-or-v1-window"})}));

  ask("Hello from the window");
  EXPECT_NO_THROW(wd().wait_for("return document.querySelector('[data-testid=\"agent-conversation\"]').innerText.includes('You said: Hello from the window')",
                                30000));
  // The finished answer carries its actions once the run is over.
  EXPECT_NO_THROW(wd().wait_for("return !!document.querySelector('button[aria-label=\"Report this answer\"]')", 20000));

  ask(R"(/tool create_task {"title":"Window errand","difficulty":"easy"})");
  EXPECT_NO_THROW(wd().wait_for("return document.querySelector('[data-testid=\"agent-conversation\"]').innerText.includes('create_task: done')", 30000));
  EXPECT_NE(conversation().find("Create task"), std::string::npos) << conversation();
  json stored;
  for (int i = 0; i < 100 && (stored = query("SELECT title, difficulty FROM tasks WHERE title = 'Window errand'")).empty(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  EXPECT_EQ(stored, json::array({json::array({"Window errand", "easy"})}));

  go("/tasks");
  EXPECT_NO_THROW(wd().wait_for("return document.body.innerText.includes('Window errand')", 20000));
}

// Fills the composer with so many lines and answers its height in CSS pixels
// and whether it scrolls inside, once a frame has drawn it.
constexpr const char* kComposerWith = R"(
  const [selector, count, scale, done] = arguments;
  document.documentElement.style.setProperty('--velmarind-ui-scale', String(scale));
  const box = document.querySelector(selector);
  const text = Array.from({ length: count }, (_, i) => 'line ' + (i + 1)).join('\n');
  Object.getOwnPropertyDescriptor(HTMLTextAreaElement.prototype, 'value').set.call(box, text);
  box.dispatchEvent(new Event('input', { bubbles: true }));
  requestAnimationFrame(() => requestAnimationFrame(() => done([box.offsetHeight, box.scrollHeight > box.clientHeight])));
)";

TEST_F(AgentWindow, TheMessageBoxGrowsWithItsLinesFrom32To160PointsThenScrolls) {
  save_key("sk-or-v1-window");
  // 20-point lines and 6 points above and below; the interface scale zooms the box, not its points.
  for (double scale : {1.0, 1.4}) {
    const auto at = [&](int lines) { return wd().execute_async(kComposerWith, {kComposer, lines, scale}); };
    EXPECT_EQ(at(1), json::parse("[32, false]")) << "scale " << scale;
    EXPECT_EQ(at(4), json::parse("[92, false]")) << "scale " << scale;
    EXPECT_EQ(at(7), json::parse("[152, false]")) << "scale " << scale;
    EXPECT_EQ(at(12), json::parse("[160, true]")) << "scale " << scale;
    EXPECT_EQ(at(0), json::parse("[32, false]")) << "scale " << scale;
  }
}

}  // namespace
}  // namespace velmarind::testing
