#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "db/db.hpp"
#include "encoding/base64.hpp"
#include "paths/app_data.hpp"
#include "services/file_access.hpp"
#include "support/scratch_dir.hpp"
#include "support/service_calls.hpp"

namespace velmarind::services {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using velmarind::testing::call;
using velmarind::testing::read_file;
using velmarind::testing::ScratchDir;
using velmarind::testing::write_file;

class FileAccess : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* old = std::getenv("XDG_DATA_HOME");
    saved_ = old ? std::optional<std::string>(old) : std::nullopt;
    ::setenv("XDG_DATA_HOME", (dir_ / "xdg").c_str(), 1);
    data_ = dir_ / "xdg" / paths::kBundleIdentifier / "velmarind";
    fs::create_directories(data_);
    scope_ = std::make_shared<acl::FsScope>(data_);
    install_file_access(fs_, scope_);
    install_paths(path_);
  }
  void TearDown() override {
    if (saved_) ::setenv("XDG_DATA_HOME", saved_->c_str(), 1);
    else ::unsetenv("XDG_DATA_HOME");
  }

  ScratchDir dir_;
  std::optional<std::string> saved_;
  fs::path data_;
  std::shared_ptr<acl::FsScope> scope_;
  bridge::Service fs_{"fs"};
  bridge::Service path_{"path"};
};

TEST_F(FileAccess, ScopeDecidesWhatMayBeReadAndWritten) {
  write_file(dir_ / "outside" / "secret.txt", "secret");
  write_file(dir_ / "picked" / "export.json", "{}");
  write_file(dir_ / "folder" / "inner" / "a.json", "[]");
  fs::create_symlink(dir_ / "outside", data_ / "link");
  ASSERT_TRUE(scope_->add_picked(dir_ / "picked" / "export.json").ok());
  ASSERT_TRUE(scope_->add_picked(dir_ / "folder").ok());

  struct Case {
    const char* name;
    fs::path path;
    bool allowed;
  };
  const Case cases[] = {
      {"inside the data folder", data_ / "notes.json", true},
      {"deeper inside", data_ / "backups" / "b.json", true},
      {"outside", dir_ / "outside" / "secret.txt", false},
      {"dot-dot out of the data folder", data_ / ".." / ".." / ".." / "outside" / "secret.txt", false},
      {"symlink escape", data_ / "link" / "secret.txt", false},
      {"picked file", dir_ / "picked" / "export.json", true},
      {"sibling of the picked file", dir_ / "picked" / "other.json", false},
      {"below a picked folder", dir_ / "folder" / "inner" / "a.json", true},
  };
  for (const auto& c : cases) {
    fs::create_directories(c.path.parent_path());
    const auto wrote = call(fs_, "write_file", {{"path", c.path.string()}, {"data", "é"}, {"encoding", "utf8"}});
    const auto read = call(fs_, "read_file", {{"path", c.path.string()}, {"encoding", "utf8"}});
    if (c.allowed) {
      ASSERT_TRUE(wrote.ok()) << c.name << ": " << wrote.error();
      ASSERT_TRUE(read.ok()) << c.name << ": " << read.error();
      EXPECT_EQ(read.value(), "é") << c.name;
    } else {
      ASSERT_FALSE(wrote.ok()) << c.name;
      ASSERT_FALSE(read.ok()) << c.name;
      EXPECT_NE(wrote.error().find("forbidden path"), std::string::npos) << c.name << ": " << wrote.error();
      EXPECT_NE(read.error().find("forbidden path"), std::string::npos) << c.name << ": " << read.error();
    }
  }
  EXPECT_EQ(read_file(dir_ / "outside" / "secret.txt"), "secret");
}

TEST_F(FileAccess, BytesTravelAsBase64ByDefault) {
  const std::string bytes("\x00\xff\x10 binary\n", 11);
  const auto path = (data_ / "blob.bin").string();
  ASSERT_TRUE(call(fs_, "write_file", {{"path", path}, {"data", encoding::base64_encode(bytes)}}).ok());
  EXPECT_EQ(read_file(path), bytes);
  const auto read = call(fs_, "read_file", {{"path", path}});
  ASSERT_TRUE(read.ok()) << read.error();
  EXPECT_EQ(encoding::base64_decode(read.value().get<std::string>()), bytes);
}

TEST_F(FileAccess, BadRequestsFailClearlyAndLoseNothing) {
  const auto path = (data_ / "kept.json").string();
  write_file(path, "old");
  write_file(data_ / "latin1.txt", "caf\xe9");
  struct Case {
    const char* command;
    json args;
    const char* error;
  };
  const Case cases[] = {
      {"read_file", json::object(), "invalid args `path` for command `read_file`: command read_file missing required key path"},
      {"read_file", {{"path", 5}}, "invalid args `path` for command `read_file`: invalid type: integer `5`, expected a string"},
      {"read_file", {{"path", path}, {"encoding", "utf16"}}, "unknown encoding \"utf16\""},
      {"read_file", {{"path", (data_ / "latin1.txt").string()}, {"encoding", "utf8"}}, "not UTF-8 text"},
      {"read_file", {{"path", (data_ / "missing.json").string()}}, "failed to open file"},
      {"write_file", {{"path", path}}, "missing required key data"},
      {"write_file", {{"path", path}, {"data", "***"}}, "not valid Base64"},
  };
  for (const auto& c : cases) {
    const auto r = call(fs_, c.command, c.args);
    ASSERT_FALSE(r.ok()) << c.args.dump();
    EXPECT_NE(r.error().find(c.error), std::string::npos) << c.args.dump() << " -> " << r.error();
  }
  EXPECT_EQ(read_file(path), "old");
  // No temporary files are left behind.
  for (const auto& e : fs::directory_iterator(data_)) {
    EXPECT_NE(e.path().filename().string()[0], '.') << e.path();
  }
}

// The largest file an import can take: its text is capped at 50,000,000
// UTF-16 units, and each unit comes from at most three bytes of UTF-8.
constexpr std::uintmax_t kLargestImportFile = 150'000'000;

// The sizes are sparse files, so none takes disk space.
TEST_F(FileAccess, FilesOverTheSizeCapAreRefusedAndOneAtTheCapIsRead) {
  struct Case {
    const char* name;
    std::uintmax_t size;
    const char* encoding;
  };
  const Case cases[] = {
      {"one byte over, as text", kLargestImportFile + 1, "utf8"},
      {"one byte over, as Base64", kLargestImportFile + 1, "base64"},
      {"far over", 4 * kLargestImportFile, "utf8"},
  };
  for (const auto& c : cases) {
    const auto path = data_ / "huge.json";
    write_file(path, "");
    fs::resize_file(path, c.size);
    const auto r = call(fs_, "read_file", {{"path", path.string()}, {"encoding", c.encoding}});
    ASSERT_FALSE(r.ok()) << c.name;
    EXPECT_TRUE(r.error().starts_with("file is too large to read: ")) << c.name << ": " << r.error();
    EXPECT_TRUE(r.error().ends_with("huge.json is over the limit of 150000000 bytes")) << c.name << ": " << r.error();
  }

  const auto path = data_ / "at-cap.json";
  write_file(path, "{}");
  fs::resize_file(path, kLargestImportFile);
  const auto r = call(fs_, "read_file", {{"path", path.string()}, {"encoding", "utf8"}});
  ASSERT_TRUE(r.ok()) << r.error();
  const auto& text = r.value().get_ref<const std::string&>();
  EXPECT_EQ(text.size(), kLargestImportFile);
  EXPECT_EQ(text.substr(0, 3), std::string("{}\0", 3));
}

// A file that is larger than its size said when it was opened (it grew in
// between) is refused once the read passes the cap, never handed back cut
// at it. The reader is given the size the open saw; the file is sparse.
TEST(ReadToEnd, AFileThatGrewPastTheCapIsRefused) {
  ScratchDir dir;
  const auto path = dir / "growing.json";
  struct Case {
    const char* name;
    std::uintmax_t reported, actual;
    bool refused;
  };
  const Case cases[] = {
      {"grew from 2 bytes to one over the cap", 2, kLargestImportFile + 1, true},
      {"grew from 2 bytes to the cap", 2, kLargestImportFile, false},
  };
  for (const auto& c : cases) {
    write_file(path, "{}");
    fs::resize_file(path, c.actual);
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0) << c.name;
    const auto r = read_to_end(fd, c.reported, path);
    ::close(fd);
    if (c.refused) {
      ASSERT_FALSE(r.ok()) << c.name << ": read " << r.value().size() << " bytes";
      EXPECT_EQ(r.error(), "file is too large to read: " + path.string() + " is over the limit of 150000000 bytes")
          << c.name;
    } else {
      ASSERT_TRUE(r.ok()) << c.name << ": " << r.error();
      EXPECT_EQ(r.value().size(), c.actual) << c.name;
      EXPECT_EQ(r.value().substr(0, 2), "{}") << c.name;
    }
  }
}

// Only regular files are read. A pipe nobody writes to would hold the open
// for ever, and a folder has no bytes: both are refused at once.
TEST_F(FileAccess, WhatIsNotARegularFileIsRefusedWithoutWaiting) {
  const auto fifo = data_ / "import.json";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  fs::create_directories(data_ / "folder.json");
  struct Case {
    const char* name;
    fs::path path;
  };
  const Case cases[] = {{"a pipe with no writer", fifo}, {"a folder", data_ / "folder.json"}};
  for (const auto& c : cases) {
    const auto r = call(fs_, "read_file", {{"path", c.path.string()}, {"encoding", "utf8"}}, std::chrono::seconds(5));
    ASSERT_FALSE(r.ok()) << c.name;
    EXPECT_EQ(r.error(), "failed to open file at path: " + c.path.string() + ": not a regular file") << c.name;
  }
  // A reader still waiting in the pipe's open (the fault this guards
  // against) is let go, so the test ends either way.
  const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  if (writer >= 0) ::close(writer);
}

// Writing over the open database (or its journals) would lose it: later
// writes fail and the file no longer opens.
TEST_F(FileAccess, OpenDatabaseAndItsJournalsAreNeverWritten) {
  db::DbState db;
  bridge::Service guarded("fs");
  install_file_access(guarded, scope_, [&db](const fs::path& p) { return db::is_open_database_file(db, p); });
  const fs::path custom = dir_ / "picked-data";
  fs::create_directories(custom);
  ASSERT_TRUE(scope_->add_picked(custom).ok());
  fs::create_symlink(data_ / "velmarind.db", data_ / "alias.db");

  const auto write = [&](const fs::path& p) {
    return call(guarded, "write_file", {{"path", p.string()}, {"data", "overwritten"}, {"encoding", "utf8"}});
  };
  struct Case {
    const char* name;
    std::optional<std::string> open_in;  // the folder db_init opens
    fs::path path;
    bool refused;
  };
  const Case cases[] = {
      {"the database", std::nullopt, data_ / "velmarind.db", true},
      {"its write-ahead log", std::nullopt, data_ / "velmarind.db-wal", true},
      {"its shared-memory file", std::nullopt, data_ / "velmarind.db-shm", true},
      {"its rollback journal", std::nullopt, data_ / "velmarind.db-journal", true},
      {"the database by a dot step", std::nullopt, data_ / "." / "velmarind.db", true},
      {"the database through a link", std::nullopt, data_ / "alias.db", true},
      {"a backup beside it", std::nullopt, data_ / "velmarind.db.bak-1", false},
      {"another file beside it", std::nullopt, data_ / "velmarind.db-wal.json", false},
      {"the database in a picked custom folder", custom.string(), custom / "velmarind.db", true},
      {"the default folder's file once another is open", custom.string(), data_ / "velmarind.db", false},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(db::db_init(db, c.open_in).ok()) << c.name;
    ASSERT_TRUE(db::db_execute(db, "CREATE TABLE IF NOT EXISTS t (v)", json::array()).ok()) << c.name;
    const auto r = write(c.path);
    if (c.refused) {
      ASSERT_FALSE(r.ok()) << c.name;
      EXPECT_NE(r.error().find("open database"), std::string::npos) << c.name << ": " << r.error();
    } else {
      EXPECT_TRUE(r.ok()) << c.name << ": " << r.error();
    }
    // The open database still takes writes and reads them back.
    ASSERT_TRUE(db::db_execute(db, "INSERT INTO t VALUES (?)", json::array({c.name})).ok()) << c.name;
    const auto rows = db::db_query(db, "SELECT count(*) FROM t WHERE v = ?", json::array({c.name}));
    ASSERT_TRUE(rows.ok()) << c.name << ": " << rows.error();
    EXPECT_EQ(rows.value(), json::parse("[[1]]")) << c.name;
  }
  // With no database open there is nothing to guard.
  db::DbState none;
  bridge::Service unguarded("fs");
  install_file_access(unguarded, scope_, [&none](const fs::path& p) { return db::is_open_database_file(none, p); });
  EXPECT_TRUE(call(unguarded, "write_file", {{"path", (data_ / "velmarind.db-journal").string()}, {"data", ""},
                                            {"encoding", "utf8"}})
                  .ok());
}

TEST_F(FileAccess, AppDataFolderIsTheDatabaseOne) {
  const auto dir = call(path_, "resolve_directory", {{"directory", "appData"}});
  ASSERT_TRUE(dir.ok()) << dir.error();
  EXPECT_EQ(dir.value(), paths::app_data_dir().value().string());
  EXPECT_FALSE(call(path_, "resolve_directory", {{"directory", "home"}}).ok());

  const auto joined = call(path_, "join", {{"paths", {dir.value(), "velmarind", "velmarind.db"}}});
  ASSERT_TRUE(joined.ok());
  EXPECT_EQ(fs::path(joined.value().get<std::string>()), data_ / "velmarind.db");
}

}  // namespace
}  // namespace velmarind::services
