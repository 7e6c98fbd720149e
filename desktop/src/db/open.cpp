#include "db/open.hpp"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <sodium.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <iterator>
#include <string_view>

#include "db/data_dir.hpp"
#include "db/key_file.hpp"
#include "db/migrations.hpp"
#include "common/durable_file.hpp"
#include "common/fd.hpp"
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

int refuse_cipher_and_transaction_changes(void* data, int action, const char* arg1, const char* arg2, const char* arg3,
                                          const char* arg4) {
  if (action == SQLITE_TRANSACTION) return SQLITE_DENY;
  return refuse_cipher_changes(data, action, arg1, arg2, arg3, arg4);
}

Result<void> probe(sqlite::Connection& conn) {
  // The first statement that reads the file: a wrong key fails here.
  auto stmt = sqlite::Statement::prepare(conn, "SELECT count(*) FROM sqlite_master");
  if (!stmt) return fail(kWrongKeyPrefix + stmt.error());
  auto step = stmt.value().step();
  if (!step) return fail(kWrongKeyPrefix + step.error());
  return {};
}

// Opened and keyed, and the key proven by a first read.
Result<sqlite::Connection> open_keyed(const std::filesystem::path& file, std::string_view key) {
  auto conn = sqlite::Connection::open(file);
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
  return conn;
}

bool denied(int err) { return err == EACCES || err == EPERM || err == EROFS; }

// A new database is built and migrated under another name, then linked into
// place: a kill or a power cut meanwhile leaves no empty `velmarind.db`,
// which would read as lost records. One that appears meanwhile is kept.
Result<void> create_database(const std::filesystem::path& folder, std::string_view key) {
  const auto file = folder / kDatabaseFileName;
  const auto fresh = folder / (std::string(kDatabaseFileName) + ".new");
  for (const char* suffix : {"", "-journal"}) {
    auto leftover = fresh;
    leftover += suffix;
    ::unlink(leftover.c_str());
  }
  {
    auto conn = open_keyed(fresh, key);
    if (!conn) return fail(conn.error());
    if (auto migrated = apply_migrations(conn.value(), migrations()); !migrated) return fail(migrated.error());
  }
  Result<void> made;
  {
    Fd fd(::open(fresh.c_str(), O_RDONLY | O_CLOEXEC));
    made = fd.valid() ? sync_fd(fd.get()) : fail(os_error_text(errno));
  }
  if (made && ::link(fresh.c_str(), file.c_str()) != 0 && errno != EEXIST) made = fail(os_error_text(errno));
  ::unlink(fresh.c_str());
  if (made) (void)sync_directory(folder);
  return made;
}

}  // namespace

void refuse_transaction_control(sqlite::Connection& conn, bool refuse) {
  sqlite3_set_authorizer(conn.handle(), refuse ? &refuse_cipher_and_transaction_changes : &refuse_cipher_changes,
                         nullptr);
}

Result<void> check_writable(const std::filesystem::path& folder) {
  const auto file = folder / kDatabaseFileName;
  if (::faccessat(AT_FDCWD, file.c_str(), W_OK, AT_EACCESS) != 0 && denied(errno)) {
    return fail(kReadOnlyFilePrefix + file.string());
  }
  if (::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0 && denied(errno)) {
    return fail(kReadOnlyFolderPrefix + folder.string());
  }
  return {};
}

Result<sqlite::Connection> open_and_migrate(const std::filesystem::path& folder, std::string_view key) {
  // Only a well-formed key may reach the key statement's text.
  if (!is_key_text(key)) return fail(kMalformedKey);

  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) return fail(os_error_text(ec));
  if (auto writable = check_writable(folder); !writable) return fail(writable.error());

  const auto file = folder / kDatabaseFileName;
  const auto size = std::filesystem::file_size(file, ec);
  if (!ec && size == 0) return fail(kEmptyDatabasePrefix + file.string());
  if (ec == std::errc::no_such_file_or_directory) {
    if (auto made = create_database(folder, key); !made) return fail(made.error());
  }

  auto conn = open_keyed(file, key);
  if (!conn) return conn;
  // What the checks above cannot see (a read-only mount seen only by SQLite, say).
  if (sqlite3_db_readonly(conn.value().handle(), "main") == 1) return fail(kReadOnlyFilePrefix + file.string());
  if (auto migrated = apply_migrations(conn.value(), migrations()); !migrated) return fail(migrated.error());
  return conn;
}

}  // namespace velmarind::db
