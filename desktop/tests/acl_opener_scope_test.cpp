#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "acl/opener_scope.hpp"
#include "config_sample_settings.hpp"

namespace velmarind::acl {
namespace {

struct Case {
  std::string_view address;
  bool allowed;
};

void expect_cases(const OpenerScope& scope, std::span<const Case> cases) {
  for (const auto& c : cases) EXPECT_EQ(scope.allows(c.address), c.allowed) << c.address;
}

TEST(OpenerScope, AllowsTheEightConfiguredAddressesOnly) {
  const OpenerScope scope(velmarind::testing::kSampleSettings);
  const Case cases[] = {
      // Google's account pages, any path.
      {"https://accounts.google.com/o/oauth2/v2/auth?client_id=x&redirect_uri=http%3A%2F%2F127.0.0.1%3A5000", true},
      {"https://accounts.google.com", true},
      {"https://ACCOUNTS.Google.com:443/signin#top", true},
      {"https://accounts.google.com.evil.example/", false},
      {"https://evil.example/accounts.google.com/", false},
      {"http://accounts.google.com/", false},
      {"https://accounts.google.com:8443/", false},
      {"https://accounts.google.com@evil.example/", false},
      {"https://user@accounts.google.com/", false},
      {"https://accounts.google.com\\@evil.example/", false},
      // The model service's key page, that page only.
      {"https://openrouter.ai/settings/keys", true},
      {"https://openrouter.ai/settings/keys?from=velmarind", true},
      {"https://openrouter.ai/settings/keysX", false},
      {"https://openrouter.ai/settings/keys/../../chat", false},
      {"https://openrouter.ai/", false},
      // Website pages.
      {"https://velmarind.example/privacy", true},
      {"https://velmarind.example/terms", true},
      {"https://velmarind.example/refund", true},
      {"https://velmarind.example/blog", false},
      {"https://velmarind.example/privacy@evil.example", false},
      {"https://velmarind.example/privacy/../admin", false},
      {"https://velmarind.example/priv%61cy", false},
      {"https://velmarind.example/privacy evil", false},
      {"https://velmarind.example/privacy\n", false},
      {"https://velmarind.example/priv\xc3\xa4" "cy", false},
      // Profile pages.
      {"https://github.com/velmarind-author", true},
      {"https://studio.example/team", true},
      {"https://github.com/someone-else", false},
      // Mail to the support address, with a subject and body at most.
      {"mailto:support@velmarind.example", true},
      {"mailto:support@velmarind.example?subject=Agent%20answer%20report&body=Please%20describe", true},
      {"MAILTO:Support@Velmarind.Example", true},
      {"mailto:attacker@evil.example", false},
      {"mailto:support@velmarind.example,attacker@evil.example", false},
      {"mailto:support@velmarind.example.evil.example", false},
      {"mailto:support@velmarind.example?cc=attacker@evil.example", false},
      {"mailto:support@velmarind.example?subject=x&bcc=attacker@evil.example", false},
      {"mailto:attacker@evil.example?to=support@velmarind.example", false},
      // Only URL characters in the query: raw line breaks could add headers.
      {"mailto:support@velmarind.example?subject=Hello%0Aworld", true},
      {"mailto:support@velmarind.example?subject=Hello world", false},
      {"mailto:support@velmarind.example?subject=x\r\nBcc: attacker@evil.example", false},
      {"mailto:support@velmarind.example?body=line\nbcc=attacker@evil.example", false},
      {"mailto:support@velmarind.example?subject=caf\xc3\xa9", false},
      {"mailto:support@velmarind.example?subject=<b>", false},
      // Other schemes and broken addresses.
      {"javascript:alert(1)", false},
      {"file:///etc/passwd", false},
      {"//velmarind.example/privacy", false},
      {"https:///privacy", false},
      {"", false},
  };
  expect_cases(scope, cases);
}

TEST(OpenerScope, LoopbackSettingsCompareHostPortAndPath) {
  config::BuildSettings s = velmarind::testing::kSampleSettings;
  s.website_origin = "http://127.0.0.1:54322";
  s.privacy_url = "http://127.0.0.1:54322/privacy";
  const OpenerScope scope(s);
  const Case cases[] = {
      {"http://127.0.0.1:54322/privacy", true},
      {"http://127.0.0.1:54322/privacy@evil", false},
      {"http://127.0.0.1:54322@evil.example/privacy", false},
      {"http://127.0.0.1:54323/privacy", false},
      {"https://127.0.0.1:54322/privacy", false},
      {"http://127.0.0.1/privacy", false},
  };
  expect_cases(scope, cases);
}

TEST(OpenerScope, RefusalNamesTheAddress) {
  const OpenerScope scope(velmarind::testing::kSampleSettings);
  EXPECT_TRUE(scope.check("https://velmarind.example/terms").ok());
  auto refused = scope.check("https://evil.example/");
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error(), "not allowed to open \"https://evil.example/\"");
}

// The compiled-in scope against the settings file the build was made from:
// every address the interface opens from it, and nothing around them.
TEST(OpenerScope, ThisBuildOpensTheAddressesOfItsSettingsFile) {
  std::ifstream in(VELMARIND_BUILD_SETTINGS_FILE);
  const auto file = nlohmann::json::parse(in);
  const auto text = [&](const char* key) { return file.at(key).get<std::string>(); };
  const OpenerScope scope;

  std::vector<std::string> allowed = {text("privacyUrl"), text("termsUrl"), text("refundUrl"), text("modelKeyPage"),
                                      "mailto:" + text("supportEmail"),
                                      "mailto:" + text("supportEmail") + "?subject=Report&body=Text",
                                      text("googleAccountsOrigin") + "/o/oauth2/v2/auth?client_id=x"};
  for (const auto& maker : file.at("makers")) allowed.push_back(maker.at("profilePage").get<std::string>());
  for (const auto& address : allowed) EXPECT_TRUE(scope.allows(address)) << address;

  const std::string refused[] = {text("websiteOrigin") + "/", text("websiteOrigin") + "/account",
                                 text("privacyUrl") + "x",   text("modelKeyPage") + "/../chat",
                                 "mailto:someone@else.example", "https://example.org/"};
  for (const auto& address : refused) EXPECT_FALSE(scope.allows(address)) << address;
}

}  // namespace
}  // namespace velmarind::acl
