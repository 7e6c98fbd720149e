/*
 * Moves the database between folders with db_relocate and checks which file is open afterwards,
 * which bytes stayed where they were, and what a later db_init opens. The outcome depends on what
 * the target holds: an empty folder receives a copy, a database under the same key is taken over
 * if the current one has no user records, and otherwise the found file is kept under a backup
 * name. A failed move must leave the previous database open when it can be reopened. An fsync
 * defined here records flushed paths, so one test can check that the copy was flushed.
 */
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <mutex>
#include <vector>

#include "db/data_dir.hpp"
#include "db/key_file.hpp"
#include "db/migrations.hpp"
#include "db/open.hpp"
#include "db/state.hpp"
#include "db_test_support.hpp"

// Every fsync of this process is noted by the path it flushed, then done.
namespace {
// Guards g_synced. It is not recursive, and fsync below takes it, so a test must not hold it while
// calling code that may flush.
std::mutex g_synced_mutex;
std::vector<std::string> g_synced;
}  // namespace

// Defined in the test program itself, so calls that the dynamic linker resolves by name reach it
// before the C library's version. The path is noted before the real call, and the caller still
// gets the real result.
extern "C" int fsync(int fd) {
  using Fsync = int (*)(int);
  // RTLD_NEXT looks for the symbol after this object in the search order; a plain call to fsync
  // here would recurse without end. The lookup is done once.
  static const auto real = reinterpret_cast<Fsync>(::dlsym(RTLD_NEXT, "fsync"));
  std::array<char, 4096> path{};
  const std::string link = "/proc/self/fd/" + std::to_string(fd);
  // readlink does not end the text with a zero byte, so the length n is what bounds the path
  // below. Because the link gives a resolved path, tests have to compare it with a canonical one.
  const ssize_t n = ::readlink(link.c_str(), path.data(), path.size() - 1);
  if (n > 0) {
    std::lock_guard lock(g_synced_mutex);
    g_synced.emplace_back(path.data(), static_cast<std::size_t>(n));
  }
  return real(fd);
}

namespace velmarind::db {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing::TempDataHome;

// Takes two parameters: the goal's id, and a deletion time or null.
constexpr const char* kGoal = testing::kInsertGoal;

// Names come in no particular order, so tests check the count before using the first one. The
// folder has to exist, as the iterator throws otherwise.
std::vector<std::string> backups_in(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) {
    const std::string name = e.path().filename().string();
    // rfind with start position 0 can only match at the front, so this is a prefix test.
    if (name.rfind("velmarind.db.bak-", 0) == 0) names.push_back(name);
  }
  return names;
}

// custom is built from home.root(), so home has to stay declared above it. The fixture only names
// the custom folder; creating it is left to the test or to the code under test.
class Relocate : public ::testing::Test {
 protected:
  // Takes the state as a parameter so that a second DbState, standing for the next start, can be
  // read in the same way.
  json goals(DbState& s) { return testing::rows(s, "SELECT id FROM goals ORDER BY id"); }
  fs::path default_file() const { return home.default_dir() / "velmarind.db"; }

  TempDataHome home;
  DbState state;
  fs::path custom = home.root() / "custom";
};

TEST_F(Relocate, SameFolderOrALinkToItCopiesNothing) {
  ASSERT_TRUE(db_init(state, custom.string()).ok());
  testing::exec(state, kGoal, json::parse(R"(["g1", null])"));
  fs::create_directory_symlink(custom, home.root() / "link");

  // Three spellings of one folder: the path itself, a symlink to it, and the path with a trailing
  // dot step. Comparing the texts would treat the last two as moves, and a move onto itself would
  // risk the only copy.
  for (const fs::path& dir : {custom, home.root() / "link", custom / "."}) {
    EXPECT_EQ(testing::error_of(db_relocate(state, dir.string())), "<ok>") << dir;
    EXPECT_EQ(goals(state), json::parse(R"([["g1"]])")) << dir;
  }
  EXPECT_TRUE(backups_in(custom).empty());
  // The database was opened in the custom folder from the start, so nothing had a reason to create
  // the default one.
  EXPECT_FALSE(fs::exists(home.default_dir()));
}

TEST_F(Relocate, DefaultToEmptyCustomFolderCopiesAndOpensTheCopy) {
  ASSERT_TRUE(db_init(state, std::nullopt).ok());
  testing::exec(state, kGoal, json::parse(R"(["g1", null])"));
  // Whole files are compared by bytes, which shows both that the copy is exact and that the source
  // was not written to during the move.
  const std::string before = testing::read_file(default_file());

  ASSERT_EQ(testing::error_of(db_relocate(state, (custom / "nested").string())), "<ok>");
  EXPECT_EQ(testing::read_file(default_file()), before);
  EXPECT_EQ(testing::read_file(custom / "nested" / "velmarind.db"), before);

  // Writes go to the copy only.
  testing::exec(state, kGoal, json::parse(R"(["g2", null])"));
  EXPECT_EQ(testing::read_file(default_file()), before);

  // A fresh state opened on the same folder must see g2 too, so the write made after the move went
  // into the file and not just into the old connection.
  DbState next_start;
  ASSERT_TRUE(db_init(next_start, (custom / "nested").string()).ok());
  EXPECT_EQ(goals(next_start), json::parse(R"([["g1"], ["g2"]])"));
}

// The copy and its folder entry reach the disk before the switch, so a
// power cut cannot leave an empty file where the moved database should be.
TEST_F(Relocate, TheCopyIsOnDiskBeforeTheSwitch) {
  ASSERT_TRUE(db_init(state, std::nullopt).ok());
  testing::exec(state, kGoal, json::parse(R"(["g1", null])"));
  fs::create_directories(custom);
  // Resolved because fsync above records paths from /proc, where symlinks in the temporary path
  // are already followed.
  const fs::path target = fs::canonical(custom);
  {
    // The inner block releases the lock before db_relocate runs; its flushes lock the same mutex
    // on this thread and would otherwise deadlock.
    std::lock_guard lock(g_synced_mutex);
    g_synced.clear();
  }
  ASSERT_EQ(testing::error_of(db_relocate(state, custom.string())), "<ok>");
  std::lock_guard lock(g_synced_mutex);
  const auto synced = [&](const fs::path& p) {
    return std::find(g_synced.begin(), g_synced.end(), p.string()) != g_synced.end();
  };
  EXPECT_TRUE(synced(target / "velmarind.db"));
  // Flushing a file does not cover its name in the directory, so the folder needs a flush of its
  // own.
  EXPECT_TRUE(synced(target));
}

TEST_F(Relocate, BackToDefaultKeepsTheEarlierFileUnderABackupName) {
  ASSERT_TRUE(db_init(state, std::nullopt).ok());
  ASSERT_EQ(testing::error_of(db_relocate(state, custom.string())), "<ok>");
  // A deleted goal still counts as the user's data.
  testing::exec(state, kGoal, json::parse(R"(["g1", "2024-01-01T00:00:00.000Z"])"));
  // Read after the first move, when the default file is no longer in use, so these are the bytes
  // the backup must hold.
  const std::string earlier = testing::read_file(default_file());

  // Taken before the move, which gives a lower bound for the number in the backup's name.
  const auto from = std::stoll(bookkeeping_timestamp());
  ASSERT_EQ(testing::error_of(db_relocate(state, std::nullopt)), "<ok>");
  EXPECT_EQ(goals(state), json::parse(R"([["g1"]])"));

  const auto backups = backups_in(home.default_dir());
  ASSERT_EQ(backups.size(), 1u);
  const std::string stamp = backups[0].substr(std::string("velmarind.db.bak-").size());
  // Checked before stoll, which would quietly stop at the first character that is not a digit.
  ASSERT_EQ(stamp.find_first_not_of("0123456789"), std::string::npos) << stamp;
  EXPECT_GE(std::stoll(stamp), from);
  EXPECT_EQ(testing::read_file(home.default_dir() / backups[0]), earlier);
  // Moving away copies the source and does not delete it.
  EXPECT_TRUE(fs::exists(custom / "velmarind.db"));
}

// The inner block closes the first database before the move. Both states share one home and
// therefore one key file, which is what lets the found database open and be taken over.
TEST_F(Relocate, FreshInstallTakesOverADatabaseWithItsKey) {
  {
    DbState elsewhere;
    ASSERT_TRUE(db_init(elsewhere, custom.string()).ok());
    testing::exec(elsewhere, kGoal, json::parse(R"(["mine", null])"));
  }
  ASSERT_TRUE(db_init(state, std::nullopt).ok());
  testing::exec(state, "INSERT INTO sync_state VALUES ('only', 'settings')");  // not one of the record tables
  const std::string found = testing::read_file(custom / "velmarind.db");

  ASSERT_EQ(testing::error_of(db_relocate(state, custom.string())), "<ok>");
  EXPECT_EQ(goals(state), json::parse(R"([["mine"]])"));
  // The settings row stayed behind in the default file. Its absence shows that the found database
  // is open, not a mixture of the two.
  EXPECT_EQ(testing::rows(state, "SELECT count(*) FROM sync_state"), json::parse("[[0]]"));
  EXPECT_TRUE(backups_in(custom).empty());
  EXPECT_EQ(testing::read_file(custom / "velmarind.db"), found);
}

// One row in `table`, every required column given a placeholder.
void insert_placeholder_row(DbState& s, const std::string& table) {
  // Columns that may be null or have a default are left out, so the row stays valid for tables
  // with different columns. For required columns a and b the statement becomes ("a", "b") VALUES
  // ('1', '1').
  const json required = testing::rows(
      s, "SELECT name FROM pragma_table_info(?1) WHERE \"notnull\" = 1 AND dflt_value IS NULL", json::array({table}));
  std::string names;
  std::string values;
  for (const auto& column : required) {
    names += (names.empty() ? "\"" : ", \"") + column[0].get<std::string>() + "\"";
    values += values.empty() ? "'1'" : ", '1'";
  }
  // A table name cannot be a bound parameter, so it is quoted into the text; the callers pass
  // fixed names.
  testing::exec(s, "INSERT INTO \"" + table + "\" (" + names + ") VALUES (" + values + ")");
}

// A database holding any of the user's records is copied over a database
// found in the target folder, which is kept under a backup name; one with
// none takes the found database over.
TEST_F(Relocate, ARecordInAnyOfTheRecordTablesCountsAsTheUsersData) {
  for (const char* table : {"goals", "tasks", "habits", "rewards", "blocks"}) {
    // A device of its own each time: a move is remembered by the device.
    TempDataHome device;
    const fs::path from = device.root() / "from";
    const fs::path to = device.root() / "to";
    {
      DbState found;
      ASSERT_TRUE(db_init(found, to.string()).ok());
      testing::exec(found, kGoal, json::parse(R"(["theirs", null])"));
    }
    DbState mine;
    ASSERT_TRUE(db_init(mine, from.string()).ok());
    insert_placeholder_row(mine, table);

    ASSERT_EQ(testing::error_of(db_relocate(mine, to.string())), "<ok>") << table;
    // One backup means the found database was set aside, not taken over.
    EXPECT_EQ(backups_in(to).size(), 1u) << table << " did not count as the user's data";
    EXPECT_EQ(testing::rows(mine, "SELECT count(*) FROM \"" + std::string(table) + "\""), json::parse("[[1]]"))
        << table;
    // The placeholder row's id is '1', so goals lists it when goals is the table under test. For
    // the other tables the list must be empty, since "theirs" belongs to the database that was set
    // aside.
    EXPECT_EQ(goals(mine), std::string(table) == "goals" ? json::parse(R"([["1"]])") : json::array()) << table;
  }
}

// The page stores the chosen folder only once the move has answered; a
// process killed in between must still find the moved database next time.
TEST_F(Relocate, AKillRightAfterTheMoveStillOpensTheMovedDatabase) {
  // Nothing is open in this process yet: an SQLite connection must not be carried across a fork.
  // The child inherits home and works on the same folders.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    DbState s;
    // _exit skips destructors, so the child cannot tear down the home that the parent still needs.
    // Each step has its own code, which the parent prints if the child ends without being killed.
    if (!db_init(s, std::nullopt).ok()) _exit(2);
    if (!db_execute(s, kGoal, json::parse(R"(["before", null])")).ok()) _exit(3);
    if (!db_relocate(s, custom.string()).ok()) _exit(4);
    if (!db_execute(s, kGoal, json::parse(R"(["after", null])")).ok()) _exit(5);
    ::raise(SIGKILL);
    _exit(6);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself with " << WEXITSTATUS(status);

  // What the page remembered: no folder at all.
  ASSERT_EQ(testing::error_of(db_init(state, std::nullopt)), "<ok>");
  // "after" was written once the move had finished, so seeing it proves that the custom folder's
  // file was opened although db_init was given no folder.
  EXPECT_EQ(goals(state), json::parse(R"([["after"], ["before"]])"));
}

// A move back to the default folder is remembered the same way, and a record
// that names no usable folder leaves the choice to the page.
TEST_F(Relocate, TheLastMoveDecidesWhichFolderOpens) {
  ASSERT_TRUE(db_init(state, std::nullopt).ok());
  ASSERT_EQ(testing::error_of(db_relocate(state, custom.string())), "<ok>");
  testing::exec(state, kGoal, json::parse(R"(["moved", null])"));
  ASSERT_EQ(testing::error_of(db_relocate(state, std::nullopt)), "<ok>");
  testing::exec(state, kGoal, json::parse(R"(["back", null])"));

  DbState stale;  // the page still remembers the custom folder
  auto opened = db_init(stale, custom.string());
  ASSERT_EQ(testing::error_of(opened), "<ok>");
  // db_init answers the folder it really opened, with nullopt for the default one, so the caller
  // can correct what it remembers.
  EXPECT_EQ(opened.value(), std::nullopt);
  EXPECT_EQ(goals(stale), json::parse(R"([["back"], ["moved"]])"));

  testing::write_file(home.app_dir() / ".datadir", "relative/folder");
  DbState unusable;
  opened = db_init(unusable, custom.string());
  ASSERT_EQ(testing::error_of(opened), "<ok>");
  EXPECT_EQ(opened.value(), custom.string());
  // "back" was written after the return to the default folder, so the custom file holds only
  // "moved".
  EXPECT_EQ(goals(unusable), json::parse(R"([["moved"]])"));
}

// A move onto a disk too small for the copy says the disk is full, and the
// previous database is open again. The small disk is a tmpfs mounted in a
// mount namespace of the child's own.
TEST_F(Relocate, AFullDiskIsNamedAndRolledBack) {
  if (::geteuid() != 0) GTEST_SKIP() << "mounting a small tmpfs needs root";
  ASSERT_TRUE(db_init(state, std::nullopt).ok());
  testing::exec(state, kGoal, json::parse(R"(["g1", null])"));
  const fs::path full = home.root() / "full";
  fs::create_directories(full);

  // The unshare and mount happen in the child, so this process keeps its own view of the file
  // system. The child also opens its own DbState instead of using the inherited one.
  const std::string seen = testing::in_child_process([&] {
    // The new namespace is made private before the mount, or a shared root would pass the tmpfs on
    // to the parent's namespace.
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("tmpfs", full.c_str(), "tmpfs", 0, "size=64k") != 0) {
      return std::string("<no tmpfs>");
    }
    DbState s;
    if (!db_init(s, std::nullopt).ok()) return std::string("<no database>");
    std::string out = testing::error_of(db_relocate(s, (full / "data").string()));
    const auto kept = db_query(s, "SELECT id FROM goals", json::array());
    return out + "\n" + (kept.ok() ? kept.value().dump() : kept.error());
  });
  // An environment that forbids the mount skips the test; only a real answer from the move is
  // judged.
  if (seen == "<no tmpfs>") GTEST_SKIP() << "no mount namespace here";
  EXPECT_EQ(seen, "No space left on device (os error 28)\n[[\"g1\"]]");
}

TEST_F(Relocate, DatabaseUnderAnotherKeyMakesWay) {
  // The lambda's connection is closed when it returns, before read_file looks at the path, so the
  // bytes are the finished file. The key is 64 hex digits and thus well formed, just not the one
  // in this home's key file.
  const std::string foreign = testing::read_file([&] {
    auto other = open_and_migrate(custom, std::string(64, 'e'));
    EXPECT_TRUE(other.ok());
    return custom / "velmarind.db";
  }());
  ASSERT_TRUE(db_init(state, std::nullopt).ok());

  ASSERT_EQ(testing::error_of(db_relocate(state, custom.string())), "<ok>");
  const auto backups = backups_in(custom);
  ASSERT_EQ(backups.size(), 1u);
  EXPECT_EQ(testing::read_file(custom / backups[0]), foreign);
  // The current database has no records either, yet the foreign one is not taken over as in the
  // fresh install case: this key cannot open it.
  EXPECT_EQ(goals(state), json::array());
  EXPECT_EQ(testing::rows(state, "SELECT count(*) FROM __velmarind_migrations"), json::parse("[[12]]"));
}

TEST_F(Relocate, FailuresAfterClosingReopenThePreviousDatabase) {
  ASSERT_TRUE(db_init(state, std::nullopt).ok());
  testing::exec(state, kGoal, json::parse(R"(["g1", null])"));
  testing::write_file(home.root() / "plain-file", "x");

  // A path step that is a regular file makes creating the folder fail whatever the user's
  // permissions are.
  EXPECT_EQ(testing::error_of(db_relocate(state, (home.root() / "plain-file" / "db").string())),
            "Not a directory (os error 20)");
  EXPECT_EQ(goals(state), json::parse(R"([["g1"]])"));
}

TEST_F(Relocate, RefusedBeforeAnythingCloses) {
  ASSERT_TRUE(db_init(state, std::nullopt).ok());
  testing::exec(state, kGoal, json::parse(R"(["g1", null])"));
  // Two relative paths and one absolute path with a parent step.
  for (const char* dir : {"data", "./data", "/tmp/../data"}) {
    EXPECT_EQ(testing::error_of(db_relocate(state, std::string(dir))), kBadDataDir) << dir;
  }
  testing::write_file(home.key_file(), "not a key");
  // The key is read before the connection closes, so a broken key file ends the move with no
  // folder created and the old connection still answering.
  EXPECT_EQ(testing::error_of(db_relocate(state, custom.string())), kMalformedKey);
  EXPECT_FALSE(fs::exists(custom));
  EXPECT_EQ(goals(state), json::parse(R"([["g1"]])"));
}

TEST_F(Relocate, WithoutAnOpenDatabaseTheDefaultFolderIsTheCurrentOne) {
  // db_init was never called and the default folder does not exist, so there is nothing to copy
  // and the target gets a new database with its 12 migrations.
  ASSERT_EQ(testing::error_of(db_relocate(state, custom.string())), "<ok>");
  EXPECT_TRUE(fs::exists(custom / "velmarind.db"));
  EXPECT_FALSE(fs::exists(home.default_dir()));
  EXPECT_EQ(testing::rows(state, "SELECT count(*) FROM __velmarind_migrations"), json::parse("[[12]]"));
}

TEST_F(Relocate, WhenTheRollBackFailsTooNothingIsOpen) {
  ASSERT_TRUE(db_init(state, custom.string()).ok());
  // Overwrites the current file, so that reopening it after the failed move must fail as well.
  testing::write_file(custom / "velmarind.db", std::string(4096, 'z'));  // damaged behind our back
  testing::write_file(home.root() / "plain-file", "x");

  // The answer names what stopped the move, not the later failure to go back.
  EXPECT_EQ(testing::error_of(db_relocate(state, (home.root() / "plain-file" / "db").string())),
            "Not a directory (os error 20)");
  EXPECT_EQ(testing::error_of(db_execute(state, "SELECT 1", json::array())), kNotInitialized);
  // The state is empty but still usable: a later db_init can open another folder with it.
  ASSERT_TRUE(db_init(state, std::nullopt).ok());
  EXPECT_EQ(testing::error_of(db_execute(state, "CREATE TABLE t (x)", json::array())), "<ok>");
}

}  // namespace
}  // namespace velmarind::db
