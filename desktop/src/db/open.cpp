#include "db/open.hpp"

#include <sqlite3.h>

#include <sodium.h>

#include "db/data_dir.hpp"
#include "db/key_file.hpp"
#include "db/migrations.hpp"
#include "common/os_error.hpp"

namespace velmarind::db {
namespace {

// Key material is wiped from memory once SQLCipher has taken it.
struct WipedText {
  std::string text;
  ~WipedText() { sodium_memzero(text.data(), text.size()); }
};

Result<void> probe(sqlite::Connection& conn) {
  // The first statement that reads the file: a wrong key fails here.
  auto stmt = sqlite::Statement::prepare(conn, "SELECT count(*) FROM sqlite_master");
  if (!stmt) return fail(kWrongKeyPrefix + stmt.error());
  auto step = stmt.value().step();
  if (!step) return fail(kWrongKeyPrefix + step.error());
  return {};
}

}  // namespace

Result<sqlite::Connection> open_and_migrate(const std::filesystem::path& folder, std::string_view key) {
  // Only a well-formed key may reach the key statement's text.
  if (!is_key_text(key)) return fail(kMalformedKey);

  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) return fail(os_error_text(ec));

  auto conn = sqlite::Connection::open(folder / kDatabaseFileName);
  if (!conn) return conn;
  sqlite3_limit(conn.value().handle(), SQLITE_LIMIT_ATTACHED, 0);

  {
    // Built in place: a temporary copy would leave the key behind unwiped.
    WipedText statement;
    statement.text.reserve(key.size() + 20);
    statement.text.append("PRAGMA key = \"x'").append(key).append("'\";");
    if (auto keyed = conn.value().exec(statement.text); !keyed) return fail(keyed.error());
  }
  if (auto probed = probe(conn.value()); !probed) return fail(probed.error());
  if (auto migrated = apply_migrations(conn.value(), migrations()); !migrated) return fail(migrated.error());
  return conn;
}

}  // namespace velmarind::db
