/*
 * Checks the text of the content security policy, first the one built from the settings alone and
 * then the one for a single page, which adds script hashes and a nonce. Fixed sample settings make
 * it possible to compare whole policies, while one test uses this build's own settings and looks
 * only for its hosts. The last test makes sure that a hash or nonce of the wrong form is refused
 * with an error and does not end up in the policy.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/build_settings.hpp"
#include "config/csp.hpp"
#include "config_sample_settings.hpp"

namespace velmarind::config {
namespace {

using velmarind::testing::kSampleSettings;

// The whole policy for the sample settings, compared character by character, so the order of
// directives and hosts and the spacing count. The https backend appears a second time as wss, for
// web sockets.
constexpr std::string_view kReleasePolicy =
    "default-src 'self'; "
    "script-src 'self' 'wasm-unsafe-eval'; "
    "frame-src https://app.velmarind.example; "
    "style-src 'self' 'unsafe-inline'; "
    "font-src 'self' data:; "
    "img-src 'self' data: blob:; "
    "worker-src 'self' blob:; "
    "connect-src 'self' ipc: http://ipc.localhost https://abcdefgh.supabase.co "
    "wss://abcdefgh.supabase.co https://openrouter.ai https://cloudflare-dns.com "
    "https://oauth2.googleapis.com https://www.googleapis.com https://*.ingest.sentry.io "
    "https://*.ingest.us.sentry.io https://*.ingest.de.sentry.io; "
    "object-src 'none'; base-uri 'self'; frame-ancestors 'none'";

TEST(ContentSecurityPolicy, ReleasePolicyNamesEachConfiguredHostInOrder) {
  EXPECT_EQ(content_security_policy(kSampleSettings), kReleasePolicy);
}

TEST(ContentSecurityPolicy, HostsSharedBySeveralRolesAreListedOnce) {
  // The loopback stand-ins put the backend, the resolver and all Google roles on few hosts.
  BuildSettings s = kSampleSettings;
  s.backend_origin = "http://127.0.0.1:54321";
  // Only the origin of this address goes into the policy. Without "/dns-query" it equals the
  // backend's origin, so the two must share one entry.
  s.doh_resolver = "http://127.0.0.1:54321/dns-query";
  s.google_api_origin = "http://127.0.0.1:54324";
  s.google_oauth_token_origin = "http://127.0.0.1:54324";
  // With no crash-report hosts, the directive must end right after the Google entry.
  s.crash_report_hosts = {};
  const std::string policy = content_security_policy(s);
  // The search runs from the start of connect-src to the next directive, so an extra or repeated
  // host anywhere in between would fail. The http backend brings a ws entry, as https brings wss.
  EXPECT_NE(policy.find("; connect-src 'self' ipc: http://ipc.localhost http://127.0.0.1:54321 "
                        "ws://127.0.0.1:54321 https://openrouter.ai http://127.0.0.1:54324; "
                        "object-src"),
            std::string::npos)
      << policy;
}

TEST(ContentSecurityPolicy, ThisBuildFramesAndConnectsToItsOwnSettings) {
  const BuildSettings& s = build_settings();
  const std::string& policy = content_security_policy();
  EXPECT_NE(policy.find("; frame-src " + std::string(s.web_app_origin) + ";"), std::string::npos);
  // The spaces on both sides make the host match as a whole entry and not as the start of a longer
  // one.
  EXPECT_NE(policy.find(" " + std::string(s.backend_origin) + " "), std::string::npos);
  EXPECT_NE(policy.find(" " + std::string(s.model_api_origin) + " "), std::string::npos);
}

TEST(PagePolicy, AddsHashesAndNonceToScriptsOnly) {
  // The third hash repeats the first, so three go in and two come out, in the order of first
  // appearance. The nonce follows the hashes.
  const std::vector<std::string> hashes = {
      "sha256-47DEQpj8HBSa+/TImW+5JCeuQeRkm5NMpJWZG3hSuFU=",
      "sha256-RFWPLDbv2BY+rCkDzsE+0fr8ylGr2R2faWMhq4lfEQc=",
      "sha256-47DEQpj8HBSa+/TImW+5JCeuQeRkm5NMpJWZG3hSuFU=",  // global and page lists may overlap
  };
  auto policy = policy_for_page(kSampleSettings, hashes, "q1w2e3R4t5y6/+==");
  ASSERT_TRUE(policy.ok()) << policy.error();
  std::string expected(kReleasePolicy);
  const std::string script = "script-src 'self' 'wasm-unsafe-eval'";
  // Only the script-src part of the release policy is replaced, so the comparison also proves that
  // the other directives stay as they were.
  expected.replace(expected.find(script), script.size(),
                   script +
                       " 'sha256-47DEQpj8HBSa+/TImW+5JCeuQeRkm5NMpJWZG3hSuFU='"
                       " 'sha256-RFWPLDbv2BY+rCkDzsE+0fr8ylGr2R2faWMhq4lfEQc=' 'nonce-q1w2e3R4t5y6/+=='");
  EXPECT_EQ(policy.value(), expected);
}

// This nonce uses "-" and "_", the one above "+", "/" and "=": both Base64 alphabets are accepted.
TEST(PagePolicy, NonceWithoutHashes) {
  auto policy = policy_for_page(kSampleSettings, {}, "abc_DEF-123");
  ASSERT_TRUE(policy.ok()) << policy.error();
  EXPECT_NE(policy.value().find("script-src 'self' 'wasm-unsafe-eval' 'nonce-abc_DEF-123'; frame-src"),
            std::string::npos);
  // A nonce in style-src would make browsers ignore 'unsafe-inline' there, so this directive must
  // stay without one.
  EXPECT_NE(policy.value().find("style-src 'self' 'unsafe-inline'; font-src"), std::string::npos);
}

// A semicolon would start a new directive and a quote would end the source expression, so both are
// refused. So are an empty nonce, one with three "=" signs, a hash with another algorithm or no
// digest, and "_" in a hash, although a nonce may contain it. The hash cases carry a good nonce,
// so the hash alone can be the cause.
TEST(PagePolicy, RefusesValuesThatCouldRewriteThePolicy) {
  struct Case {
    std::vector<std::string> hashes;
    std::string nonce;
    std::string error;
  };
  const Case cases[] = {
      {{}, "", "invalid script nonce \"\""},
      {{}, "abc; script-src *", "invalid script nonce \"abc; script-src *\""},
      {{}, "abc' 'unsafe-inline", "invalid script nonce \"abc' 'unsafe-inline\""},
      {{}, "abc===", "invalid script nonce \"abc===\""},
      {{"sha1-abcd"}, "n0nce", "invalid script hash \"sha1-abcd\""},
      {{"sha256-"}, "n0nce", "invalid script hash \"sha256-\""},
      {{"'sha256-abcd'"}, "n0nce", "invalid script hash \"'sha256-abcd'\""},
      {{"sha256-ab'; object-src *"}, "n0nce", "invalid script hash \"sha256-ab'; object-src *\""},
      {{"sha256-ab_cd"}, "n0nce", "invalid script hash \"sha256-ab_cd\""},
  };
  for (const auto& c : cases) {
    auto policy = policy_for_page(kSampleSettings, c.hashes, c.nonce);
    ASSERT_FALSE(policy.ok()) << c.nonce;
    EXPECT_EQ(policy.error(), c.error);
  }
}

}  // namespace
}  // namespace velmarind::config
