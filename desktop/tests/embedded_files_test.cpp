/*
 * Decodes each embedded file against its recorded size, checks that several request paths all
 * resolve to the HTML entry page, and feeds the decoder bytes it must reject.
 */
#include <gtest/gtest.h>

#include "assets/embedded_files.hpp"

namespace velmarind::assets {
namespace {

TEST(EmbeddedFiles, EveryFileDecodesToItsRecordedSize) {
  // With an empty list the loop below would pass without checking anything.
  ASSERT_FALSE(embedded_files().empty());
  for (const auto& f : embedded_files()) {
    auto body = brotli_decode(f.begin, static_cast<std::size_t>(f.end - f.begin), f.size);
    // Stops here on failure, because the next line dereferences body.
    ASSERT_TRUE(body.has_value()) << f.path;
    EXPECT_EQ(body->size(), f.size) << f.path;
  }
}

TEST(EmbeddedFiles, UnknownPathsAnswerTheEntryPage) {
  struct Case { const char* request; const char* served; };
  // The last row adds a query and a fragment, which must not change the page served.
  const Case cases[] = {
      {"/", "/index.html"},
      {"/index.html", "/index.html"},
      {"/tasks/123", "/index.html"},
      {"/today?x=1#y", "/index.html"},
  };
  for (const auto& c : cases) {
    auto asset = load_for_request(c.request);
    ASSERT_TRUE(asset.has_value()) << c.request;
    EXPECT_EQ(asset->path, c.served) << c.request;
    EXPECT_EQ(asset->mime, "text/html") << c.request;
  }
}

TEST(EmbeddedFiles, DamagedStreamIsRefused) {
  const unsigned char junk[] = {0xff, 0x00, 0x13, 0x37};
  EXPECT_FALSE(brotli_decode(junk, sizeof junk, 10).has_value());
}

}  // namespace
}  // namespace velmarind::assets
