#include <string>

#include "db/data_dir.hpp"
#include "db/db.hpp"
#include "db/key_file.hpp"
#include "db/open.hpp"
#include "db/state.hpp"
#include "db/values.hpp"

namespace velmarind::db {

DbState::DbState() : impl_(std::make_unique<Impl>()) {}
DbState::~DbState() = default;

namespace {

Result<sqlite::Statement> prepare_bound(sqlite::Connection& conn, std::string_view sql, const nlohmann::json& params) {
  if (!params.is_array()) return fail("params must be an array");
  std::vector<SqlValue> values;
  values.reserve(params.size());
  for (const auto& p : params) values.push_back(json_to_sql(p));

  auto stmt = sqlite::Statement::prepare(conn, sql);
  if (!stmt) return stmt;
  const auto expected = static_cast<std::size_t>(stmt.value().parameter_count());
  if (values.size() != expected) {
    return fail("Wrong number of parameters passed to query. Got " + std::to_string(values.size()) + ", needed " +
                std::to_string(expected));
  }
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (auto bound = stmt.value().bind(static_cast<int>(i + 1), values[i]); !bound) return fail(bound.error());
  }
  return stmt;
}

}  // namespace

Result<void> db_init(DbState& state, const std::optional<std::string>& custom_dir) {
  auto folder = custom_dir ? validate_dir(*custom_dir) : default_data_dir();
  if (!folder) return fail(folder.error());
  auto conn = [&]() -> Result<sqlite::Connection> {
    auto key = get_or_create_key();
    if (!key) return fail(key.error());
    return open_and_migrate(folder.value(), key.value());
  }();
  if (!conn) return fail(conn.error());

  return with_state<Result<void>>(state, [&](std::optional<OpenDatabase>& open) -> Result<void> {
    open.reset();
    open.emplace(OpenDatabase{std::move(conn.value()), folder.value()});
    return {};
  });
}

Result<nlohmann::json> db_query(DbState& state, std::string_view sql, const nlohmann::json& params) {
  return with_state<Result<nlohmann::json>>(state, [&](std::optional<OpenDatabase>& open) -> Result<nlohmann::json> {
    if (!open) return fail(kNotInitialized);
    auto stmt = prepare_bound(open->conn, sql, params);
    if (!stmt) return fail(stmt.error());
    auto& s = stmt.value();
    nlohmann::json rows = nlohmann::json::array();
    for (;;) {
      auto step = s.step();
      if (!step) return fail(step.error());
      if (step.value() == sqlite::Step::Done) break;
      nlohmann::json row = nlohmann::json::array();
      const int columns = s.column_count();
      for (int c = 0; c < columns; ++c) row.push_back(s.column(c));
      rows.push_back(std::move(row));
    }
    return rows;
  });
}

Result<void> db_execute(DbState& state, std::string_view sql, const nlohmann::json& params) {
  return with_state<Result<void>>(state, [&](std::optional<OpenDatabase>& open) -> Result<void> {
    if (!open) return fail(kNotInitialized);
    auto stmt = prepare_bound(open->conn, sql, params);
    if (!stmt) return fail(stmt.error());
    auto step = stmt.value().step();
    if (!step) return fail(step.error());
    if (step.value() == sqlite::Step::Row) return fail("Execute returned results - did you mean to call query?");
    return {};
  });
}

}  // namespace velmarind::db
