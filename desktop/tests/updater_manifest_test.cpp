/*
 * Checks from tables of text how versions are parsed and ordered and how the update manifest is
 * read. Versions follow Semantic Versioning with a leading v allowed; from the manifest's
 * platforms the linux-x86_64 entry is taken. Failures come back as results, and the manifest tests
 * look for a telling part of the message instead of its full wording.
 */
#include <gtest/gtest.h>

#include "updater/manifest.hpp"
#include "updater/version.hpp"

namespace velmarind::updater {
namespace {

// Reduces the comparison to -1, 0 or 1, which a table can hold and a failure can print. Both texts
// must be valid versions, as the results are used without asking ok().
int order(const char* a, const char* b) {
  const auto c = compare(parse_version(a).value(), parse_version(b).value());
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

TEST(UpdaterVersion, ComparesBySemanticVersioning) {
  struct Case {
    const char* a;
    const char* b;
    int expected;
  };
  // alpha precedes alpha.1 because, with all else equal, fewer identifiers rank lower. beta.2
  // precedes beta.11 because identifiers made of digits compare as numbers.
  const Case cases[] = {
      {"0.1.7", "0.1.6", 1},
      {"0.1.6", "0.1.6", 0},
      {"0.1.5", "0.1.6", -1},
      {"0.2.0", "0.1.6", 1},
      {"1.0.0", "0.99.99", 1},
      {"0.1.10", "0.1.9", 1},          // numbers, not text
      {"v0.1.7", "0.1.6", 1},          // leading v
      {"0.1.7-beta.1", "0.1.6", 1},
      {"0.1.6-beta.1", "0.1.6", -1},   // a pre-release precedes its release
      {"1.0.0-alpha", "1.0.0-alpha.1", -1},
      {"1.0.0-alpha.1", "1.0.0-alpha.beta", -1},  // numeric before alphanumeric
      {"1.0.0-beta.2", "1.0.0-beta.11", -1},
      {"1.0.0-rc.1", "1.0.0-beta.11", 1},
      {"0.1.6+build.9", "0.1.6", 0},   // build metadata is ignored
  };
  for (const auto& c : cases) EXPECT_EQ(order(c.a, c.b), c.expected) << c.a << " vs " << c.b;
}

TEST(UpdaterVersion, RefusesMalformedVersions) {
  // Leading zeros are refused in the core (01.1.6) and in numeric pre-release identifiers
  // (0.1.6-01), as are empty identifiers after a hyphen, a plus or between two dots.
  for (const char* bad : {"", "0.1", "0.1.6.1", "01.1.6", "0.1.x", "0.1.6-", "0.1.6-beta..1", "0.1.6-01",
                          "0.1.6+", " 0.1.6", "0.-1.6"}) {
    EXPECT_FALSE(parse_version(bad).ok()) << '"' << bad << '"';
  }
}

TEST(UpdaterManifest, ReadsOurPlatformEntry) {
  const auto m = parse_manifest(R"({
    "version": "v0.2.0", "notes": "Faster sync", "pub_date": "2025-03-01T10:00:00Z",
    "platforms": {
      "darwin-aarch64": {"url": "https://u/mac.tar.gz", "signature": "MAC"},
      "linux-x86_64": {"url": "https://u/linux.tar.gz", "signature": "U0lH"}
    }})");
  ASSERT_TRUE(m.ok()) << m.error();
  // The v of "v0.2.0" is gone from the stored text.
  EXPECT_EQ(m.value().version.text, "0.2.0");
  EXPECT_EQ(m.value().notes, "Faster sync");
  EXPECT_EQ(m.value().pub_date, "2025-03-01T10:00:00Z");
  EXPECT_EQ(m.value().url, "https://u/linux.tar.gz");
  EXPECT_EQ(m.value().signature, "U0lH");
}

TEST(UpdaterManifest, ErrorTable) {
  struct Case {
    const char* json;
    const char* error;
  };
  // An empty signature gets the same answer as an absent one.
  const Case cases[] = {
      {"not json", "not a JSON object"},
      {"[1]", "not a JSON object"},
      {R"({"platforms": {}})", "no \"version\""},
      {R"({"version": "soon", "platforms": {}})", "invalid version"},
      {R"({"version": "0.2.0", "notes": 5, "platforms": {}})", "\"notes\" is not text"},
      {R"({"version": "0.2.0"})", "no \"platforms\""},
      {R"({"version": "0.2.0", "platforms": {"darwin-aarch64": {"url": "u", "signature": "s"}}})",
       "no package for linux-x86_64"},
      {R"({"version": "0.2.0", "platforms": {"linux-x86_64": {"signature": "s"}}})", "no \"url\""},
      {R"({"version": "0.2.0", "platforms": {"linux-x86_64": {"url": "u", "signature": ""}}})",
       "no \"signature\""},
  };
  for (const auto& c : cases) {
    const auto m = parse_manifest(c.json);
    ASSERT_FALSE(m.ok()) << c.json;
    EXPECT_NE(m.error().find(c.error), std::string::npos) << c.json << " -> " << m.error();
  }
}

TEST(UpdaterManifest, NotesAndDateMayBeAbsentOrNull) {
  // notes is null and pub_date absent; both become empty text, whereas a number for notes is an
  // error.
  const auto m = parse_manifest(
      R"({"version": "0.2.0", "notes": null, "platforms": {"linux-x86_64": {"url": "u", "signature": "s"}}})");
  ASSERT_TRUE(m.ok()) << m.error();
  EXPECT_EQ(m.value().notes, "");
  EXPECT_EQ(m.value().pub_date, "");
}

}  // namespace
}  // namespace velmarind::updater
