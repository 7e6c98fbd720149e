#include "db/sqlite.hpp"

#include <sqlite3.h>

#include <charconv>
#include <climits>
#include <cmath>
#include <span>

#include "encoding/utf8.hpp"

namespace velmarind::db::sqlite {

void Connection::Close::operator()(sqlite3* db) const noexcept { sqlite3_close_v2(db); }
void Statement::Finalize::operator()(sqlite3_stmt* stmt) const noexcept { sqlite3_finalize(stmt); }

Result<Connection> Connection::open(const std::filesystem::path& file) {
  sqlite3* raw = nullptr;
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX;
  const int rc = sqlite3_open_v2(file.c_str(), &raw, flags, nullptr);
  Connection conn(raw);  // owns the handle even when opening failed
  if (rc != SQLITE_OK) {
    return fail(raw != nullptr ? sqlite3_errmsg(raw) : sqlite3_errstr(rc));
  }
  sqlite3_extended_result_codes(raw, 1);
  sqlite3_busy_timeout(raw, 5000);
  return conn;
}

Result<void> Connection::exec(const std::string& sql) {
  char* err = nullptr;
  const int rc = sqlite3_exec(db_.get(), sql.c_str(), nullptr, nullptr, &err);
  if (rc == SQLITE_OK) return {};
  std::string message = err != nullptr ? err : last_error();
  sqlite3_free(err);
  return fail(std::move(message));
}

std::string Connection::last_error() const { return sqlite3_errmsg(db_.get()); }

Result<Statement> Statement::prepare(Connection& conn, std::string_view sql) {
  if (sql.size() > static_cast<std::size_t>(INT_MAX)) return fail("string or blob too big");
  sqlite3_stmt* raw = nullptr;
  const char* tail = nullptr;
  const int rc = sqlite3_prepare_v2(conn.handle(), sql.data(), static_cast<int>(sql.size()), &raw, &tail);
  Statement stmt(conn.handle(), raw);
  if (rc != SQLITE_OK) return fail(conn.last_error());

  const auto used = static_cast<std::size_t>(tail - sql.data());
  if (used < sql.size()) {
    // Anything after the first statement that SQLite would treat as another
    // statement (or cannot parse at all) means the caller sent several.
    sqlite3_stmt* next = nullptr;
    const int rc2 = sqlite3_prepare_v2(conn.handle(), tail, static_cast<int>(sql.size() - used), &next, nullptr);
    const bool more = rc2 != SQLITE_OK || next != nullptr;
    sqlite3_finalize(next);
    if (more) return fail("Multiple statements provided");
  }
  return stmt;
}

std::string Statement::last_error() const { return sqlite3_errmsg(db_); }

int Statement::parameter_count() const { return stmt_ ? sqlite3_bind_parameter_count(stmt_.get()) : 0; }

int Statement::column_count() const { return stmt_ ? sqlite3_column_count(stmt_.get()) : 0; }

Result<void> Statement::bind(int index, const SqlValue& value) {
  sqlite3_stmt* s = stmt_.get();
  int rc = SQLITE_OK;
  if (std::holds_alternative<std::monostate>(value)) {
    rc = sqlite3_bind_null(s, index);
  } else if (const auto* i = std::get_if<std::int64_t>(&value)) {
    rc = sqlite3_bind_int64(s, index, *i);
  } else if (const auto* d = std::get_if<double>(&value)) {
    rc = sqlite3_bind_double(s, index, *d);
  } else {
    const auto& text = std::get<std::string>(value);
    rc = sqlite3_bind_text64(s, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
  }
  if (rc != SQLITE_OK) return fail(last_error());
  return {};
}

Result<Step> Statement::step() {
  if (!stmt_) return Step::Done;
  const int rc = sqlite3_step(stmt_.get());
  if (rc == SQLITE_ROW) return Step::Row;
  if (rc == SQLITE_DONE) return Step::Done;
  return fail(last_error());
}

nlohmann::json Statement::column(int index) const {
  sqlite3_stmt* s = stmt_.get();
  switch (sqlite3_column_type(s, index)) {
    case SQLITE_INTEGER:
      return static_cast<std::int64_t>(sqlite3_column_int64(s, index));
    case SQLITE_FLOAT: {
      const double d = sqlite3_column_double(s, index);
      if (!std::isfinite(d)) return nullptr;
      return d;
    }
    case SQLITE_TEXT: {
      const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s, index));
      const auto n = static_cast<std::size_t>(sqlite3_column_bytes(s, index));
      return encoding::utf8_lossy(std::string_view(p != nullptr ? p : "", n));
    }
    case SQLITE_BLOB: {
      const auto* p = static_cast<const unsigned char*>(sqlite3_column_blob(s, index));
      const auto n = static_cast<std::size_t>(sqlite3_column_bytes(s, index));
      return to_hex(std::span<const unsigned char>(p, p != nullptr ? n : 0));
    }
    default:
      return nullptr;
  }
}

void Statement::append_column_json(std::string& out, int index) const {
  sqlite3_stmt* s = stmt_.get();
  switch (sqlite3_column_type(s, index)) {
    case SQLITE_INTEGER: {
      char buf[24];
      const auto end = std::to_chars(buf, buf + sizeof buf, sqlite3_column_int64(s, index)).ptr;
      out.append(buf, end);
      return;
    }
    case SQLITE_FLOAT:
      // The library's shortest round-trip form, as the value would be dumped.
      out += column(index).dump();
      return;
    case SQLITE_TEXT: {
      const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s, index));
      const std::string_view text(p != nullptr ? p : "", static_cast<std::size_t>(sqlite3_column_bytes(s, index)));
      if (encoding::is_utf8(text)) {
        append_json_string(out, text);
      } else {
        append_json_string(out, encoding::utf8_lossy(text));
      }
      return;
    }
    case SQLITE_BLOB: {
      const auto* p = static_cast<const unsigned char*>(sqlite3_column_blob(s, index));
      const auto n = static_cast<std::size_t>(sqlite3_column_bytes(s, index));
      out += '"';
      out += to_hex(std::span<const unsigned char>(p, p != nullptr ? n : 0));
      out += '"';
      return;
    }
    default:
      out += "null";
  }
}

}  // namespace velmarind::db::sqlite
