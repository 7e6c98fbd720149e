#include <gtest/gtest.h>
#include <pthread.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>

#include "app/context_thread.hpp"
#include "app/page_server.hpp"

namespace velmarind::app {
namespace {

TEST(ContextThread, RunsTheJobOnANamedThreadWithTheRequestedStack) {
  std::string seen_name;
  std::size_t seen_stack = 0;
  auto thread = spawn_context_thread(kContextThreadName, kContextThreadStack, [&] {
    char name[32] = {};
    pthread_getname_np(pthread_self(), name, sizeof name);
    seen_name = name;
    pthread_attr_t attr;
    pthread_getattr_np(pthread_self(), &attr);
    pthread_attr_getstacksize(&attr, &seen_stack);
    pthread_attr_destroy(&attr);
    return build_context(built_in_tables());
  });
  ASSERT_TRUE(thread.ok()) << thread.error();
  auto context = thread.value().join();
  ASSERT_TRUE(context.has_value());
  // Linux keeps the first 15 bytes of a thread's name.
  EXPECT_EQ(seen_name, "generated kestr");
  EXPECT_GE(seen_stack, 8u * 1024u * 1024u);
  EXPECT_EQ(context->config.window.label, "main");
  EXPECT_FALSE(context->files.empty());
  EXPECT_EQ(thread.value().join(), std::nullopt);  // only one caller takes the outcome
}

TEST(ContextThread, AFailingJobIsReportedAsNoContext) {
  auto thread = spawn_context_thread(kContextThreadName, kContextThreadStack, []() -> Context {
    return build_context(ContextTables{{}, nullptr, nullptr});  // no embedded files
  });
  ASSERT_TRUE(thread.ok());
  EXPECT_FALSE(thread.value().join().has_value());
}

TEST(ContextThread, WithoutAThreadTheJobIsDroppedUnrunAndTheSystemErrorReported) {
  auto captured = std::make_shared<int>(0);
  bool ran = false;
  // No system can give a thread a stack this large.
  auto thread = spawn_context_thread(kContextThreadName, std::size_t{1} << 62, [captured, &ran]() -> Context {
    ran = true;
    throw std::runtime_error("unreachable");
  });
  ASSERT_FALSE(thread.ok());
  EXPECT_NE(thread.error().find("(os error "), std::string::npos) << thread.error();
  EXPECT_FALSE(ran);
  EXPECT_EQ(captured.use_count(), 1);  // the job and what it held are gone
}

TEST(PageServer, HtmlPagesGetAPolicyWithTheShippedHashesAndAFreshNonce) {
  const Context ctx = build_context(built_in_tables());
  const std::string nonce = make_nonce();
  for (const char* path : {"/", "/index.html", "/tasks/42?tab=x"}) {
    auto page = serve_page(ctx, path, nonce);
    ASSERT_TRUE(page.ok()) << page.error();
    ASSERT_TRUE(page.value().content_security_policy.has_value()) << path;
    const std::string& policy = *page.value().content_security_policy;
    std::vector<std::string> hashes = ctx.global_hashes;
    if (auto it = ctx.page_hashes.find("/index.html"); it != ctx.page_hashes.end()) {
      hashes.insert(hashes.end(), it->second.begin(), it->second.end());
    }
    ASSERT_FALSE(hashes.empty());
    for (const auto& h : hashes) EXPECT_NE(policy.find("'" + h + "'"), std::string::npos) << h;
    EXPECT_NE(policy.find("'nonce-" + nonce + "'"), std::string::npos);
    EXPECT_EQ(page.value().body.find(kNoncePlaceholder), std::string::npos);
    EXPECT_NE(page.value().body.find("nonce=\"" + nonce + "\""), std::string::npos);
  }
}

TEST(PageServer, TheCaptchaPageGetsNoNonce) {
  const Context ctx = build_context(built_in_tables());
  const std::string nonce = make_nonce();
  for (const char* path : {"/captcha.html", "/captcha.html?sitekey=k&theme=dark"}) {
    auto page = serve_page(ctx, path, nonce);
    ASSERT_TRUE(page.ok()) << page.error();
    ASSERT_TRUE(page.value().content_security_policy.has_value()) << path;
    const std::string& policy = *page.value().content_security_policy;
    EXPECT_EQ(policy.find("'nonce-"), std::string::npos) << policy;
    for (const auto& h : ctx.page_hashes.at("/captcha.html")) EXPECT_NE(policy.find("'" + h + "'"), std::string::npos) << h;
    EXPECT_EQ(page.value().body.find(kNoncePlaceholder), std::string::npos);
    EXPECT_EQ(page.value().body.find(nonce), std::string::npos);
  }
}

TEST(PageServer, OnlyTheEntryPageIsTheInterface) {
  struct Case {
    std::string_view url;
    bool interface_page;
  };
  const Case cases[] = {
      {"kestrin://localhost", true},
      {"kestrin://localhost/", true},
      {"kestrin://localhost/index.html", true},
      {"kestrin://localhost/today?x=1#y", true},
      {"kestrin://localhost?x=1", true},
      {"kestrin://localhost/captcha.html%3F", true},  // no such file: the entry page answers it
      {"kestrin://localhost/captcha.html", false},
      {"kestrin://localhost/captcha.html?sitekey=k", false},
      {"kestrin://localhost/captcha.html#top", false},
      {"kestrin://localhost/favicon.svg", false},
      {"kestrin://localhost.example/index.html", false},
      {"http://127.0.0.1:54322/index.html", false},
      {"about:blank", false},
  };
  for (const auto& c : cases) EXPECT_EQ(is_interface_page(c.url), c.interface_page) << c.url;
  const auto others = other_file_paths();
  EXPECT_NE(std::find(others.begin(), others.end(), "/captcha.html"), others.end());
  EXPECT_EQ(std::find(others.begin(), others.end(), "/index.html"), others.end());
}

TEST(PageServer, OtherFilesAreServedAsTheyAre) {
  const Context ctx = build_context(built_in_tables());
  for (const auto& f : ctx.files) {
    if (std::string_view(f.mime) == "text/html") continue;
    auto page = serve_page(ctx, f.path, "n");
    ASSERT_TRUE(page.ok()) << f.path;
    EXPECT_FALSE(page.value().content_security_policy.has_value()) << f.path;
    EXPECT_EQ(page.value().mime, f.mime);
    EXPECT_EQ(page.value().body.size(), f.size);
  }
}

TEST(PageServer, NoncesAreRandomBase64OfSixteenBytes) {
  const std::string a = make_nonce(), b = make_nonce();
  EXPECT_NE(a, b);
  EXPECT_EQ(a.size(), 24u);
  EXPECT_EQ(a.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
            std::string::npos);
}

TEST(PageServer, EveryPlaceholderIsReplaced) {
  const std::pair<const char*, const char*> cases[] = {
      {"", ""},
      {"<script nonce=\"__KESTRIN_SCRIPT_NONCE__\">", "<script nonce=\"N0\">"},
      {"__KESTRIN_SCRIPT_NONCE____KESTRIN_SCRIPT_NONCE__", "N0N0"},
      {"a __KESTRIN_SCRIPT_NONCE_ b", "a __KESTRIN_SCRIPT_NONCE_ b"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(insert_nonce(in, "N0"), out) << in;
}

}  // namespace
}  // namespace velmarind::app
