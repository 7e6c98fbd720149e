#include <sqlite3.h>

#include <string>

#include "db/data_dir.hpp"
#include "db/db.hpp"
#include "db/folder_record.hpp"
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

// An empty file where the database should be holds nothing a key just made
// could read: it is a new install's, not lost records.
void drop_empty_file(const std::filesystem::path& file) {
  std::error_code ec;
  if (std::filesystem::file_size(file, ec) == 0 && !ec) std::filesystem::remove(file, ec);
}

Result<std::optional<std::string>> db_init(DbState& state, const std::optional<std::string>& custom_dir) {
  // The folder the last move recorded wins: the page stores its own copy
  // only after the move answered, and may have lost it.
  auto recorded = read_folder_record();
  if (!recorded) return fail(recorded.error());
  std::optional<std::string> chosen = custom_dir;
  if (recorded.value()) {
    const FolderChoice& choice = *recorded.value();
    chosen = choice ? std::optional<std::string>(choice->string()) : std::nullopt;
  }

  auto folder = chosen ? validate_dir(*chosen) : default_data_dir();
  if (!folder) return fail(folder.error());
  auto conn = [&]() -> Result<sqlite::Connection> {
    auto key = get_or_create_key();
    if (!key) return fail(key.error());
    if (key.value().created) drop_empty_file(folder.value() / kDatabaseFileName);
    return open_and_migrate(folder.value(), key.value().text);
  }();
  if (!conn) return fail(conn.error());

  auto stored = with_state<Result<void>>(state, [&](std::optional<OpenDatabase>& open) -> Result<void> {
    open.reset();
    open.emplace(OpenDatabase{std::move(conn.value()), folder.value()});
    return {};
  });
  if (!stored) return fail(stored.error());
  return chosen;
}

namespace {

// Runs a query and hands each result row to `on_row` in order.
template <typename OnRow>
Result<void> each_row(DbState& state, std::string_view sql, const nlohmann::json& params, OnRow on_row) {
  return with_state<Result<void>>(state, [&](std::optional<OpenDatabase>& open) -> Result<void> {
    if (!open) return fail(kNotInitialized);
    if (open->batch) return fail(kBatchOpen);
    auto stmt = prepare_bound(open->conn, sql, params);
    if (!stmt) return fail(stmt.error());
    auto& s = stmt.value();
    for (;;) {
      auto step = s.step();
      if (!step) return fail(step.error());
      if (step.value() == sqlite::Step::Done) return {};
      on_row(s);
    }
  });
}

}  // namespace

Result<nlohmann::json> db_query(DbState& state, std::string_view sql, const nlohmann::json& params) {
  nlohmann::json rows = nlohmann::json::array();
  auto done = each_row(state, sql, params, [&](const sqlite::Statement& s) {
    nlohmann::json row = nlohmann::json::array();
    const int columns = s.column_count();
    for (int c = 0; c < columns; ++c) row.push_back(s.column(c));
    rows.push_back(std::move(row));
  });
  if (!done) return fail(done.error());
  return rows;
}

Result<std::string> db_query_json(DbState& state, std::string_view sql, const nlohmann::json& params) {
  std::string out = "[";
  auto done = each_row(state, sql, params, [&](const sqlite::Statement& s) {
    if (out.size() > 1) out += ',';
    out += '[';
    const int columns = s.column_count();
    for (int c = 0; c < columns; ++c) {
      if (c > 0) out += ',';
      s.append_column_json(out, c);
    }
    out += ']';
  });
  if (!done) return fail(done.error());
  out += ']';
  return out;
}

Result<void> db_execute(DbState& state, std::string_view sql, const nlohmann::json& params) {
  return with_state<Result<void>>(state, [&](std::optional<OpenDatabase>& open) -> Result<void> {
    if (!open) return fail(kNotInitialized);
    if (open->batch) return fail(kBatchOpen);
    auto stmt = prepare_bound(open->conn, sql, params);
    if (!stmt) return fail(stmt.error());
    auto step = stmt.value().step();
    if (!step) return fail(step.error());
    if (step.value() == sqlite::Step::Row) return fail("Execute returned results - did you mean to call query?");
    return {};
  });
}

namespace {

Error no_open_batch(BatchId batch) { return fail(kNoOpenBatchPrefix + std::to_string(batch)); }

Result<void> run_batch_statements(sqlite::Connection& conn, const std::vector<BatchStatement>& statements) {
  refuse_transaction_control(conn, true);
  auto ran = [&]() -> Result<void> {
    for (const auto& statement : statements) {
      auto stmt = prepare_bound(conn, statement.sql, statement.params);
      if (!stmt) return fail(stmt.error());
      auto step = stmt.value().step();
      if (!step) return fail(step.error());
      if (step.value() == sqlite::Step::Row) return fail("Execute returned results - did you mean to call query?");
    }
    return {};
  }();
  refuse_transaction_control(conn, false);
  return ran;
}

// Ends the open transaction, if a failed statement has not ended it itself
// (SQLite does on a full disk).
void roll_back(OpenDatabase& open) {
  open.batch.reset();
  if (sqlite3_get_autocommit(open.conn.handle()) == 0) (void)open.conn.exec("ROLLBACK");
}

}  // namespace

Result<std::optional<BatchId>> db_batch_part(DbState& state, std::optional<BatchId> batch,
                                             const std::vector<BatchStatement>& statements, bool more) {
  BatchId& last = state.impl().last_batch;
  return with_state<Result<std::optional<BatchId>>>(
      state, [&](std::optional<OpenDatabase>& open) -> Result<std::optional<BatchId>> {
        if (batch && (!open || open->batch != batch)) return no_open_batch(*batch);
        if (!open) return fail(kNotInitialized);
        auto& conn = open->conn;
        if (!batch) {
          // Also refused while another batch, or the page's own transaction, is open.
          if (auto begun = conn.exec("BEGIN IMMEDIATE"); !begun) return fail(begun.error());
          open->batch = ++last;
        }
        auto ran = run_batch_statements(conn, statements);
        if (ran && !more) ran = conn.exec("COMMIT");
        if (!ran) {
          roll_back(*open);
          return fail(ran.error());
        }
        if (!more) open->batch.reset();
        return open->batch;
      });
}

Result<void> db_batch(DbState& state, const std::vector<BatchStatement>& statements) {
  auto done = db_batch_part(state, std::nullopt, statements, false);
  if (!done) return fail(done.error());
  return {};
}

Result<void> db_batch_rollback(DbState& state, BatchId batch) {
  return with_state<Result<void>>(state, [&](std::optional<OpenDatabase>& open) -> Result<void> {
    if (!open || open->batch != batch) return no_open_batch(batch);
    roll_back(*open);
    return {};
  });
}

std::optional<BatchId> db_open_batch(DbState& state) {
  auto& impl = state.impl();
  std::lock_guard lock(impl.mutex);
  return impl.open ? impl.open->batch : std::nullopt;
}

bool is_open_database_file(DbState& state, const std::filesystem::path& path) {
  std::filesystem::path folder;
  {
    auto& impl = state.impl();
    std::lock_guard lock(impl.mutex);
    if (!impl.open) return false;
    folder = impl.open->folder;
  }
  std::error_code ec;
  const auto real_folder = std::filesystem::weakly_canonical(folder, ec);
  if (ec || path.parent_path() != real_folder) return false;
  const std::string name = path.filename().string();
  const std::string db = kDatabaseFileName;
  return name == db || name == db + "-wal" || name == db + "-shm" || name == db + "-journal";
}

}  // namespace velmarind::db
