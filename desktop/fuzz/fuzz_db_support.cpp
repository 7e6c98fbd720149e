/*
 * Gives a fuzz target one database per process. The first request for it creates a temporary
 * folder, points XDG_DATA_HOME there, and only then opens the database and arms its connection.
 * SQLite's progress handler counts down a global step counter, so callers refill it before each
 * statement.
 */
#include "fuzz_db_support.hpp"

#include <sqlite3.h>
#include <stdlib.h>

#include <cstdio>
#include <string>

#include "db/state.hpp"

namespace velmarind::fuzz {
namespace {

int g_steps_left = 0;

// A non-zero return makes SQLite interrupt the running statement.
int spend(void*) { return --g_steps_left < 0 ? 1 : 0; }

std::filesystem::path make_data_home() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "velmarind-fuzz-XXXXXX").string();
  if (mkdtemp(tmpl.data()) == nullptr) violated("cannot make a temporary folder");
  static std::filesystem::path root = tmpl;
  // atexit takes a plain function pointer, so the lambda cannot capture and the path has to be
  // static.
  std::atexit([] {
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  });
  setenv("XDG_DATA_HOME", tmpl.c_str(), 1);
  return root;
}

db::DbState& open_database() {
  static db::DbState state;
  (void)fuzz_data_home();
  if (auto r = db::db_init(state, std::nullopt); !r) violated(r.error().c_str());
  arm(state);
  return state;
}

}  // namespace

const std::filesystem::path& fuzz_data_home() {
  static const std::filesystem::path root = make_data_home();
  return root;
}

db::DbState& fuzz_database() {
  static db::DbState& state = open_database();
  return state;
}

// At one handler call per about 1000 virtual-machine instructions, 200 steps allow roughly 200,000
// instructions.
void reset_budget() { g_steps_left = 200; }

void arm(db::DbState& state) {
  auto& impl = state.impl();
  if (impl.open) {
    sqlite3* handle = impl.open->conn.handle();
    sqlite3_progress_handler(handle, 1000, spend, nullptr);
    sqlite3_limit(handle, SQLITE_LIMIT_LENGTH, 1 << 20);
    sqlite3_limit(handle, SQLITE_LIMIT_SQL_LENGTH, 1 << 16);
  }
  reset_budget();
}

void violated(const char* what) {
  std::fprintf(stderr, "invariant violated: %s\n", what);
  std::abort();
}

}  // namespace velmarind::fuzz
