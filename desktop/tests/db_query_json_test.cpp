/*
 * Runs one SQL text through both db_query_json and db_query, and requires the first one's text to
 * equal the second one's value as bridge::append_json writes it; dumped() supplies that second
 * side. Where a case also gives an expected text, that is pinned too, because agreement alone
 * would miss both paths being wrong in the same way. For SQL that fails, the two error texts are
 * compared instead.
 */
#include <gtest/gtest.h>

#include <string>

#include "bridge/json_writer.hpp"
#include "db/state.hpp"
#include "db_test_support.hpp"

namespace velmarind::db {
namespace {

using nlohmann::json;
using testing::TempDataHome;

class QueryJson : public ::testing::Test {
 protected:
  // Declared before state, so it is built first and destroyed last: the database state goes away
  // while home still stands.
  TempDataHome home;
  DbState state;

  // The text the bridge would write for db_query's value.
  std::string dumped(const std::string& sql, const json& params = json::array()) {
    auto rows = db_query(state, sql, params);
    // EXPECT rather than ASSERT, which cannot be used in a function that returns a value. The
    // message is built only on failure, so error() is not called on a good result.
    EXPECT_TRUE(rows.ok()) << sql << ": " << rows.error();
    std::string out;
    if (rows) bridge::append_json(out, rows.value());
    return out;
  }
};

TEST_F(QueryJson, RowsWrittenAsTextMatchTheValueWritten) {
  ASSERT_TRUE(db_init(state, std::nullopt).ok());
  struct Case {
    const char* sql;
    const char* text;  // expected text, or nullptr where only agreement is checked
  };
  const Case cases[] = {
      {"SELECT NULL, 0, -9223372036854775808, 9223372036854775807",
       "[[null,0,-9223372036854775808,9223372036854775807]]"},
      // Infinite REALs answer null; finite ones take the shortest round-trip form.
      {"SELECT 1.5, -0.0, 1e300, 9e999, -9e999, 0.1, 25.0, 1e-7", nullptr},
      {"SELECT 9e999, -9e999", "[[null,null]]"},
      {"SELECT x'00ff10', x''", R"([["00ff10",""]])"},
      {"SELECT 'ünïcödé ✓', 'кириллица', '😀'", R"([["ünïcödé ✓","кириллица","😀"]])"},
      {"SELECT 'q\"b\\', char(0, 1, 8, 9, 10, 12, 13, 31, 127), char(8232)",
       "[[\"q\\\"b\\\\\",\"\\u0000\\u0001\\b\\t\\n\\f\\r\\u001f\x7f\",\"\xe2\x80\xa8\"]]"},
      // Bytes that are not UTF-8 in a TEXT value.
      {"SELECT CAST(x'41ff42e282' AS TEXT), CAST(x'eda080' AS TEXT), CAST(x'22c0af0a' AS TEXT)", nullptr},
      {"SELECT CAST(x'41ff42' AS TEXT)", "[[\"A\xef\xbf\xbd" "B\"]]"},
      {"SELECT * FROM (VALUES (1, 'a'), (2, NULL), (3, x'01'))", R"([[1,"a"],[2,null],[3,"01"]])"},
      {"SELECT 1 WHERE 0", "[]"},
      {"SELECT id, status FROM ledger", "[]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sql);
    auto text = db_query_json(state, c.sql, json::array());
    ASSERT_TRUE(text.ok()) << text.error();
    EXPECT_EQ(text.value(), dumped(c.sql));
    if (c.text != nullptr) {
      EXPECT_EQ(text.value(), c.text);
    }
  }
  // Bound parameters, and a table with rows in it.
  testing::exec(state, "CREATE TABLE t (a TEXT, b REAL, c BLOB)");
  ASSERT_TRUE(db_execute(state, "INSERT INTO t VALUES (?, ?, x'cafe'), ('z', NULL, NULL)", json::parse(R"(["tab\tx", 2.25])")));
  // Both rows pass a <> 'y', and the tab sorts before z only through the t of "tab", so the order
  // is fixed.
  EXPECT_EQ(db_query_json(state, "SELECT * FROM t WHERE a <> ? ORDER BY a", json::parse(R"(["y"])")).value(),
            R"([["tab\tx",2.25,"cafe"],["z",null,null]])");
}

TEST_F(QueryJson, ErrorsAreTheValuePathsErrors) {
  // Comes before db_init, as the refusal is only given while no database is open.
  const auto refused = db_query_json(state, "SELECT 1", json::array());
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error(), kNotInitialized);
  ASSERT_TRUE(db_init(state, std::nullopt).ok());
  struct Case {
    const char* sql;
    json params;
  };
  // In the last case values 1 and 2 produce rows, then value 3 takes abs() of the smallest 64-bit
  // integer, which has no positive counterpart and overflows. The half-written text must give way
  // to the error.
  const Case cases[] = {
      {"SELEC 1", json::array()},
      {"SELECT * FROM missing", json::array()},
      {"SELECT ?1, ?2", json::parse("[1]")},
      {"SELECT 1", json::parse(R"({"a": 1})")},
      {"SELECT 1; SELECT 2", json::array()},
      // Fails on a later row, after some text was written.
      {"SELECT CASE WHEN value < 3 THEN value ELSE abs(-9223372036854775807 - 1) END FROM json_each('[1,2,3]')",
       json::array()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sql);
    auto text = db_query_json(state, c.sql, c.params);
    auto value = db_query(state, c.sql, c.params);
    ASSERT_FALSE(value.ok());
    ASSERT_FALSE(text.ok());
    EXPECT_EQ(text.error(), value.error());
  }
}

}  // namespace
}  // namespace velmarind::db
