// The web view's local storage (the device preferences) survives a restart.
// WebDriver sessions keep no website data, so this runs the app without one:
// a test page notes in the database what it found in local storage and
// writes its own value on the first run; the window is then closed the way
// a user closes it, and the app started again.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "db/db.hpp"
#include "support/x11_close.hpp"

extern char** environ;

namespace velmarind::testing {
namespace {

using nlohmann::json;
using namespace std::chrono_literals;

class LocalStorage : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/velmarind-storage-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    home_ = tmpl;
    setenv("XDG_DATA_HOME", home_.c_str(), 1);
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(home_, ec);
  }

  // The probe's rows once there are `n` of them, or what there was at the deadline
  // (generous: a loaded machine takes tens of seconds to start the web processes).
  json wait_for_rows(std::size_t n) {
    json rows = json::array();
    for (auto end = std::chrono::steady_clock::now() + 60s; std::chrono::steady_clock::now() < end;) {
      std::this_thread::sleep_for(100ms);
      if (!std::filesystem::exists(home_ / "com.quorvane.velmarind" / "velmarind" / "velmarind.db")) continue;
      db::DbState state;
      if (!db::db_init(state, std::nullopt)) continue;
      auto r = db::db_query(state, "SELECT found, wrote FROM storage_probe ORDER BY run", json::array());
      if (r && r.value().size() >= n) return r.value();
    }
    return rows;
  }

  // One run of the app: start, wait for the page's note, close the window.
  json run_once(std::size_t expected_rows) {
    char arg0[] = VELMARIND_STORAGE_PROBE_BINARY;
    char* argv[] = {arg0, nullptr};
    pid_t pid = -1;
    EXPECT_EQ(posix_spawn(&pid, arg0, nullptr, nullptr, argv, environ), 0);
    json rows = wait_for_rows(expected_rows);
    int asked = 0;
    for (int i = 0; i < 50 && asked == 0; ++i, std::this_thread::sleep_for(100ms)) asked = close_windows_of(pid);
    EXPECT_GT(asked, 0) << "the app showed no window";
    int status = 0;
    bool exited = false;
    for (int i = 0; i < 100 && !exited; ++i, std::this_thread::sleep_for(100ms)) exited = waitpid(pid, &status, WNOHANG) == pid;
    if (!exited) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
    }
    EXPECT_TRUE(exited) << "closing the window did not end the app";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    return rows;
  }

  std::filesystem::path home_;
};

TEST_F(LocalStorage, AValueWrittenInOneRunIsReadInTheNext) {
  const json first = run_once(1);
  ASSERT_EQ(first.size(), 1u) << first.dump();
  EXPECT_TRUE(first[0][0].is_null()) << "a fresh data folder starts with empty local storage";
  ASSERT_TRUE(first[0][1].is_string());

  const json second = run_once(2);
  ASSERT_EQ(second.size(), 2u) << second.dump();
  EXPECT_EQ(second[1][0], first[0][1]) << "the second run did not find the first run's value";
  EXPECT_TRUE(second[1][1].is_null());
}

// The interface restarts through the process service (after an update, say)
// right after it changed a device preference; the next start must find it.
TEST_F(LocalStorage, AValueWrittenJustBeforeARestartIsKept) {
  {
    db::DbState state;
    ASSERT_TRUE(db::db_init(state, std::nullopt).ok());
    ASSERT_TRUE(db::db_execute(state, "CREATE TABLE probe_restart (x)", json::array()).ok());
  }
  // Both runs happen in one process: the restart replaces its image.
  const json rows = run_once(2);
  ASSERT_EQ(rows.size(), 2u) << rows.dump();
  EXPECT_TRUE(rows[0][0].is_null());
  ASSERT_TRUE(rows[0][1].is_string());
  EXPECT_EQ(rows[1][0], rows[0][1]) << "the value written before the restart was lost";
}

}  // namespace
}  // namespace velmarind::testing
