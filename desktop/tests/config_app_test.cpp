/*
 * Pins the configuration compiled into the program: its identity, its main window and its updater.
 * Identity and window are compared with values written out here, so a deliberate change to them
 * has to be made in both places. The updater's values are compared with the build settings
 * instead, and its key is also decoded to check the form of the file inside.
 */
#include <gtest/gtest.h>
#include <sodium.h>

#include <string>
#include <vector>

#include "config/app_config.hpp"
#include "config/build_settings.hpp"

namespace velmarind::config {
namespace {

TEST(AppConfig, Identity) {
  const AppConfig& c = app_config();
  EXPECT_EQ(c.product_name, "velmarind");
  EXPECT_EQ(c.version, "0.1.6");
  EXPECT_EQ(c.identifier, "com.quorvane.velmarind");
}

TEST(AppConfig, MainWindow) {
  const WindowConfig& w = app_config().window;
  EXPECT_EQ(w.label, "main");
  EXPECT_EQ(w.title, "velmarind");
  EXPECT_EQ(w.url, "index.html");
  EXPECT_EQ(w.width, 1440);
  EXPECT_EQ(w.height, 900);
  EXPECT_EQ(w.min_width, 1100);
  EXPECT_EQ(w.min_height, 720);
  EXPECT_EQ(w.title_bar_style, TitleBarStyle::overlay);
  EXPECT_TRUE(w.hidden_title);
  EXPECT_EQ(w.background, (Rgba{0x07, 0x0A, 0x12, 0xFF}));
  EXPECT_FALSE(w.background_throttling);
  // The flags go through a table so that a failure can print the flag's name; the bare values
  // would read only as true or false.
  struct Flag {
    const char* name;
    bool value;
    bool expected;
  };
  const Flag flags[] = {
      {"resizable", w.resizable, true},       {"maximizable", w.maximizable, true},
      {"minimizable", w.minimizable, true},   {"closable", w.closable, true},
      {"decorations", w.decorations, true},   {"focused", w.focused, true},
      {"visible", w.visible, true},           {"transparent", w.transparent, false},
      {"fullscreen", w.fullscreen, false},    {"maximized", w.maximized, false},
      {"centered", w.centered, false},        {"always_on_top", w.always_on_top, false},
      {"zoom_hotkeys", w.zoom_hotkeys, false},
  };
  for (const auto& f : flags) EXPECT_EQ(f.value, f.expected) << f.name;
}

TEST(AppConfig, UpdaterUsesTheBuildsUpdateHostAndKey) {
  const UpdaterConfig& u = app_config().updater;
  EXPECT_EQ(u.endpoint, std::string(build_settings().update_host) + "/desktop/latest.json");
  EXPECT_EQ(u.public_key, build_settings().update_public_key);
}

TEST(AppConfig, UpdaterKeyIsAMinisignPublicKeyFile) {
  const std::string& key = app_config().updater.public_key;
  if (key.empty()) GTEST_SKIP() << "this build carries no update key";
  ASSERT_EQ(key.size(), 152u);
  // Base64 turns 4 characters into at most 3 bytes, so 152 characters give at most 114 and a
  // buffer of the encoded size is large enough.
  std::vector<unsigned char> file(key.size());
  std::size_t len = 0;
  // With no characters to ignore and no end pointer, the call fails on a line break or on anything
  // left over after the Base64, so the whole key must decode.
  ASSERT_EQ(sodium_base642bin(file.data(), file.size(), key.data(), key.size(), nullptr, &len,
                              nullptr, sodium_base64_VARIANT_ORIGINAL),
            0);
  // Only the first `len` bytes were decoded; the rest of the buffer is still zeros and must stay
  // out of the text.
  const std::string text(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(len));
  EXPECT_TRUE(text.starts_with("untrusted comment: ")) << text;
  const auto first_break = text.find('\n');
  ASSERT_NE(first_break, std::string::npos);
  EXPECT_EQ(text.size() - first_break - 1, 57u) << "a 56-character key line and its line break";
  EXPECT_EQ(text.back(), '\n');
  // The bits of "Ed", 01000101 01100100, start with the groups 010001 and 010110, which are 17 and
  // 22, or "R" and "W". Both groups lie within the two bytes, so the key that follows cannot
  // change them.
  EXPECT_TRUE(text.compare(first_break + 1, 2, "RW") == 0) << "Base64 of the \"Ed\" algorithm tag";
}

}  // namespace
}  // namespace velmarind::config
