#include "db/open.hpp"

#include <sqlite3.h>

#include <sodium.h>

#include <algorithm>
#include <cctype>
#include <iterator>
#include <string_view>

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

bool changes_cipher(std::string_view pragma) {
  std::string name(pragma);
  for (auto& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  static constexpr std::string_view kKeying[] = {"key",      "hexkey",   "textkey",      "rekey",        "hexrekey",
                                                 "textrekey", "kdf_iter", "fast_kdf_iter", "rekey_cipher", "rekey_kdf_iter"};
  return name.starts_with("cipher") || std::find(std::begin(kKeying), std::end(kKeying), name) != std::end(kKeying);
}

// Statements sent from the interface may not touch the key or the cipher
// settings: a database rekeyed that way no longer opens with the key file.
int refuse_cipher_changes(void*, int action, const char* arg1, const char*, const char*, const char*) {
  if (action == SQLITE_PRAGMA && arg1 != nullptr && changes_cipher(arg1)) return SQLITE_DENY;
  return SQLITE_OK;
}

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
  sqlite3_set_authorizer(conn.value().handle(), &refuse_cipher_changes, nullptr);
  if (auto probed = probe(conn.value()); !probed) return fail(probed.error());
  if (auto migrated = apply_migrations(conn.value(), migrations()); !migrated) return fail(migrated.error());
  return conn;
}

}  // namespace velmarind::db
