/*
 * Pins down how values cross between JSON and SQLite in both directions, and how hex and key text
 * are formed and checked. The first three tests call the conversion helpers directly, without a
 * database. The Binding tests send parameters and column values through a real database that is
 * opened afresh for each test, so they also cover the statement and row handling around the
 * helpers.
 */
#include <gtest/gtest.h>

#include <array>

#include "db/key_file.hpp"
#include "db/values.hpp"
#include "db_test_support.hpp"

namespace velmarind::db {
namespace {

using nlohmann::json;
using testing::TempDataHome;

// Integers stay exact while they fit a signed 64-bit value; one step past either end, such as
// 9223372036854775808, they become doubles instead of wrapping. A literal with a point or an
// exponent stays real even when whole, so 3.0 is not 3. Objects become compact text with sorted
// keys, since nlohmann::json keeps them in order of key.
TEST(JsonToSql, EachJsonKindBindsAsItsSqlKind) {
  struct Case {
    const char* json_text;
    SqlValue expected;
  };
  const Case cases[] = {
      {"null", std::monostate{}},
      {"true", std::int64_t{1}},
      {"false", std::int64_t{0}},
      {"3", std::int64_t{3}},
      {"-3", std::int64_t{-3}},
      {"9223372036854775807", std::int64_t{9223372036854775807}},
      {"-9223372036854775808", std::numeric_limits<std::int64_t>::min()},
      {"9223372036854775808", 9223372036854775808.0},
      {"18446744073709551616", 18446744073709551616.0},
      {"-9223372036854775809", -9223372036854775809.0},
      {"2.5", 2.5},
      {"3.0", 3.0},
      {"1e2", 100.0},
      {"\"a\"", std::string("a")},
      {"\"\"", std::string()},
      {"[1, 2]", std::string("[1,2]")},
      {"{\"b\": 1, \"a\": [true, null]}", std::string("{\"a\":[true,null],\"b\":1}")},
      {"[]", std::string("[]")},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(json_to_sql(json::parse(c.json_text)), c.expected) << c.json_text;
  }
}

TEST(ToHex, LowercaseTwoDigitsPerByte) {
  const std::array<unsigned char, 4> bytes{0x00, 0xab, 0x0f, 0xf0};
  EXPECT_EQ(to_hex(bytes), "00ab0ff0");
  EXPECT_EQ(to_hex(std::span<const unsigned char>()), "");
}

// The check sees the text after trimming, so blanks count only inside it: 32 digits, a space and
// 32 digits make 65 characters and fail.
TEST(KeyText, TrimmedSixtyFourHexDigitsInEitherCase) {
  const std::string digits(64, 'a');
  struct Case {
    std::string text;
    bool ok;
  };
  const Case cases[] = {
      {digits, true},
      {digits + "\n", true},
      {" \t" + digits + "\r\n", true},
      {"\xc2\xa0" + digits + "\xe3\x80\x80", true},  // no-break and ideographic spaces trim too
      {std::string(64, 'F'), true},
      {std::string(63, 'a'), false},
      {std::string(65, 'a'), false},
      {std::string(63, 'a') + "g", false},
      {std::string(32, 'a') + " " + std::string(32, 'a'), false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(is_key_text(trim_whitespace(c.text)), c.ok) << c.text;
}

// The order of the members matters: home is built first, so db_init finds the temporary folder,
// and it is destroyed last, after state.
class Binding : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(db_init(state, std::nullopt).ok()); }
  TempDataHome home;
  DbState state;
};

// SQLite has no boolean type, so true is stored as integer 1 and comes back as the number 1.
TEST_F(Binding, ParamsBindByPositionWithTheirSqlTypes) {
  auto r = testing::rows(state, "SELECT typeof(?1), ?1, typeof(?2), ?2, typeof(?3), ?3, typeof(?4), ?4, typeof(?5), ?5, typeof(?6), ?6",
                         json::parse(R"([true, 3, 2.5, "a", [1, 2], null])"));
  EXPECT_EQ(r, json::parse(R"([["integer", 1, "integer", 3, "real", 2.5, "text", "a", "text", "[1,2]", "null", null]])"));
}

// Blobs come back as lowercase hex. 1e999 overflows to infinity, which JSON cannot hold, so it
// becomes null. The stray byte ff becomes U+FFFD, three bytes in UTF-8.
TEST_F(Binding, ColumnValuesComeBackAsJson) {
  struct Case {
    const char* select;
    json expected;
  };
  const Case cases[] = {
      {"SELECT x'00ab'", "00ab"},
      {"SELECT x''", ""},
      {"SELECT 1e999", nullptr},
      {"SELECT -1e999", nullptr},
      {"SELECT 0.5", 0.5},
      {"SELECT 9223372036854775807", std::numeric_limits<std::int64_t>::max()},
      {"SELECT NULL", nullptr},
      {"SELECT 'привет'", "привет"},
      {"SELECT CAST(x'61ff' AS TEXT)", "a\xef\xbf\xbd"},
  };
  for (const auto& c : cases) {
    auto r = testing::rows(state, c.select);
    ASSERT_EQ(r.size(), 1u) << c.select;
    EXPECT_EQ(r[0][0], c.expected) << c.select;
    // dump() throws on invalid UTF-8, so this proves that the text was repaired.
    EXPECT_NO_THROW((void)r.dump()) << c.select;
  }
}

TEST_F(Binding, RowsKeepColumnOrderAndAnEmptyResultIsAnEmptyArray) {
  testing::exec(state, "CREATE TABLE t (a, b)");
  EXPECT_EQ(testing::rows(state, "SELECT b, a FROM t"), json::array());
  testing::exec(state, "INSERT INTO t VALUES (?1, ?2)", json::parse(R"([1, "x"])"));
  testing::exec(state, "INSERT INTO t VALUES (?1, ?2)", json::parse(R"([2, "y"])"));
  EXPECT_EQ(testing::rows(state, "SELECT b, a FROM t ORDER BY a"), json::parse(R"([["x", 1], ["y", 2]])"));
}

}  // namespace
}  // namespace velmarind::db
