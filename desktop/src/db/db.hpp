#pragma once
// The encrypted database service: one SQLCipher connection behind a mutex,
// and the bodies of the db_* bridge commands.

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/result.hpp"

namespace velmarind::db {

// Registered once at start-up, empty until db_init succeeds.
class DbState {
 public:
  DbState();
  ~DbState();
  DbState(const DbState&) = delete;
  DbState& operator=(const DbState&) = delete;

  struct Impl;
  Impl& impl() { return *impl_; }

 private:
  std::unique_ptr<Impl> impl_;
};

// Bodies of the own commands; each answers a value or an error text.

// Opens the database of the folder the last move chose, or when no move was
// recorded of `custom_dir` (none: the default folder). Answers the custom
// folder it opened, none for the default one.
[[nodiscard]] Result<std::optional<std::string>> db_init(DbState& state, const std::optional<std::string>& custom_dir);
[[nodiscard]] Result<nlohmann::json> db_query(DbState& state, std::string_view sql, const nlohmann::json& params);
// db_query's answer as compact JSON text, written row by row without
// building the value first: the same text as dumping db_query's answer.
[[nodiscard]] Result<std::string> db_query_json(DbState& state, std::string_view sql, const nlohmann::json& params);
[[nodiscard]] Result<void> db_execute(DbState& state, std::string_view sql, const nlohmann::json& params);

struct BatchStatement {
  std::string sql;
  nlohmann::json params;
};
// Runs the statements in order in one transaction: all of them take effect
// or none does, also when the process dies halfway. Each is one statement
// that produces no rows, as for db_execute, and may not begin or end a
// transaction; the first failure rolls all of them back and is answered.
[[nodiscard]] Result<void> db_batch(DbState& state, const std::vector<BatchStatement>& statements);

[[nodiscard]] Result<void> db_relocate(DbState& state, const std::optional<std::string>& new_dir);

// Whether `path` (links already resolved) is the open database's file or one
// of its journal files: writing over them while it is open loses it.
[[nodiscard]] bool is_open_database_file(DbState& state, const std::filesystem::path& path);

}  // namespace velmarind::db
