/*
 * Runs one table of strings through both is_utf8 and utf8_lossy, so the validity verdict and the
 * repaired text are checked on the same input.
 */
#include <gtest/gtest.h>

#include <string>

#include "encoding/utf8.hpp"

namespace velmarind::encoding {
namespace {

TEST(Utf8, WellFormedTextIsKeptAndEveryBadByteBecomesOneReplacement) {
  // U+FFFD encoded as UTF-8.
  const std::string kBad = "\xef\xbf\xbd";
  struct Case {
    std::string in;
    bool valid;
    std::string lossy;
  };
  // The NUL row passes its length, 3, since a bare literal would end at "a". "a\xff" is split from
  // "b" because b would otherwise be read as another hex digit. Truncated \xe2\x82 yields two
  // replacements, one per byte.
  const Case cases[] = {
      {"plain", true, "plain"},
      {"", true, ""},
      {std::string("a\0b", 3), true, std::string("a\0b", 3)},
      {"\xd0\xbf\xd1\x80\xd0\xb8", true, "\xd0\xbf\xd1\x80\xd0\xb8"},
      {"\xf0\x9f\x98\x80", true, "\xf0\x9f\x98\x80"},
      {"\xf4\x8f\xbf\xbf", true, "\xf4\x8f\xbf\xbf"},  // U+10FFFF, the last code point
      {"a\xff" "b", false, "a" + kBad + "b"},
      {"\xed\xa0\x80", false, kBad + kBad + kBad},  // a surrogate
      {"\xc0\x80", false, kBad + kBad},             // overlong NUL
      {"\xe0\x80\xaf", false, kBad + kBad + kBad},  // overlong "/"
      {"\xf4\x90\x80\x80", false, kBad + kBad + kBad + kBad},  // past U+10FFFF
      {"\xc3", false, kBad},                                   // cut short
      {"ok\xe2\x82", false, "ok" + kBad + kBad},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(is_utf8(c.in), c.valid) << c.in;
    EXPECT_EQ(utf8_lossy(c.in), c.lossy) << c.in;
  }
}

}  // namespace
}  // namespace velmarind::encoding
