// Arbitrary JSON parameters bound to "SELECT ?1, ?2, ...": every value must
// come back as its documented SQL form, and the answer must serialise.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>

#include <nlohmann/json.hpp>

#include "fuzz_db_support.hpp"

namespace {

using nlohmann::json;
using velmarind::fuzz::violated;

// Longer arrays are cut to their first 64 values instead of being rejected, so such inputs still
// exercise binding.
constexpr std::size_t kMaxParams = 64;

// What a parameter reads back as through SELECT ?n.
json expected_answer(const json& p) {
  // Null, strings and signed integers take the default branch because they are expected back
  // unchanged.
  switch (p.type()) {
    case json::value_t::boolean:
      return p.get<bool>() ? 1 : 0;
    case json::value_t::number_unsigned: {
      const auto u = p.get<std::uint64_t>();
      // 9223372036854775807 is the largest value expected back as an integer; 9223372036854775808
      // no longer fits in a signed 64-bit integer and is expected as a double.
      if (u <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return static_cast<std::int64_t>(u);
      return static_cast<double>(u);
    }
    case json::value_t::number_float: {
      const double d = p.get<double>();
      if (!std::isfinite(d)) return nullptr;
      return d;
    }
    case json::value_t::array:
    case json::value_t::object:
      // Nested values are expected as compact JSON text: the parameter [1, 2] reads back as the
      // string "[1,2]", not as an array.
      return p.dump();
    default:
      return p;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  json params = json::parse(data, data + size, nullptr, false);
  if (params.is_discarded()) return 0;
  // A lone value such as 5 becomes [5] and is tested as a single parameter.
  if (!params.is_array()) params = json::array({params});
  if (params.size() > kMaxParams) params.erase(params.begin() + kMaxParams, params.end());

  std::string sql = "SELECT ";
  // Three parameters give "SELECT ?1, ?2, ?3"; SQL numbers them from 1, the array from 0.
  for (std::size_t i = 0; i < params.size(); ++i) sql += (i ? ", ?" : "?") + std::to_string(i + 1);
  // With no parameters the statement is "SELECT NULL", which keeps it valid and still yields the
  // one row checked below.
  if (params.empty()) sql += "NULL";

  auto& state = velmarind::fuzz::fuzz_database();
  velmarind::fuzz::reset_budget();
  auto answer = velmarind::db::db_query(state, sql, params);
  if (!answer) violated(answer.error().c_str());
  const json& rows = answer.value();
  if (rows.size() != 1) violated("one row expected");
  for (std::size_t i = 0; i < params.size(); ++i) {
    if (rows[0][i] != expected_answer(params[i])) violated("parameter did not round-trip");
  }
  (void)rows.dump();

  // The same values stored in and read back from a table.
  velmarind::fuzz::reset_budget();
  if (!velmarind::db::db_execute(state, "CREATE TABLE IF NOT EXISTS fuzz_values (v)", json::array())) {
    violated("cannot create the table");
  }
  for (const auto& p : params) {
    velmarind::fuzz::reset_budget();
    if (!velmarind::db::db_execute(state, "INSERT INTO fuzz_values VALUES (?1)", json::array({p}))) {
      violated("insert failed");
    }
  }
  velmarind::fuzz::reset_budget();
  // Reading and emptying in one statement leaves the table, which outlives this input, without
  // rows; the count below relies on that at the start of the next input.
  auto stored = velmarind::db::db_query(state, "DELETE FROM fuzz_values RETURNING v", json::array());
  if (!stored || stored.value().size() != params.size()) violated("stored rows differ");
  return 0;
}
