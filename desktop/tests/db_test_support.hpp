#pragma once
// Shared by the database tests: a throw-away application-data folder
// (through $XDG_DATA_HOME) and short helpers around the commands.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "db/db.hpp"
#include "paths/app_data.hpp"

namespace velmarind::db::testing {

namespace fs = std::filesystem;

class TempDataHome {
 public:
  TempDataHome() {
    std::string tmpl = (fs::temp_directory_path() / "velmarind-db-XXXXXX").string();
    root_ = fs::path(mkdtemp(tmpl.data()));
    if (const char* old = std::getenv("XDG_DATA_HOME")) saved_ = old;
    setenv("XDG_DATA_HOME", (root_ / "share").c_str(), 1);
  }
  ~TempDataHome() {
    if (saved_) {
      setenv("XDG_DATA_HOME", saved_->c_str(), 1);
    } else {
      unsetenv("XDG_DATA_HOME");
    }
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  TempDataHome(const TempDataHome&) = delete;
  TempDataHome& operator=(const TempDataHome&) = delete;

  [[nodiscard]] const fs::path& root() const { return root_; }
  [[nodiscard]] fs::path app_dir() const { return paths::app_data_dir().value(); }
  [[nodiscard]] fs::path key_file() const { return app_dir() / ".dbkey"; }
  [[nodiscard]] fs::path default_dir() const { return app_dir() / "velmarind"; }

 private:
  fs::path root_;
  std::optional<std::string> saved_;
};

inline std::string read_file(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void write_file(const fs::path& p, const std::string& text) {
  fs::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << text;
}

// Answers the rows, failing the test on an error.
inline nlohmann::json rows(DbState& state, std::string_view sql, nlohmann::json params = nlohmann::json::array()) {
  auto r = db_query(state, sql, params);
  EXPECT_TRUE(r.ok()) << sql << ": " << (r.ok() ? "" : r.error());
  return r.ok() ? r.value() : nlohmann::json::array();
}

inline void exec(DbState& state, std::string_view sql, nlohmann::json params = nlohmann::json::array()) {
  auto r = db_execute(state, sql, params);
  EXPECT_TRUE(r.ok()) << sql << ": " << (r.ok() ? "" : r.error());
}

inline std::string error_of(const Result<void>& r) { return r.ok() ? "<ok>" : r.error(); }

}  // namespace velmarind::db::testing
