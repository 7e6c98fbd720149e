/*
 * Drives fetch against two local stub servers, one plain and one with a test certificate, and
 * checks which redirects it follows. Each table row gives a starting URL and the body expected at
 * the end of the chain, or nullptr where the fetch must be refused. Both stubs have to stay up
 * through the loop, since the redirects point from one to the other.
 */
#include <gtest/gtest.h>

#include "support/http_stub.hpp"
#include "updater/http_fetch.hpp"

namespace velmarind::updater {
namespace {

using velmarind::testing::HttpStub;
using velmarind::testing::ScratchDir;

// Whoever can answer plain http on the way (a network on the path) could
// otherwise serve the manifest or the package once https redirected there.
TEST(Fetch, RedirectsNeverStepDownFromHttpsToHttp) {
  ScratchDir dir;
  HttpStub secure(dir);
  ASSERT_TRUE(secure.ok()) << "the test certificate could not be made";
  HttpStub plain;
  plain.serve("/latest.json", {200, "plain body", true, ""});
  plain.serve("/to-secure", {302, "", true, secure.url("/latest.json")});
  plain.serve("/to-plain", {302, "", true, plain.url("/latest.json")});
  secure.serve("/latest.json", {200, "secure body", true, ""});
  secure.serve("/to-secure", {302, "", true, secure.url("/latest.json")});
  secure.serve("/to-plain", {301, "", true, plain.url("/latest.json")});
  // Two hops: the first stays on https, the second leaves it, so a check of the first redirect
  // alone would miss this chain.
  secure.serve("/via-secure-to-plain", {302, "", true, secure.url("/to-plain")});

  struct Case {
    const char* name;
    std::string url;
    const char* body;  // nullptr: refused
  };
  const Case cases[] = {
      {"https to https", secure.url("/to-secure"), "secure body"},
      {"http to https", plain.url("/to-secure"), "secure body"},
      {"http to http", plain.url("/to-plain"), "plain body"},
      {"https to http", secure.url("/to-plain"), nullptr},
      {"https to https to http", secure.url("/via-secure-to-plain"), nullptr},
  };
  for (const auto& c : cases) {
    const auto got = fetch(c.url, 1 << 20, {}, secure.ca_file().string());
    if (c.body != nullptr) {
      ASSERT_TRUE(got.ok()) << c.name << ": " << got.error();
      EXPECT_EQ(got.value(), c.body) << c.name;
    } else {
      ASSERT_FALSE(got.ok()) << c.name << " followed the redirect to " << got.value();
      // The message names the URL the caller asked for, even when a later hop was the refused one.
      EXPECT_EQ(got.error(), "download failed: " + c.url + " redirected to an address that is not https") << c.name;
    }
  }
}

}  // namespace
}  // namespace velmarind::updater
