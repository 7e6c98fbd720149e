// Moving the database to another folder while the program runs. The file is
// copied, never moved; a database already in the target folder is either
// taken over or kept under a backup name, never deleted.

#include <array>
#include <chrono>

#include "common/durable_file.hpp"
#include "common/os_error.hpp"
#include "db/data_dir.hpp"
#include "db/db.hpp"
#include "db/folder_record.hpp"
#include "db/key_file.hpp"
#include "db/open.hpp"
#include "db/state.hpp"

namespace velmarind::db {
namespace {

namespace fs = std::filesystem;

// Tables that show whether a database holds the user's own records.
constexpr std::array<const char*, 5> kProbeTables{"goals", "tasks", "habits", "rewards", "blocks"};

bool same_folder(const fs::path& a, const fs::path& b) {
  std::error_code ea;
  std::error_code eb;
  const fs::path ca = fs::canonical(a, ea);
  const fs::path cb = fs::canonical(b, eb);
  if (ea && eb) return true;  // neither resolves
  if (ea || eb) return false;
  return ca == cb;
}

bool holds_records(sqlite::Connection& conn) {
  for (const char* table : kProbeTables) {
    auto stmt = sqlite::Statement::prepare(conn, std::string("SELECT EXISTS(SELECT 1 FROM ") + table + ")");
    if (!stmt) continue;  // unreadable counts as empty
    auto step = stmt.value().step();
    if (step && step.value() == sqlite::Step::Row && stmt.value().column(0) == 1) return true;
  }
  return false;
}

std::string backup_name() {
  const auto since = std::chrono::system_clock::now().time_since_epoch();
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(since).count();
  return std::string(kDatabaseFileName) + ".bak-" + (ms < 0 ? "0" : std::to_string(ms));
}

// Brings a database into `target` and opens it; the old connection is
// already closed.
Result<sqlite::Connection> move_database(const fs::path& current, const fs::path& target, std::string_view key) {
  std::error_code ec;
  fs::create_directories(target, ec);
  if (ec) return fail(os_error_text(ec));
  // Neither a copy nor a database found there may end up opened read-only.
  if (auto writable = check_writable(target); !writable) return fail(writable.error());

  const fs::path old_file = current / kDatabaseFileName;
  const fs::path new_file = target / kDatabaseFileName;
  const bool old_exists = fs::exists(old_file, ec);

  if (old_exists && !same_folder(current, target)) {
    if (!fs::exists(new_file, ec)) {
      if (auto copied = copy_file_durably(old_file, new_file); !copied) return fail(copied.error());
    } else {
      // A fresh installation takes over a database it can open in the target.
      bool old_is_empty = false;
      if (auto old_conn = open_and_migrate(current, key)) old_is_empty = !holds_records(old_conn.value());
      if (old_is_empty) {
        if (auto adopted = open_and_migrate(target, key)) return adopted;
      }
      fs::rename(new_file, target / backup_name(), ec);
      if (ec) return fail(os_error_text(ec));
      if (auto copied = copy_file_durably(old_file, new_file); !copied) return fail(copied.error());
    }
  }
  return open_and_migrate(target, key);
}

}  // namespace

Result<void> db_relocate(DbState& state, const std::optional<std::string>& new_dir) {
  auto target = new_dir ? validate_dir(*new_dir) : default_data_dir();
  if (!target) return fail(target.error());

  return with_state<Result<void>>(state, [&](std::optional<OpenDatabase>& open) -> Result<void> {
    fs::path current;
    if (open) {
      current = open->folder;
    } else {
      auto fallback = default_data_dir();
      if (!fallback) return fail(fallback.error());
      current = fallback.value();
    }
    auto key = get_or_create_key();
    if (!key) return fail(key.error());

    open.reset();
    auto moved = move_database(current, target.value(), key.value().text);
    if (moved) {
      // Recorded before the answer, which is when the page stores its copy.
      auto recorded = write_folder_record(new_dir ? FolderChoice(target.value()) : FolderChoice());
      if (recorded) {
        open.emplace(OpenDatabase{std::move(moved.value()), target.value()});
        return {};
      }
      moved = fail(recorded.error());
    }
    if (auto back = open_and_migrate(current, key.value().text)) {
      open.emplace(OpenDatabase{std::move(back.value()), current});
    }
    return fail(moved.error());
  });
}

}  // namespace velmarind::db
