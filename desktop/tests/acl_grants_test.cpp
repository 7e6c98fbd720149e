#include <gtest/gtest.h>

#include <map>
#include <string>

#include "acl/grants.hpp"

namespace velmarind::acl {
namespace {

constexpr std::string_view kPage = "kestrin://localhost/index.html";

TEST(Grants, OneHundredTwentyFiveCommandsSpreadOverTheServices) {
  EXPECT_EQ(granted_commands().size(), 125u);
  std::map<std::string, int> per_service;
  for (std::string_view name : granted_commands()) {
    ASSERT_TRUE(name.starts_with("plugin:")) << name;
    const auto bar = name.find('|');
    ASSERT_NE(bar, std::string_view::npos) << name;
    ++per_service[std::string(name.substr(7, bar - 7))];
  }
  const std::map<std::string, int> expected = {
      {"app", 8},     {"dialog", 2},   {"event", 4},      {"fs", 4},        {"image", 5},
      {"menu", 22},   {"notification", 17}, {"oauth", 2}, {"opener", 1},    {"path", 8},
      {"process", 1}, {"resources", 1}, {"tray", 12},     {"updater", 4},   {"webview", 4},
      {"window", 30},
  };
  EXPECT_EQ(per_service, expected);
}

TEST(Grants, MainWindowMayCallGrantedCommands) {
  for (const char* name : {"plugin:app|version", "plugin:app|kestrin_version", "plugin:dialog|open",
                           "plugin:dialog|save", "plugin:event|emit_to", "plugin:fs|read_file",
                           "plugin:fs|write_file", "plugin:fs|open", "plugin:fs|write",
                           "plugin:menu|set_as_help_menu_for_nsapp", "plugin:notification|notify",
                           "plugin:oauth|start", "plugin:oauth|cancel", "plugin:opener|open_url",
                           "plugin:path|resolve_directory", "plugin:process|restart",
                           "plugin:resources|close", "plugin:tray|set_temp_dir_path",
                           "plugin:updater|download_and_install", "plugin:webview|webview_size",
                           "plugin:window|start_dragging", "plugin:window|scene_identifier"}) {
    EXPECT_TRUE(is_granted("main", name)) << name;
  }
}

TEST(Grants, RefusesWhatIsNotGranted) {
  struct Case {
    std::string_view window;
    std::string_view command;
  };
  const Case cases[] = {
      {"main", "plugin:dialog|message"},
      {"main", "plugin:dialog|ask"},
      {"main", "plugin:dialog|confirm"},
      {"main", "plugin:fs|remove"},
      {"main", "plugin:fs|rename"},
      {"main", "plugin:fs|read_dir"},
      {"main", "plugin:process|exit"},
      {"main", "plugin:opener|open_path"},
      {"main", "plugin:opener|reveal_item_in_dir"},
      {"main", "plugin:shell|execute"},
      // Names are matched whole and exactly.
      {"main", "plugin:FS|read_file"},
      {"main", "plugin:fs|read_file "},
      {"main", "plugin:fs|read_file2"},
      {"main", "plugin:fs|read"},
      {"main", "fs|read_file"},
      {"main", "plugin:fs"},
      {"main", ""},
      // The program's own commands are not plugin commands and hold no grant.
      {"main", "db_query"},
      // Only the window "main" holds grants.
      {"other", "plugin:app|version"},
      {"", "plugin:app|version"},
      {"Main", "plugin:app|version"},
  };
  for (const auto& c : cases) EXPECT_FALSE(is_granted(c.window, c.command)) << c.window << " " << c.command;
}

TEST(Grants, RefusalText) {
  EXPECT_EQ(not_allowed_text("plugin:dialog|message"), "Command plugin:dialog|message not allowed by ACL");
}

TEST(Grants, OnlyTheProgramsOwnPagesHoldGrants) {
  struct Case {
    std::string_view page;
    bool local;
  };
  const Case cases[] = {
      {"kestrin://localhost/index.html", true},
      {"kestrin://localhost/", true},
      {"kestrin://localhost", true},
      {"KESTRIN://LOCALHOST/tasks?x=1#y", true},
      {"kestrin://localhost/tasks#x|y", true},
      {"kestrin://localhost/x\\y?a={b}", true},
      {"kestrin://localhost?x", true},
      {"kestrin://localhost@evil.example/", false},
      {"kestrin://localhos", false},
      {"kestrin:/localhost/", false},
      {"kestrin://localhost:8080/", false},
      {"kestrin://localhost.evil.example/", false},
      {"kestrin://evil@localhost/", false},
      {"http://localhost/", false},
      {"https://app.velmarind.example/captcha.html", false},
      {"about:blank", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(is_local_content(c.page), c.local) << c.page;
}

TEST(Grants, AuthorizeCombinesWindowPageAndCommand) {
  struct Case {
    std::string_view window;
    std::string_view page;
    std::string_view command;
    bool ok;
  };
  const Case cases[] = {
      {"main", kPage, "plugin:opener|open_url", true},
      {"main", "https://app.velmarind.example/captcha.html", "plugin:opener|open_url", false},
      {"other", kPage, "plugin:opener|open_url", false},
      {"main", kPage, "plugin:process|exit", false},
  };
  for (const auto& c : cases) {
    auto r = authorize(c.window, c.page, c.command);
    EXPECT_EQ(r.ok(), c.ok) << c.window << " " << c.page << " " << c.command;
    if (!r.ok()) {
      EXPECT_EQ(r.error(), "Command " + std::string(c.command) + " not allowed by ACL");
    }
  }
}

TEST(Grants, ScopedCommands) {
  struct Case {
    std::string_view command;
    Scope scope;
  };
  const Case cases[] = {
      {"plugin:fs|read_file", Scope::files},     {"plugin:fs|write_file", Scope::files},
      {"plugin:fs|open", Scope::files},          {"plugin:fs|write", Scope::files},
      {"plugin:opener|open_url", Scope::addresses}, {"plugin:dialog|open", Scope::none},
      {"plugin:path|join", Scope::none},
  };
  for (const auto& c : cases) EXPECT_EQ(scope_of(c.command), c.scope) << c.command;
}

}  // namespace
}  // namespace velmarind::acl
