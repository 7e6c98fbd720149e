#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "acl/fs_scope.hpp"

namespace velmarind::acl {
namespace {
namespace fs = std::filesystem;

// <tmp>/appdata/velmarind is the data folder; links inside it point outside.
class FsScopeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "fs-scope-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    tmp_ = fs::canonical(pattern);
    root_ = tmp_ / "appdata" / "velmarind";
    outside_ = tmp_ / "outside";
    fs::create_directories(root_ / "sub");
    fs::create_directories(outside_);
    fs::create_directories(tmp_ / "appdata" / "velmarind-other");
    touch(root_ / "velmarind.db");
    touch(root_ / "sub" / "a.txt");
    touch(outside_ / "secret.txt");
    touch(tmp_ / "appdata" / "velmarind-other" / "x");
    fs::create_directory_symlink(outside_, root_ / "escape");
    fs::create_symlink(outside_ / "secret.txt", root_ / "secret-link");
    fs::create_symlink(outside_ / "not-yet.txt", root_ / "dangling");
    fs::create_symlink(root_ / "sub" / "a.txt", root_ / "inner-link");
  }
  void TearDown() override { fs::remove_all(tmp_); }

  static void touch(const fs::path& p) { std::ofstream(p) << "x"; }

  fs::path tmp_, root_, outside_;
};

TEST_F(FsScopeTest, DataFolderFilesOnly) {
  const FsScope scope(root_);
  struct Case {
    fs::path path;
    bool allowed;
  };
  const Case cases[] = {
      {root_ / "velmarind.db", true},
      {root_ / "sub" / "a.txt", true},
      {root_ / "not-created-yet.json", true},
      {root_ / "new" / "deeper" / "file", true},
      {root_ / "sub" / ".." / "velmarind.db", true},
      {root_ / "sub" / "a.txt" / "", true},
      {root_ / "inner-link", true},
      {root_, false},
      {root_ / "..", false},
      {root_ / ".." / ".." / "outside" / "secret.txt", false},
      {root_ / "sub" / ".." / ".." / "velmarind-other" / "x", false},
      {root_ / "escape" / "secret.txt", false},
      {root_ / "escape" / "new.txt", false},
      {root_ / "secret-link", false},
      {root_ / "dangling", false},
      {root_ / "escape" / ".." / "velmarind" / "velmarind.db", false},
      {root_ / "missing" / ".." / ".." / "outside" / "secret.txt", false},
      {tmp_ / "appdata" / "velmarind-other" / "x", false},
      {tmp_ / "appdata" / "velmarindx", false},
      {outside_ / "secret.txt", false},
      {"appdata/velmarind/velmarind.db", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(scope.allows(c.path), c.allowed) << c.path;
}

TEST_F(FsScopeTest, AnswersTheResolvedPathOrARefusal) {
  const FsScope scope(root_);
  auto inside = scope.resolve(root_ / "sub" / ".." / "inner-link");
  ASSERT_TRUE(inside.ok()) << inside.error();
  EXPECT_EQ(inside.value(), root_ / "sub" / "a.txt");
  auto outside = scope.resolve(root_ / "escape" / "secret.txt");
  ASSERT_FALSE(outside.ok());
  EXPECT_EQ(outside.error(), "forbidden path: " + (root_ / "escape" / "secret.txt").string());
}

TEST_F(FsScopeTest, DataFolderReachedThroughALink) {
  fs::create_directory_symlink(tmp_ / "appdata", tmp_ / "appdata-link");
  const FsScope scope(tmp_ / "appdata-link" / "velmarind");
  EXPECT_TRUE(scope.allows(root_ / "velmarind.db"));
  EXPECT_TRUE(scope.allows(tmp_ / "appdata-link" / "velmarind" / "velmarind.db"));
  EXPECT_FALSE(scope.allows(tmp_ / "appdata-link" / "velmarind-other" / "x"));
}

TEST_F(FsScopeTest, PickedFileAllowsThatFileOnly) {
  FsScope scope(root_);
  EXPECT_FALSE(scope.allows(outside_ / "secret.txt"));
  ASSERT_TRUE(scope.add_picked(outside_ / "secret.txt").ok());
  EXPECT_TRUE(scope.allows(outside_ / "secret.txt"));
  EXPECT_TRUE(scope.allows(root_ / "secret-link"));  // the same file through a link
  EXPECT_FALSE(scope.allows(outside_ / "other.txt"));
  EXPECT_FALSE(scope.allows(outside_ / "secret.txt" / "x"));
  EXPECT_FALSE(scope.allows(outside_));
}

TEST_F(FsScopeTest, PickedSaveTargetThatDoesNotExistYet) {
  FsScope scope(root_);
  ASSERT_TRUE(scope.add_picked(outside_ / "export.json").ok());
  EXPECT_TRUE(scope.allows(outside_ / "export.json"));
  EXPECT_FALSE(scope.allows(outside_ / "export.json.bak"));
}

TEST_F(FsScopeTest, PickedFolderAllowsWhatIsBelowIt) {
  FsScope scope(root_);
  fs::create_directories(tmp_ / "picked" / "a");
  fs::create_directories(tmp_ / "picked-not");
  fs::create_directory_symlink(outside_, tmp_ / "picked" / "away");
  ASSERT_TRUE(scope.add_picked(tmp_ / "picked").ok());
  struct Case {
    fs::path path;
    bool allowed;
  };
  const Case cases[] = {
      {tmp_ / "picked" / "a" / "b.json", true},
      {tmp_ / "picked" / "new.json", true},
      {tmp_ / "picked-not" / "x", false},
      {tmp_ / "picked" / ".." / "outside" / "secret.txt", false},
      {tmp_ / "picked" / "away" / "secret.txt", false},
  };
  for (const auto& c : cases) EXPECT_EQ(scope.allows(c.path), c.allowed) << c.path;
}

TEST_F(FsScopeTest, PickingADanglingLinkOrRelativePathIsRefused) {
  FsScope scope(root_);
  EXPECT_FALSE(scope.add_picked(root_ / "dangling").ok());
  EXPECT_FALSE(scope.add_picked("relative/file.json").ok());
  EXPECT_FALSE(scope.allows(outside_ / "not-yet.txt"));
}

TEST_F(FsScopeTest, PicksAddedWhileOtherThreadsCheck) {
  FsScope scope(root_);
  constexpr int kPicks = 200;
  std::atomic<bool> done{false};
  std::vector<std::thread> readers;
  for (int r = 0; r < 4; ++r) {
    readers.emplace_back([&] {
      while (!done.load()) {
        EXPECT_TRUE(scope.allows(root_ / "velmarind.db"));
        EXPECT_FALSE(scope.allows(outside_ / "never-picked"));
      }
    });
  }
  for (int i = 0; i < kPicks; ++i) {
    ASSERT_TRUE(scope.add_picked(outside_ / ("pick-" + std::to_string(i))).ok());
  }
  done = true;
  for (auto& t : readers) t.join();
  for (int i = 0; i < kPicks; ++i) EXPECT_TRUE(scope.allows(outside_ / ("pick-" + std::to_string(i))));
}

}  // namespace
}  // namespace velmarind::acl
