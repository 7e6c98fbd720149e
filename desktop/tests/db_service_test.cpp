/*
 * Drives the database commands through a DbState as the application would: db_init finds or
 * creates the key file, opens the encrypted database and runs the migrations, after which
 * db_execute and db_query work on the connection it stored. The tests follow what happens when a
 * step fails: a key or folder that is refused leaves any earlier connection in place, a statement
 * error leaves the connection usable, and an exception inside a command shuts the state for good.
 * Error texts are compared in full, so a change of wording shows up here.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <stdexcept>

#include "db/data_dir.hpp"
#include "db/key_file.hpp"
#include "db/state.hpp"
#include "db_test_support.hpp"

namespace velmarind::db {
namespace {

using nlohmann::json;
using testing::TempDataHome;

constexpr const char* kWrongKey = "failed to open encrypted database (wrong key or corrupt file): file is not a database";

// home comes before state so that it outlives it. The state starts unopened, and each test calls
// db_init itself because many of them prepare the key file first.
class Service : public ::testing::Test {
 protected:
  TempDataHome home;
  DbState state;
};

TEST_F(Service, FirstStartCreatesKeyFolderAndDatabase) {
  ASSERT_FALSE(std::filesystem::exists(home.app_dir()));
  ASSERT_TRUE(db_init(state, std::nullopt).ok());

  const std::string key = testing::read_file(home.key_file());
  EXPECT_EQ(key.size(), 64u);
  EXPECT_EQ(key.find_first_not_of("0123456789abcdef"), std::string::npos) << key;
  struct stat st {};
  ASSERT_EQ(::stat(home.key_file().c_str(), &st), 0);
  // The mask drops the file type bits and leaves the permissions, which must allow the owner alone
  // to read and write.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_FALSE(std::filesystem::exists(home.app_dir() / ".dbkey.tmp"));

  const auto file = home.default_dir() / "velmarind.db";
  ASSERT_TRUE(std::filesystem::exists(file));
  EXPECT_EQ(testing::rows(state, "SELECT count(*) FROM __velmarind_migrations"), json::parse("[[12]]"));

  // The file on disk is ciphertext, not a plain SQLite file.
  const std::string head = testing::read_file(file).substr(0, 16);
  // The length is given because the plain SQLite header is 16 bytes with a zero at the end, which
  // a string built from the pointer alone would lose.
  EXPECT_NE(head, std::string("SQLite format 3\0", 16));

  // The next start uses the same key and the same file.
  testing::exec(state, "INSERT INTO sync_state VALUES ('k', 'v')");
  // Opened while state still has its connection, so the row has to be visible to a second
  // connection on the same file.
  DbState next;
  ASSERT_TRUE(db_init(next, std::nullopt).ok());
  EXPECT_EQ(testing::rows(next, "SELECT value FROM sync_state"), json::parse(R"([["v"]])"));
  EXPECT_EQ(testing::read_file(home.key_file()), key);
}

TEST_F(Service, KeyFileVariants) {
  const std::string digits = "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";
  std::string upper = digits;
  for (char& c : upper) c = static_cast<char>(std::toupper(c));
  struct Case {
    std::string content;
    std::string error;  // empty: opens
  };
  // A key is 64 hex digits in either case, with blanks around it ignored. The refused ones miss by
  // one thing each: 63 digits, 64 characters with a z, 65 digits, and an empty file, which counts
  // as malformed and not as absent. The last is 64 bytes long, but its final two are not UTF-8,
  // and that is reported ahead of the form.
  const Case cases[] = {
      {digits, ""},
      {digits + "\n", ""},
      {upper, ""},
      {"  " + upper + "\r\n", ""},
      {digits.substr(1), kMalformedKey},
      {digits.substr(1) + "z", kMalformedKey},
      {digits + "0", kMalformedKey},
      {"", kMalformedKey},
      {digits.substr(2) + "\xff\xfe", "stream did not contain valid UTF-8"},
  };
  for (const auto& c : cases) {
    // A home for each case, so that no key or database from the case before can affect the result.
    TempDataHome own;
    testing::write_file(own.key_file(), c.content);
    DbState fresh;
    auto r = db_init(fresh, std::nullopt);
    EXPECT_EQ(testing::error_of(r), c.error.empty() ? "<ok>" : c.error) << c.content;
    EXPECT_EQ(testing::read_file(own.key_file()), c.content) << "the key file is never rewritten";
    if (!c.error.empty()) {
      // The key is checked before the database is touched, so a refused key leaves no new file
      // behind.
      EXPECT_FALSE(std::filesystem::exists(own.default_dir() / "velmarind.db"));
      EXPECT_EQ(testing::error_of(db_execute(fresh, "SELECT 1", json::array())), kNotInitialized);
    }
  }
}

TEST_F(Service, UppercaseAndLowercaseKeysOpenTheSameDatabase) {
  const std::string lower(64, 'c');
  testing::write_file(home.key_file(), lower);
  ASSERT_TRUE(db_init(state, std::nullopt).ok());
  testing::exec(state, "INSERT INTO sync_state VALUES ('k', 'v')");
  // Replaces the key file with the same key in capitals plus a line end. The database opens only
  // if both texts stand for the same key bytes.
  testing::write_file(home.key_file(), std::string(64, 'C') + "\n");
  DbState again;
  ASSERT_TRUE(db_init(again, std::nullopt).ok());
  EXPECT_EQ(testing::rows(again, "SELECT value FROM sync_state"), json::parse(R"([["v"]])"));
}

TEST_F(Service, LeftoverTemporaryKeyFileIsReplaced) {
  // Stands for a start that was cut off while writing the key. The half-written file must neither
  // be used as a key nor block the creation of a new one.
  testing::write_file(home.app_dir() / ".dbkey.tmp", "half");
  ASSERT_TRUE(db_init(state, std::nullopt).ok());
  EXPECT_EQ(testing::read_file(home.key_file()).size(), 64u);
  EXPECT_FALSE(std::filesystem::exists(home.app_dir() / ".dbkey.tmp"));
}

TEST_F(Service, KeyWriterNeverReplacesAKey) {
  const auto dir = home.root() / "keys";
  std::filesystem::create_directories(dir);
  testing::write_file(dir / "taken", "old");
  struct Case {
    std::filesystem::path path;
    std::string error;
  };
  // The three outcomes: a new file, a name already in use, and a folder that does not exist. The
  // writer does not create the folder itself.
  const Case cases[] = {
      {dir / "fresh", "<ok>"},
      {dir / "taken", "File exists (os error 17)"},
      {dir / "missing" / "key", "No such file or directory (os error 2)"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(testing::error_of(write_key_file(c.path, "abc")), c.error) << c.path;
    auto tmp = c.path;
    // Appends to the file name; the / operator would make a child path instead. The temporary file
    // must be gone after failures too.
    tmp += ".tmp";
    EXPECT_FALSE(std::filesystem::exists(tmp)) << c.path;
  }
  EXPECT_EQ(testing::read_file(dir / "fresh"), "abc");
  // The refusal has to come without touching the content, since a lost key makes its database
  // unreadable.
  EXPECT_EQ(testing::read_file(dir / "taken"), "old");
  struct stat st {};
  ASSERT_EQ(::stat((dir / "fresh").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(Service, KeyFileThatCannotBeReadAnswersTheSystemText) {
  // A directory in the key's place exists but cannot be read as a file. It must give the system's
  // error and not be taken for a first start.
  std::filesystem::create_directories(home.key_file());
  EXPECT_EQ(testing::error_of(db_init(state, std::nullopt)), "Is a directory (os error 21)");
}

TEST_F(Service, LostKeyMakesANewOneAndLeavesTheOldDatabaseAlone) {
  ASSERT_TRUE(db_init(state, std::nullopt).ok());
  testing::exec(state, "INSERT INTO sync_state VALUES ('k', 'v')");
  const auto file = home.default_dir() / "velmarind.db";
  const std::string old_key = testing::read_file(home.key_file());
  // Kept to show that the failed open wrote nothing: the old database can still be read if its key
  // is found again.
  const std::string before = testing::read_file(file);
  std::filesystem::remove(home.key_file());

  DbState next;
  // The missing key file is replaced by a new key before the open is tried, so the call fails on
  // the database and still leaves a new key on disk.
  EXPECT_EQ(testing::error_of(db_init(next, std::nullopt)), kWrongKey);
  const std::string new_key = testing::read_file(home.key_file());
  EXPECT_EQ(new_key.size(), 64u);
  EXPECT_NE(new_key, old_key);
  EXPECT_EQ(testing::read_file(file), before);
}

// A database file cut to nothing beside the key that wrote it has lost the
// user's records: that is said, not covered by a new empty database.
TEST_F(Service, AnEmptyDatabaseFileBesideItsKeySaysTheDataIsMissing) {
  ASSERT_TRUE(db_init(state, std::nullopt).ok());
  testing::exec(state, "INSERT INTO sync_state VALUES ('k', 'v')");
  const auto file = home.default_dir() / "velmarind.db";
  std::filesystem::resize_file(file, 0);

  DbState next;
  EXPECT_EQ(testing::error_of(db_init(next, std::nullopt)),
            "stored data is missing: the database file is empty: " + file.string());
  // SQLite treats an empty file as a new database and would fill it at the first write, so the
  // size shows that the start stopped before that.
  EXPECT_EQ(std::filesystem::file_size(file), 0u);
  EXPECT_EQ(testing::error_of(db_execute(next, "SELECT 1", json::array())), kNotInitialized);
}

// Without a key nothing could have been stored in it, so a new install starts fresh.
TEST_F(Service, AnEmptyDatabaseFileWithoutAKeyStartsFresh) {
  // Only the database file is written, no key file. That is the one difference from the test
  // above, and it turns the same empty file from lost data into a fresh start.
  testing::write_file(home.default_dir() / "velmarind.db", "");
  ASSERT_EQ(testing::error_of(db_init(state, std::nullopt)), "<ok>");
  EXPECT_EQ(testing::rows(state, "SELECT count(*) FROM __velmarind_migrations"), json::parse("[[12]]"));
}

TEST_F(Service, CommandsBeforeInitAreRefused) {
  EXPECT_EQ(testing::error_of(db_execute(state, "SELECT 1", json::array())), kNotInitialized);
  auto q = db_query(state, "SELECT 1", json::array());
  // ASSERT, because error() below may only be read from a failed result.
  ASSERT_FALSE(q.ok());
  EXPECT_EQ(q.error(), kNotInitialized);
}

TEST_F(Service, StatementErrorsAnswerTheirTexts) {
  ASSERT_TRUE(db_init(state, std::nullopt).ok());
  testing::exec(state, "CREATE TABLE t (id TEXT PRIMARY KEY NOT NULL)");
  testing::exec(state, "INSERT INTO t VALUES ('a')");
  // Attaching would create this file.
  const std::string probe = (home.root() / "attached.db").string();
  struct Case {
    std::string sql;
    json params;
    const char* error;
  };
  // Parameter counts must match exactly in both directions; SQLite alone would read unbound ones
  // as NULL. VACUUM INTO meets the same limit as ATTACH because SQLite attaches the target file to
  // do its work. With two statements neither may run, or 'b' would be stored or 'a' deleted.
  const Case cases[] = {
      {"SELECT ?1, ?2", json::parse("[1]"), "Wrong number of parameters passed to query. Got 1, needed 2"},
      {"SELECT 1", json::parse("[1, 2]"), "Wrong number of parameters passed to query. Got 2, needed 0"},
      {"SELECT ? + ?", json::array(), "Wrong number of parameters passed to query. Got 0, needed 2"},
      {"INSERT INTO t VALUES ('a')", json::array(), "UNIQUE constraint failed: t.id"},
      {"INSERT INTO t VALUES (NULL)", json::array(), "NOT NULL constraint failed: t.id"},
      {"SELEC 1", json::array(), "near \"SELEC\": syntax error"},
      {"SELECT * FROM missing", json::array(), "no such table: missing"},
      {"ATTACH DATABASE '" + probe + "' AS other", json::array(), "too many attached databases - max 0"},
      {"VACUUM INTO '" + probe + "'", json::array(), "too many attached databases - max 0"},
      {"INSERT INTO t VALUES ('b'); DELETE FROM t", json::array(), "Multiple statements provided"},
      {"SELECT 1", json::parse(R"({"a": 1})"), "params must be an array"},
  };
  for (const auto& c : cases) {
    // Both commands must give the same text, as they take the same SQL and parameters.
    EXPECT_EQ(testing::error_of(db_execute(state, c.sql, c.params)), c.error) << "execute " << c.sql;
    auto q = db_query(state, c.sql, c.params);
    EXPECT_EQ(q.ok() ? "<ok>" : q.error(), c.error) << "query " << c.sql;
  }
  // Nothing above changed the table, and the connection still works.
  EXPECT_EQ(testing::rows(state, "SELECT id FROM t"), json::parse(R"([["a"]])"));
  EXPECT_FALSE(std::filesystem::exists(probe));
}

// A rekeyed database no longer opens with the key file at the next start.
TEST_F(Service, KeyAndCipherSettingsCannotBeChanged) {
  ASSERT_TRUE(db_init(state, std::nullopt).ok());
  testing::exec(state, "CREATE TABLE t (v)");
  testing::exec(state, "INSERT INTO t VALUES ('kept')");
  const std::string other_key = std::string(64, 'a');
  const std::string refused[] = {
      "PRAGMA rekey = 'another passphrase'",
      "PRAGMA rekey = \"x'" + other_key + "'\"",
      "PRAGMA main.rekey = 'another passphrase'",
      "PRAGMA ReKey = 'another passphrase'",
      "PRAGMA hexrekey = '" + other_key + "'",
      "PRAGMA key = 'another passphrase'",
      "PRAGMA textkey = 'another passphrase'",
      "PRAGMA cipher_page_size = 8192",
      "PRAGMA cipher_compatibility = 3",
      "PRAGMA kdf_iter = 1",
  };
  for (const auto& sql : refused) {
    EXPECT_EQ(testing::error_of(db_execute(state, sql, json::array())), "not authorized") << sql;
    auto q = db_query(state, sql, json::array());
    EXPECT_EQ(q.ok() ? "<ok>" : q.error(), "not authorized") << sql;
  }
  // Other pragmas still answer.
  EXPECT_EQ(testing::rows(state, "PRAGMA table_info(t)").size(), 1u);
  testing::exec(state, "PRAGMA user_version = 3");

  // The next start opens the same database with the key file.
  DbState next;
  ASSERT_TRUE(db_init(next, std::nullopt).ok());
  EXPECT_EQ(testing::rows(next, "SELECT v FROM t"), json::parse(R"([["kept"]])"));
}

TEST_F(Service, TrailingBlanksAndCommentsAreOneStatement) {
  ASSERT_TRUE(db_init(state, std::nullopt).ok());
  // What follows the semicolon is only blanks and a comment, so it does not count as a second
  // statement. Text with no statement at all succeeds and gives no rows.
  EXPECT_EQ(testing::rows(state, "SELECT 7;  -- the answer\n"), json::parse("[[7]]"));
  EXPECT_EQ(testing::rows(state, "  "), json::array());
  testing::exec(state, "/* nothing */");
}

TEST_F(Service, ReturningRunsThroughQueryButNotExecute) {
  ASSERT_TRUE(db_init(state, std::nullopt).ok());
  testing::exec(state, "CREATE TABLE t (id INTEGER PRIMARY KEY, name TEXT)");
  // RETURNING makes an INSERT produce rows, so it belongs to db_query. The ids 1 and 2 are given
  // by SQLite in the order of the values.
  EXPECT_EQ(testing::rows(state, "INSERT INTO t (name) VALUES (?1), (?2) RETURNING id, name", json::parse(R"(["a", "b"])")),
            json::parse(R"([[1, "a"], [2, "b"]])"));
  EXPECT_EQ(testing::error_of(db_execute(state, "INSERT INTO t (name) VALUES ('c') RETURNING id", json::array())),
            "Execute returned results - did you mean to call query?");
  EXPECT_EQ(testing::error_of(db_execute(state, "SELECT 1", json::array())),
            "Execute returned results - did you mean to call query?");
  // Counts a and b only, so the result does not depend on whether the INSERT of c, which answered
  // an error, left its row.
  EXPECT_EQ(testing::rows(state, "SELECT count(*) FROM t WHERE name IN ('a', 'b')"), json::parse("[[2]]"));
}

TEST_F(Service, SecondInitReplacesTheConnectionOnlyWhenItOpens) {
  const auto other = home.root() / "other";
  ASSERT_TRUE(db_init(state, std::nullopt).ok());
  testing::exec(state, "INSERT INTO sync_state VALUES ('where', 'default')");

  ASSERT_TRUE(db_init(state, other.string()).ok());
  // The row written before is in the default folder's file, so an empty result shows that the
  // connection now belongs to the other folder.
  EXPECT_EQ(testing::rows(state, "SELECT value FROM sync_state"), json::array());
  testing::exec(state, "INSERT INTO sync_state VALUES ('where', 'other')");

  // A failing second call keeps the connection in use.
  testing::write_file(home.key_file(), "broken");
  EXPECT_EQ(testing::error_of(db_init(state, std::nullopt)), kMalformedKey);
  // The key file is still broken here, yet the answer is about the folder: the folder is checked
  // before the key is read.
  EXPECT_EQ(testing::error_of(db_init(state, std::string("relative/dir"))), kBadDataDir);
  // Two failed calls later the other folder's row still answers, so the old connection is given up
  // only once a new one has opened.
  EXPECT_EQ(testing::rows(state, "SELECT value FROM sync_state"), json::parse(R"([["other"]])"));
}

TEST(ValidateDir, AbsolutePathsWithoutParentSteps) {
  struct Case {
    std::string text;
    bool ok;
  };
  // Only a whole step equal to .. is refused; ..x and y.. are ordinary names. A tilde is not
  // expanded and therefore counts as relative. The last text needs its length of 8 (5 for /data, 1
  // for the zero byte, 2 for /x), or it would end at the zero and look like a valid path.
  const Case cases[] = {
      {"/data/velmarind", true},
      {"/data/./velmarind/", true},
      {"/", true},
      {"/data/..x/y..", true},
      {"data", false},
      {"./data", false},
      {"", false},
      {"~/data", false},
      {"/data/../etc", false},
      {"/data/..", false},
      {"/data/../", false},
      {std::string("/data\0/x", 8), false},
  };
  for (const auto& c : cases) {
    auto r = validate_dir(c.text);
    EXPECT_EQ(r.ok(), c.ok) << c.text;
    if (!r.ok()) {
      EXPECT_EQ(r.error(), kBadDataDir);
    }
  }
}

TEST(DefaultDataDir, IsTheVelmarindFolderOfTheApplicationData) {
  const char* old = std::getenv("XDG_DATA_HOME");
  // Copied at once, because setenv may invalidate the pointer that getenv gave. old itself is
  // later used only to tell a set variable from an unset one.
  const std::string saved = old ? old : "";
  setenv("XDG_DATA_HOME", "/tmp/xdg-data", 1);
  auto dir = default_data_dir();
  // Restored before the checks, so a failing ASSERT cannot leave the changed variable to the tests
  // that follow.
  if (old) setenv("XDG_DATA_HOME", saved.c_str(), 1); else unsetenv("XDG_DATA_HOME");
  ASSERT_TRUE(dir.ok()) << dir.error();
  EXPECT_EQ(dir.value(), std::filesystem::path("/tmp/xdg-data/com.quorvane.velmarind/velmarind"));
}

TEST_F(Service, AThrowingCommandPoisonsTheState) {
  ASSERT_TRUE(db_init(state, std::nullopt).ok());
  // with_state catches the exception and answers its text as an ordinary error, but it also marks
  // the state, since a command that stopped halfway may have left it inconsistent.
  auto r = with_state<Result<void>>(state, [](std::optional<OpenDatabase>&) -> Result<void> {
    throw std::runtime_error("boom");
  });
  EXPECT_EQ(testing::error_of(r), "boom");
  EXPECT_EQ(testing::error_of(db_execute(state, "SELECT 1", json::array())), kPoisoned);
  // Not even db_init revives a poisoned state; going on takes a new DbState.
  EXPECT_EQ(testing::error_of(db_init(state, std::nullopt)), kPoisoned);
  EXPECT_EQ(testing::error_of(db_relocate(state, std::nullopt)), kPoisoned);
}

}  // namespace
}  // namespace velmarind::db
