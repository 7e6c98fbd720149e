// The language flags in the real window on a desktop without a colour emoji
// font: the welcome wizard's language page and the settings screen's language
// menu draw each flag in colour, not as empty boxes.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "support/app_session.hpp"
#include "support/page_scripts.hpp"
#include "support/scratch_dir.hpp"
#include "support/window_manager.hpp"

namespace velmarind::testing {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// The user's font settings hide every colour font: what a desktop without an emoji font offers the app.
constexpr const char* kNoColourFonts = R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <selectfont><rejectfont><pattern><patelt name="color"><bool>true</bool></patelt></pattern></rejectfont></selectfont>
</fontconfig>
)";

// The boxes of the flags shown under `selector`, in CSS pixels of the window (scale 1).
constexpr const char* kFlagBoxes = R"(
  return [...document.querySelectorAll(arguments[0])].map((el) => {
    const r = el.getBoundingClientRect();
    return [Math.round(r.left), Math.round(r.top), Math.round(r.width), Math.round(r.height)];
  });
)";

class FlagsWindow : public AppSession {
 protected:
  void SetUp() override {
    if (output_of("command -v convert import identify xdotool").empty()) GTEST_SKIP() << "imagemagick or xdotool missing";
    write_file(dir_ / "fontconfig" / "fonts.conf", kNoColourFonts);
    // The app inherits this from the driver started for the session; the web process's
    // sandbox lets the user's font settings in, where another settings file would not be seen.
    setenv("XDG_CONFIG_HOME", dir_.path().c_str(), 1);
    AppSession::SetUp();
  }
  void TearDown() override {
    AppSession::TearDown();
    unsetenv("XDG_CONFIG_HOME");
  }

  // For each flag under `selector`, the share of its box drawn in a strong colour
  // (channels more than 30 % apart): none for an empty box, a grey glyph or text.
  // Read off the screen: the web view's own snapshot never answers on some screens.
  std::vector<double> colour_shares(const std::string& selector) {
    // Let the menu's opening animation and the font settle.
    wd().execute_async("const done = arguments[0]; document.fonts.ready.then(() => setTimeout(done, 400));");
    const json page = wd().execute("return [innerWidth, innerHeight]");
    const json boxes = wd().execute(kFlagBoxes, {selector});
    const std::string window = app_window_id();
    if (window.empty()) throw std::runtime_error("no app window on the screen");
    const fs::path shot = dir_ / "shot.png";
    output_of("import -window " + window + " '" + shot.string() + "'");
    // The page sits in the middle of the window, inside the window's own margin.
    const auto size = output_of("identify -format '%w %h' '" + shot.string() + "'");
    const int width = std::stoi(size), height = std::stoi(size.substr(size.find(' ') + 1));
    const int left = (width - page[0].get<int>()) / 2, top = (height - page[1].get<int>()) / 2;
    std::vector<double> shares;
    for (const auto& b : boxes) {
      const std::string crop = std::to_string(b[2].get<int>()) + "x" + std::to_string(b[3].get<int>()) + "+" +
                               std::to_string(left + b[0].get<int>()) + "+" + std::to_string(top + b[1].get<int>());
      const std::string share = output_of("convert '" + shot.string() + "' -crop " + crop +
                                          " +repage -fx 'max(max(r,g),b)-min(min(r,g),b)>0.3' -format '%[fx:mean]' info:");
      shares.push_back(share.empty() ? -1 : std::stod(share));
    }
    return shares;
  }

  void open_settings() {
    wd().wait_for("return !!document.querySelector('[data-testid=\"frame\"]')", 30000);
    ASSERT_EQ(wd().execute(kGo, {"/settings"}), true);
    wd().wait_for("return !!document.querySelector('button[aria-label=\"Language\"]')", 20000);
  }
  // Presses the button whose text is `label`.
  void press(const std::string& label) {
    ASSERT_EQ(wd().execute("const b = [...document.querySelectorAll('button')].find((x) => x.textContent.includes(arguments[0]));"
                           "if (!b) return false; b.click(); return true;",
                           {label}),
              true)
        << label;
  }

  void expect_coloured(const std::vector<double>& shares, std::size_t count) {
    ASSERT_EQ(shares.size(), count);
    for (std::size_t i = 0; i < shares.size(); ++i) EXPECT_GT(shares[i], 0.2) << "flag " << i;
  }

  ScratchDir dir_;
};

TEST_F(FlagsWindow, TheWelcomeLanguagePageDrawsEveryFlagInColour) {
  open_settings();
  // The welcome wizard, taken again from the settings screen, starts on its language page.
  press("Take the intro again");
  wd().wait_for("return !!document.querySelector('[data-testid=\"welcome-language\"]')", 20000);
  // The choices rise into place within about a second of the page.
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  expect_coloured(colour_shares("[data-testid^=\"welcome-locale-\"] [aria-hidden]"), 7);
  // The same flag in the desktop's own fonts stays without colour: the colour above is the app's font.
  wd().execute("const s = document.createElement('span'); s.id = 'flag-control'; s.textContent = '\\u{1F1E9}\\u{1F1EA}';"
               "s.style.cssText = 'position: fixed; right: 24px; bottom: 24px; font: 32px sans-serif; color: #000; background: #fff; z-index: 2147483647';"
               "document.body.append(s);");
  const auto control = colour_shares("#flag-control");
  ASSERT_EQ(control.size(), 1u);
  EXPECT_LT(control[0], 0.05);
}

TEST_F(FlagsWindow, TheSettingsLanguageMenuDrawsEveryFlagInColour) {
  open_settings();
  wd().execute("const b = document.querySelector('button[aria-label=\"Language\"]'); b.scrollIntoView({ block: 'center' }); b.click();");
  wd().wait_for("return document.querySelectorAll('[role=\"menuitemradio\"]').length === 7", 10000);
  expect_coloured(colour_shares("[role=\"menuitemradio\"] > span:first-child"), 7);
}

}  // namespace
}  // namespace velmarind::testing
