#pragma once
// The schema, built step by step by named migrations recorded in
// `__velmarind_migrations`. Each migration commits together with its own
// bookkeeping row, so an interrupted run resumes cleanly next time.

#include <span>
#include <string>

#include "common/result.hpp"
#include "db/sqlite.hpp"

namespace velmarind::db {

struct Migration {
  const char* name;
  const char* sql;
};

// All migrations, in the order they apply.
[[nodiscard]] std::span<const Migration> migrations();

// Milliseconds since the Unix epoch in decimal digits; "0" before the epoch.
[[nodiscard]] std::string bookkeeping_timestamp();

// Applies every migration of `list` not yet recorded, each in its own
// transaction; stops at the first failure with SQLite's text.
[[nodiscard]] Result<void> apply_migrations(sqlite::Connection& conn, std::span<const Migration> list);

}  // namespace velmarind::db
