#include <gtest/gtest.h>

#include "app/navigation_policy.hpp"

namespace velmarind::app {
namespace {

TEST(NavigationPolicy, LocalPagesOnlyByTheShellOrTheInterfaceItself) {
  using enum NavigationKind;
  struct Case {
    const char* why;
    std::string_view url;
    NavigationKind kind;
    bool by_host;
    bool allowed;
  };
  const Case cases[] = {
      {"the shell's own load", "kestrin://localhost/index.html", other, true, true},
      {"the interface reloading itself", "kestrin://localhost/today", reload, false, true},
      {"the interface moving through its history", "kestrin://localhost/tasks/1?tab=x", back_forward, false, true},
      {"scheme and host in capitals", "KESTRIN://LOCALHOST/today", reload, false, true},
      {"top.location from a frame", "kestrin://localhost/index.html", other, false, false},
      {"a frame's link aimed at the top, with a query", "kestrin://localhost/today?marker=1", link, false, false},
      {"a frame's form aimed at the top", "kestrin://localhost/index.html", form, false, false},
      {"a form sent again", "kestrin://localhost/index.html", form_resubmit, false, false},
      {"the captcha page, even by the shell", "kestrin://localhost/captcha.html", other, true, false},
      {"the captcha page on a reload", "kestrin://localhost/captcha.html?sitekey=k", reload, false, false},
      {"the captcha page from history", "kestrin://localhost/captcha.html#x", back_forward, false, false},
      {"another embedded file as a page", "kestrin://localhost/favicon.svg", reload, false, false},
      {"another host of the local scheme", "kestrin://localhost.example/index.html", reload, false, false},
      {"the hosted captcha page in its frame", "http://127.0.0.1:54322/captcha.html?sitekey=k", other, false, true},
      {"a frame the vendor's page makes", "https://challenges.example/frame", other, false, true},
      {"an empty frame", "about:blank", other, false, true},
  };
  for (const auto& c : cases) EXPECT_EQ(may_navigate({c.url, c.kind, c.by_host}), c.allowed) << c.why;
}

}  // namespace
}  // namespace velmarind::app
