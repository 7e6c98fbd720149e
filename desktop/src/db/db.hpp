#pragma once
// The encrypted database service: one SQLCipher connection behind a mutex,
// and the bodies of the db_* bridge commands.

#include <cstdint>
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
using BatchId = std::uint64_t;

// A batch runs its statements in order in one transaction: all of them take
// effect or none does, also when the process dies halfway. Each is one
// statement that produces no rows, as for db_execute, and may not begin or
// end a transaction; the first failure rolls the whole batch back and is
// answered.
//
// A large batch comes in parts, so that no more than one part is held at a
// time. A part without `batch` begins a new batch; with it, it continues that
// open batch (any other id is refused). With `more` the batch stays open and
// its id is answered; without, the part's end commits it. Nothing of it is
// committed before then, and while it is open db_query and db_execute are
// refused: they would see, or join, what may still roll back.
[[nodiscard]] Result<std::optional<BatchId>> db_batch_part(DbState& state, std::optional<BatchId> batch,
                                                           const std::vector<BatchStatement>& statements, bool more);
// A whole batch in one part.
[[nodiscard]] Result<void> db_batch(DbState& state, const std::vector<BatchStatement>& statements);
// Ends the open batch `batch` without keeping anything of it.
[[nodiscard]] Result<void> db_batch_rollback(DbState& state, BatchId batch);
// The batch its last part left open, if any.
[[nodiscard]] std::optional<BatchId> db_open_batch(DbState& state);

[[nodiscard]] Result<void> db_relocate(DbState& state, const std::optional<std::string>& new_dir);

// Whether `path` (links already resolved) is the open database's file or one
// of its journal files: writing over them while it is open loses it.
[[nodiscard]] bool is_open_database_file(DbState& state, const std::filesystem::path& path);

}  // namespace velmarind::db
