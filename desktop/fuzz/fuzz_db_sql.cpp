// Arbitrary SQL text with arbitrary parameters through both commands. The
// first line is the JSON parameter array, the rest the statement. Neither
// command may crash, every answer must serialise, and no database may ever
// be attached.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include <nlohmann/json.hpp>

#include "fuzz_db_support.hpp"

namespace {

using nlohmann::json;
using velmarind::fuzz::violated;

void check_nothing_attached(velmarind::db::DbState& state) {
  velmarind::fuzz::reset_budget();
  auto list = velmarind::db::db_query(state, "SELECT name FROM pragma_database_list", json::array());
  if (!list) return;  // the fuzzed statement may have re-keyed or broken the connection
  for (const auto& row : list.value()) {
    if (row[0] != "main" && row[0] != "temp") violated("a database was attached");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t newline = input.find('\n');
  json params = json::array();
  std::string_view sql = input;
  if (newline != std::string_view::npos) {
    params = json::parse(input.substr(0, newline), nullptr, false);
    if (params.is_discarded() || !params.is_array()) params = json::array();
    sql = input.substr(newline + 1);
  }

  auto& state = velmarind::fuzz::fuzz_database();
  velmarind::fuzz::reset_budget();
  if (auto rows = velmarind::db::db_query(state, sql, params)) {
    if (!rows.value().is_array()) violated("query answered something other than rows");
    (void)rows.value().dump();
  }
  velmarind::fuzz::reset_budget();
  (void)velmarind::db::db_execute(state, sql, params);
  check_nothing_attached(state);
  return 0;
}
