#pragma once
// Small owning wrappers over the sqlite3 C API (SQLCipher build).

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "common/result.hpp"
#include "db/values.hpp"

struct sqlite3;
struct sqlite3_stmt;

namespace velmarind::db::sqlite {

class Connection {
 public:
  // Read-write, created if missing, URI names allowed, no SQLite-level mutex
  // (callers serialise through DbState), extended result codes, 5 s busy wait.
  [[nodiscard]] static Result<Connection> open(const std::filesystem::path& file);

  // Runs one or more statements, discarding any rows.
  [[nodiscard]] Result<void> exec(const std::string& sql);

  [[nodiscard]] std::string last_error() const;
  [[nodiscard]] sqlite3* handle() const { return db_.get(); }

 private:
  struct Close {
    void operator()(sqlite3* db) const noexcept;
  };
  explicit Connection(sqlite3* db) : db_(db) {}
  std::unique_ptr<sqlite3, Close> db_;
};

enum class Step { Row, Done };

class Statement {
 public:
  // Exactly one statement: text after it other than blanks and comments is
  // refused rather than silently dropped. Blank text prepares an empty
  // statement that produces nothing.
  [[nodiscard]] static Result<Statement> prepare(Connection& conn, std::string_view sql);

  [[nodiscard]] int parameter_count() const;
  [[nodiscard]] Result<void> bind(int index, const SqlValue& value);
  [[nodiscard]] Result<Step> step();
  [[nodiscard]] int column_count() const;
  // NULL null, INTEGER integer, REAL number (infinite: null), TEXT string,
  // BLOB lowercase hex.
  [[nodiscard]] nlohmann::json column(int index) const;
  // The same value as column(index), written straight as compact JSON text.
  void append_column_json(std::string& out, int index) const;

 private:
  struct Finalize {
    void operator()(sqlite3_stmt* stmt) const noexcept;
  };
  Statement(sqlite3* db, sqlite3_stmt* stmt) : db_(db), stmt_(stmt) {}
  [[nodiscard]] std::string last_error() const;
  sqlite3* db_;  // the connection's handle, stable while the connection lives
  std::unique_ptr<sqlite3_stmt, Finalize> stmt_;
};

}  // namespace velmarind::db::sqlite
