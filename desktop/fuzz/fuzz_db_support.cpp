#include "fuzz_db_support.hpp"

#include <sqlite3.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "db/state.hpp"

namespace velmarind::fuzz {
namespace {

int g_steps_left = 0;

int spend(void*) { return --g_steps_left < 0 ? 1 : 0; }

std::filesystem::path& temp_root() {
  static std::filesystem::path root;
  return root;
}

void remove_temp_root() {
  std::error_code ec;
  std::filesystem::remove_all(temp_root(), ec);
}

db::DbState& open_database() {
  static db::DbState state;
  std::string tmpl = (std::filesystem::temp_directory_path() / "velmarind-fuzz-XXXXXX").string();
  if (mkdtemp(tmpl.data()) == nullptr) violated("cannot make a temporary folder");
  temp_root() = tmpl;
  std::atexit(remove_temp_root);
  setenv("XDG_DATA_HOME", tmpl.c_str(), 1);
  if (auto r = db::db_init(state, std::nullopt); !r) violated(r.error().c_str());

  sqlite3* handle = state.impl().open->conn.handle();
  sqlite3_progress_handler(handle, 1000, spend, nullptr);
  sqlite3_limit(handle, SQLITE_LIMIT_LENGTH, 1 << 20);
  sqlite3_limit(handle, SQLITE_LIMIT_SQL_LENGTH, 1 << 16);
  return state;
}

}  // namespace

db::DbState& fuzz_database() {
  static db::DbState& state = open_database();
  return state;
}

void reset_budget() { g_steps_left = 200; }

void violated(const char* what) {
  std::fprintf(stderr, "invariant violated: %s\n", what);
  std::abort();
}

}  // namespace velmarind::fuzz
