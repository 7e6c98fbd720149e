// The window buttons speak the interface's language: their names, as a screen
// reader reads them (accessible label) and as their tooltip shows them,
// switch when the user picks a language in the settings, in all seven, and
// a page that starts in a language names them in it.
#include <chrono>
#include <thread>

#include "support/app_session.hpp"
#include "support/atspi.hpp"
#include "support/page_scripts.hpp"

namespace velmarind::testing {
namespace {

struct Names {
  const char* language;              // as the language picker lists it
  std::vector<std::string> buttons;  // close, minimise, maximise
};

const Names kNames[] = {
    {"Русский", {"Закрыть", "Свернуть", "Развернуть"}},
    {"Українська", {"Закрити", "Згорнути", "Розгорнути"}},
    {"Română", {"Închide", "Minimizează", "Maximizează"}},
    {"Deutsch", {"Schließen", "Minimieren", "Maximieren"}},
    {"Français", {"Fermer", "Réduire", "Agrandir"}},
    {"Español", {"Cerrar", "Minimizar", "Maximizar"}},
    {"English", {"Close", "Minimize", "Maximize"}},
};

// Opens the settings' language menu (its button shows the current language)
// and picks `language`.
constexpr const char* kPickLanguage = R"(
  const [current, wanted] = arguments;
  const trigger = [...document.querySelectorAll('button[aria-haspopup="menu"]')]
    .find((b) => b.textContent.includes(current));
  if (!trigger) return 'no language button showing ' + current;
  trigger.click();
  const done = arguments[arguments.length - 1];
  const pick = (tries) => {
    const item = [...document.querySelectorAll('[role="menuitemradio"]')].find((i) => i.textContent.includes(wanted));
    if (item) { item.click(); done('picked'); } else if (tries > 0) setTimeout(() => pick(tries - 1), 50); else done('no ' + wanted + ' in the menu');
  };
  pick(40);
)";

class WindowButtonsLanguage : public AppSession {
 protected:
  // The host's own buttons, each as {label, tooltip}; the web view's content is
  // another process and not among them.
  std::vector<std::pair<std::string, std::string>> buttons() {
    std::vector<std::pair<std::string, std::string>> out;
    const auto app = a11y_.application_with_data_home(std::getenv("XDG_DATA_HOME"));
    if (!app) return out;
    for (const auto& w : a11y_.widgets_below(*app)) {
      if (w.role == "button" || w.role == "push button") out.emplace_back(w.name, w.description);
    }
    return out;
  }

  // Waits until the buttons carry `names`; answers what they carry at the end.
  std::vector<std::pair<std::string, std::string>> wait_for_names(const std::vector<std::string>& names) {
    std::vector<std::pair<std::string, std::string>> want;
    for (const auto& n : names) want.emplace_back(n, n);
    std::vector<std::pair<std::string, std::string>> seen;
    for (int i = 0; i < 100; ++i) {
      seen = buttons();
      if (seen == want) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return seen;
  }

  AccessibilityBus a11y_;
};

TEST_F(WindowButtonsLanguage, NamesFollowTheInterfaceLanguage) {
  ASSERT_TRUE(a11y_.ok()) << "no accessibility bus on the session bus";
  wd().execute(kGo, {"/settings"});
  wd().wait_for("return [...document.querySelectorAll('button[aria-haspopup=\"menu\"]')]"
                ".some((b) => b.textContent.includes('English'))",
                30000);
  ASSERT_EQ(wait_for_names(kNames[6].buttons).size(), 3u) << "the window's three buttons are not on the accessibility bus";

  std::string current = "English";
  for (const auto& n : kNames) {
    ASSERT_EQ(wd().execute_async(kPickLanguage, {current, n.language}), "picked") << n.language;
    current = n.language;
    std::vector<std::pair<std::string, std::string>> want;
    for (const auto& b : n.buttons) want.emplace_back(b, b);
    EXPECT_EQ(wait_for_names(n.buttons), want) << n.language << ": {accessible label, tooltip} per button";
  }

  // A page that starts in a language names the buttons in it from the start,
  // whatever they carried before.
  ASSERT_EQ(wd().execute_async(kPickLanguage, {current, "Deutsch"}), "picked");
  ASSERT_EQ(wd().invoke("plugin:event|emit", {{"event", "window-buttons://labels"},
                                              {"payload", {{"close", "x"}, {"minimize", "y"}, {"maximize", "z"}}}})["ok"],
            true);
  ASSERT_EQ(wait_for_names({"x", "y", "z"}).size(), 3u);
  reload_page(wd());
  std::vector<std::pair<std::string, std::string>> want;
  for (const auto& b : kNames[3].buttons) want.emplace_back(b, b);
  EXPECT_EQ(wait_for_names(kNames[3].buttons), want) << "after a reload in German";
}

}  // namespace
}  // namespace velmarind::testing
