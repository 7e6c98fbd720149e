// A first start in the real window: the welcome wizard on an empty data
// folder, its hand-over to the tour-start dialog, the first tour steps
// following what the user really does on the today screen, and the run
// coming back paused after a restart.
#include <chrono>
#include <thread>

#include "support/app_session.hpp"
#include "support/page_scripts.hpp"

namespace velmarind::testing {
namespace {

class WelcomeWindow : public AppSession {
 protected:
  WelcomeWindow() { first_start_ = true; }

  // Presses the button with this test id on the wizard page being shown, not one fading out.
  void press(const std::string& id) {
    wd().wait_for("return !!document.querySelector('[data-welcome-page=\"current\"] [data-testid=\"" + id + "\"]')", 20000);
    wd().execute("document.querySelector('[data-welcome-page=\"current\"] [data-testid=\"' + arguments[0] + '\"]').click()",
                 {id});
  }
  std::string step_label() {
    auto label = wd().execute(
        "const l = document.querySelector('[data-welcome-page=\"current\"] [data-testid=\"welcome-step-label\"]');"
        "return l ? l.textContent : ''");
    return label.get<std::string>();
  }
  void wait_for_step(const std::string& label) {
    for (int i = 0; i < 200 && step_label() != label; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ASSERT_EQ(step_label(), label);
  }
  void wait_for_bubble(const std::string& title) {
    for (int i = 0; i < 200 && bubble_title() != title; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  std::string bubble_title() {
    auto title = wd().execute(
        "const b = document.querySelector('[data-testid=\"coach-bubble\"]');"
        "return b ? (b.getAttribute('aria-label') || '') : ''");
    return title.get<std::string>();
  }
};

TEST_F(WelcomeWindow, WalksThroughTheWizardIntoTheTourAndResumesItAfterARestart) {
  wd().wait_for("return !!document.querySelector('[data-testid=\"welcome-language\"]')", 30000);
  EXPECT_EQ(wd().execute("return !!document.querySelector('[data-testid=\"frame\"]')"), false);

  wd().execute("document.querySelector('[data-testid=\"welcome-locale-en\"]').click()");
  // An empty database with sync configured and nobody signed in: the account step comes first.
  wait_for_step("Step 1 of 4");
  press("welcome-skip");
  wait_for_step("Step 2 of 4");
  wd().execute(kFill, {"[data-welcome-page=\"current\"] [data-testid=\"welcome-name\"]", "  Ada  "});
  press("welcome-next");
  wait_for_step("Step 3 of 4");
  press("welcome-next");
  wait_for_step("Step 4 of 4");
  press("welcome-not-now");

  // Closing stores the flag and hands over to the frame and the tour-start dialog.
  wd().wait_for("return !!document.querySelector('[data-testid=\"tour-start\"]')", 20000);
  EXPECT_EQ(wd().execute("return localStorage.getItem('velmarind-onboarding-seen')"), "1");
  auto name = wd().invoke("db_query", {{"sql", "SELECT name FROM profile"}, {"params", nlohmann::json::array()}});
  EXPECT_EQ(name["value"], nlohmann::json::parse(R"([["Ada"]])")) << name.dump();
  wd().execute("document.querySelector('[data-testid=\"tour-start\"]').click()");

  // The first step points at the quick-add field; adding a task there moves the bubble on.
  wait_for_bubble("Add your first task");
  ASSERT_EQ(bubble_title(), "Add your first task");
  wd().execute(kFill, {"input[aria-label=\"New task\"]", "Water the plants"});
  wd().execute(
      "document.querySelector('input[aria-label=\"New task\"]')"
      ".dispatchEvent(new KeyboardEvent('keydown', { key: 'Enter', bubbles: true }))");
  wait_for_bubble("Done? Tick it");
  EXPECT_EQ(bubble_title(), "Done? Tick it");
  auto run = wd().execute("return JSON.parse(localStorage.getItem('velmarind-tour'))");
  EXPECT_EQ(run["stepId"], "today.tick") << run.dump();
  EXPECT_EQ(run["status"], "running");
  ASSERT_TRUE(run["ctx"].contains("taskId")) << run.dump();

  // A restart brings the run back paused, at the same step, and the wizard stays closed.
  // A WebDriver session keeps no website data, so the device's flags and the
  // run are written back after the restart, as a normal run keeps them (local
  // storage surviving a restart has its own test).
  const auto kept = wd().execute(
      "return [localStorage.getItem('velmarind-onboarding-seen'), localStorage.getItem('velmarind-tour')]");
  restart();
  reload_page(wd(),
              "localStorage.setItem('velmarind-onboarding-seen', arguments[0]);"
              "localStorage.setItem('velmarind-tour', arguments[1])",
              {kept[0], kept[1]});
  wd().wait_for("return !!document.querySelector('[data-testid=\"tour-resume-pill\"]')", 30000);
  EXPECT_EQ(wd().execute("return !!document.querySelector('[data-testid=\"welcome\"]')"), false);
  EXPECT_EQ(wd().execute("return JSON.parse(localStorage.getItem('velmarind-tour')).stepId"), "today.tick");
  wd().execute(
      "[...document.querySelectorAll('[data-testid=\"tour-resume-pill\"] button')]"
      ".find((b) => b.textContent.includes('Continue tour')).click()");
  wait_for_bubble("Done? Tick it");
  EXPECT_EQ(bubble_title(), "Done? Tick it");
}

}  // namespace
}  // namespace velmarind::testing
