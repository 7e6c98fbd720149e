// A writer killed with SIGKILL in the middle of a stream of single-statement
// inserts must leave a sound database holding every insert it had answered.

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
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

// A file system through which the process dies at the n-th write SQLite
// makes: it wraps the default one and is installed as the default.
struct KillingFile {
  sqlite3_file base;
  sqlite3_file* real;
};

int g_writes_left = 0;
sqlite3_vfs* g_real_vfs = nullptr;
sqlite3_io_methods g_methods{};

int killing_write(sqlite3_file* f, const void* data, int n, sqlite3_int64 offset) {
  if (--g_writes_left == 0) ::raise(SIGKILL);
  sqlite3_file* real = reinterpret_cast<KillingFile*>(f)->real;
  return real->pMethods->xWrite(real, data, n, offset);
}

// The io methods after the first one forward to the real file.
#define FORWARD(name, ...)                                        \
  [](sqlite3_file* f, auto... a) {                                \
    sqlite3_file* real = reinterpret_cast<KillingFile*>(f)->real; \
    return real->pMethods->name(real, a...);                      \
  }

int killing_open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* out_flags) {
  auto* k = reinterpret_cast<KillingFile*>(file);
  k->real = static_cast<sqlite3_file*>(std::calloc(1, static_cast<std::size_t>(g_real_vfs->szOsFile)));
  const int rc = g_real_vfs->xOpen(g_real_vfs, name, k->real, flags, out_flags);
  if (rc != SQLITE_OK || k->real->pMethods == nullptr) {
    k->base.pMethods = nullptr;
    return rc;
  }
  g_methods = *k->real->pMethods;
  g_methods.iVersion = 1;  // no shared memory or memory mapping: neither is used here
  g_methods.xClose = [](sqlite3_file* f) {
    sqlite3_file* real = reinterpret_cast<KillingFile*>(f)->real;
    const int closed = real->pMethods->xClose(real);
    std::free(real);
    return closed;
  };
  g_methods.xRead = FORWARD(xRead);
  g_methods.xWrite = &killing_write;
  g_methods.xTruncate = FORWARD(xTruncate);
  g_methods.xSync = FORWARD(xSync);
  g_methods.xFileSize = FORWARD(xFileSize);
  g_methods.xLock = FORWARD(xLock);
  g_methods.xUnlock = FORWARD(xUnlock);
  g_methods.xCheckReservedLock = FORWARD(xCheckReservedLock);
  g_methods.xFileControl = FORWARD(xFileControl);
  g_methods.xSectorSize = FORWARD(xSectorSize);
  g_methods.xDeviceCharacteristics = FORWARD(xDeviceCharacteristics);
  k->base.pMethods = &g_methods;
  return rc;
}

void install_killing_vfs(int nth_write) {
  static sqlite3_vfs vfs;
  g_real_vfs = sqlite3_vfs_find(nullptr);
  vfs = *g_real_vfs;
  vfs.szOsFile = static_cast<int>(sizeof(KillingFile));
  vfs.zName = "killing";
  vfs.xOpen = &killing_open;
  g_writes_left = nth_write;
  sqlite3_vfs_register(&vfs, 1);
}

// A first start that dies anywhere while it makes the database leaves no
// empty database file behind, which the next start would have to take for
// lost records: the next start opens a database or makes one.
TEST(CrashSafety, AFirstStartKilledAtAnyWriteStartsCleanlyNextTime) {
  int killed = 0;
  // Every one of the first writes (the first transaction), then a spread of
  // the rest: a first start makes a few hundred.
  for (int nth = 1; nth < 2000; nth += nth < 12 ? 1 : 29) {
    testing::TempDataHome home;
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      install_killing_vfs(nth);
      DbState state;
      _exit(db_init(state, std::nullopt).ok() ? 0 : 2);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    if (WIFEXITED(status)) {
      ASSERT_EQ(WEXITSTATUS(status), 0);
      break;  // fewer writes than nth: every point was tried
    }
    ++killed;
    DbState state;
    ASSERT_EQ(testing::error_of(db_init(state, std::nullopt)), "<ok>") << "killed at write " << nth;
    EXPECT_EQ(testing::rows(state, "SELECT count(*) FROM __velmarind_migrations"), json::parse("[[12]]"));
  }
  EXPECT_GT(killed, 10);
}

}  // namespace
}  // namespace velmarind::db
