// A writer killed with SIGKILL in the middle of a stream of single-statement
// inserts must leave a sound database holding every insert it had answered.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <set>
#include <string>

#include "db_test_support.hpp"

namespace velmarind::db {
namespace {

using nlohmann::json;

// Runs in the forked child: insert forever, reporting each answered id.
[[noreturn]] void write_forever(const std::string& folder, int out_fd) {
  DbState state;
  if (!db_init(state, folder).ok()) _exit(2);
  for (long id = 0;; ++id) {
    auto r = db_execute(state, "INSERT INTO sync_state (key, value) VALUES (?1, ?2)",
                        json::array({std::to_string(id), std::string(200, 'v')}));
    if (!r.ok()) _exit(3);
    const std::string line = std::to_string(id) + "\n";
    if (::write(out_fd, line.data(), line.size()) != static_cast<ssize_t>(line.size())) _exit(4);
  }
}

TEST(CrashSafety, KilledWriterLosesNothingItReported) {
  testing::TempDataHome home;
  const std::string folder = (home.root() / "data").string();
  std::set<std::string> reported;

  for (const int wanted : {1, 17, 150, 600}) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(fds[0]);
      write_forever(folder, fds[1]);
    }
    ::close(fds[1]);
    FILE* in = ::fdopen(fds[0], "r");
    ASSERT_NE(in, nullptr);
    char line[64];
    for (int seen = 0; seen < wanted && std::fgets(line, sizeof line, in) != nullptr; ++seen) {
      std::string id(line);
      id.pop_back();
      reported.insert(id);
    }
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "writer stopped by itself with " << WEXITSTATUS(status);
    // Ids answered after our last read still count: the writer reported them.
    while (std::fgets(line, sizeof line, in) != nullptr) {
      std::string id(line);
      if (!id.empty() && id.back() == '\n') {
        id.pop_back();
        reported.insert(id);
      }
    }
    std::fclose(in);

    DbState state;
    ASSERT_TRUE(db_init(state, folder).ok());
    EXPECT_EQ(testing::rows(state, "PRAGMA integrity_check"), json::parse(R"([["ok"]])"));
    std::set<std::string> stored;
    for (const auto& row : testing::rows(state, "SELECT key FROM sync_state")) stored.insert(row[0].get<std::string>());
    for (const auto& id : reported) ASSERT_TRUE(stored.count(id)) << "lost id " << id << " after " << wanted;
    // Each writer counts from 0 again, so the next round starts empty.
    testing::exec(state, "DELETE FROM sync_state");
    reported.clear();
  }
}

}  // namespace
}  // namespace velmarind::db
