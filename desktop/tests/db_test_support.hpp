#pragma once
// Shared by the database tests: a throw-away application-data folder
// (through $XDG_DATA_HOME) and short helpers around the commands.

#include <grp.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>

#include "db/db.hpp"
#include "paths/app_data.hpp"

namespace velmarind::db::testing {

namespace fs = std::filesystem;

// One goal: its id, then its deleted_at (null for a live goal).
inline constexpr const char* kInsertGoal =
    "INSERT INTO goals (id, title, primary_sphere_id, secondary_sphere_ids, difficulty, bonus_xp, status, "
    "progress_mode, created_at, updated_at, deleted_at) VALUES (?1, 't', 's', '[]', 'easy', 0, 'active', 'auto', "
    "'c', 'u', ?2)";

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

template <typename T>
std::string error_of(const Result<T>& r) {
  return r.ok() ? "<ok>" : r.error();
}

// The user the permission tests run as when this process is root, which
// writes through file modes and so would prove nothing.
inline constexpr uid_t kOrdinaryUser = 65534;

// Hands a prepared tree to that user, so it can use what root made for it.
inline void give_to_ordinary_user(const fs::path& root) {
  if (::geteuid() != 0) return;
  EXPECT_EQ(::lchown(root.c_str(), kOrdinaryUser, kOrdinaryUser), 0) << root;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    EXPECT_EQ(::lchown(entry.path().c_str(), kOrdinaryUser, kOrdinaryUser), 0) << entry.path();
  }
}

// Runs `body` in a forked child and answers the text it returned (or how
// the child ended). With `ordinary`, a root process first becomes the
// ordinary user.
inline std::string in_child_process(const std::function<std::string()>& body, bool ordinary = false) {
  std::array<int, 2> fds{};
  if (::pipe(fds.data()) != 0) return "<no pipe>";
  const pid_t child = ::fork();
  if (child < 0) return "<no fork>";
  if (child == 0) {
    ::close(fds[0]);
    if (ordinary && ::geteuid() == 0 &&
        (::setgroups(0, nullptr) != 0 || ::setgid(kOrdinaryUser) != 0 || ::setuid(kOrdinaryUser) != 0)) {
      _exit(90);
    }
    if (ordinary && ::geteuid() == 0) _exit(91);
    const std::string out = body();
    const ssize_t n = ::write(fds[1], out.data(), out.size());
    _exit(n == static_cast<ssize_t>(out.size()) ? 0 : 92);
  }
  ::close(fds[1]);
  std::string out;
  std::array<char, 4096> buf{};
  for (ssize_t n; (n = ::read(fds[0], buf.data(), buf.size())) > 0;)
    out.append(buf.data(), static_cast<std::size_t>(n));
  ::close(fds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "<child ended with status " + std::to_string(status) + ">";
  return out;
}

inline std::string as_ordinary_user(const std::function<std::string()>& body) { return in_child_process(body, true); }

}  // namespace velmarind::db::testing
