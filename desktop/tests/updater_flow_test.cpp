#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>

#include "support/http_stub.hpp"
#include "support/minisign_fixture.hpp"
#include "updater/installer.hpp"
#include "updater/updater.hpp"

namespace velmarind::updater {
namespace {

namespace fs = std::filesystem;
using velmarind::testing::HttpStub;
using velmarind::testing::MinisignKey;
using velmarind::testing::read_file;
using velmarind::testing::run;
using velmarind::testing::ScratchDir;
using velmarind::testing::write_file;

// A fake build folder: the program is a script whose text names the build,
// and the list of what the build ships.
void make_build(const fs::path& dir, const std::string& label) {
  write_file(dir / "velmarind", "#!/bin/sh\necho " + label + "\n");
  fs::permissions(dir / "velmarind", fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read);
  write_file(dir / "share" / "notes.txt", label);
  write_file(dir / kShippedList, "velmarind\nshare/notes.txt\n");
}

std::string pack(const ScratchDir& dir, const fs::path& folder, const std::string& name) {
  const auto out = dir / name;
  EXPECT_TRUE(run("tar -czf '" + out.string() + "' -C '" + folder.string() + "' ."));
  return read_file(out);
}

std::vector<std::string> names_in(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

class UpdaterFlow : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(velmarind::testing::have_minisign()) << velmarind::testing::kMinisignMissing;
    ASSERT_TRUE(key_.ok());
    make_build(dir_ / "app", "old");
    fs::create_directories(dir_ / "data");
    make_build(dir_ / "new", "new");
    package_ = pack(dir_, dir_ / "new", "package.tar.gz");
    signature_ = key_.sign(dir_ / "package.tar.gz", false, release_comment("0.2.0"));
    serve_manifest("0.2.0", signature_);
    stub_.serve("/pkg.tar.gz", {200, package_, true});
  }

  void serve_manifest(const std::string& version, const std::string& signature) {
    stub_.serve("/desktop/latest.json",
                {200,
                 R"({"version":")" + version + R"(","notes":"n","pub_date":"2025-01-01T00:00:00Z",)"
                 R"("platforms":{"linux-x86_64":{"url":")" + stub_.url("/pkg.tar.gz") +
                     R"(","signature":")" + signature + R"("}}})",
                 true});
  }

  Updater make() {
    return Updater(Settings{stub_.url("/desktop/latest.json"), key_.public_key(), "0.1.6", dir_ / "app",
                            {dir_ / "data"}});
  }

  [[nodiscard]] std::string installed_label() const { return read_file(dir_ / "app" / "share" / "notes.txt"); }

  ScratchDir dir_;
  MinisignKey key_{dir_, "release"};
  HttpStub stub_;
  std::string package_;
  std::string signature_;
};

TEST_F(UpdaterFlow, ChecksDownloadsVerifiesAndSwapsTheFolder) {
  Updater u = make();
  const auto found = u.check();
  ASSERT_TRUE(found.ok()) << found.error();
  ASSERT_TRUE(found.value().has_value());
  EXPECT_EQ(found.value()->version, "0.2.0");
  EXPECT_EQ(found.value()->current_version, "0.1.6");

  std::optional<std::uint64_t> announced;
  std::uint64_t received = 0;
  int finished = 0;
  const auto got = u.download({[&](auto len) { announced = len; }, [&](auto n) { received += n; },
                               [&] { ++finished; }});
  ASSERT_TRUE(got.ok()) << got.error();
  EXPECT_EQ(announced, package_.size());
  EXPECT_EQ(received, package_.size());
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(installed_label(), "old") << "nothing is installed before install";

  const auto done = u.install();
  ASSERT_TRUE(done.ok()) << done.error();
  EXPECT_EQ(installed_label(), "new");
  EXPECT_TRUE(fs::perms::owner_exec == (fs::status(dir_ / "app" / "velmarind").permissions() & fs::perms::owner_exec));
  // The staging folder and the previous build are gone; nothing else moved.
  EXPECT_EQ(names_in(dir_.path()),
            (std::vector<std::string>{"app", "data", "new", "package.tar.gz", "package.tar.gz.minisig",
                                      "release.key", "release.pub"}));
}

TEST_F(UpdaterFlow, SameOrOlderVersionMeansNoUpdate) {
  for (const char* version : {"0.1.6", "0.1.5", "0.1.6-rc.1"}) {
    serve_manifest(version, signature_);
    Updater u = make();
    const auto found = u.check();
    ASSERT_TRUE(found.ok()) << found.error();
    EXPECT_FALSE(found.value().has_value()) << version;
    const auto got = u.download({});
    ASSERT_FALSE(got.ok());
    EXPECT_EQ(got.error(), "no update checked");
  }
}

TEST_F(UpdaterFlow, BadSignatureLeavesTheInstalledBuildUntouched) {
  write_file(dir_ / "other.bin", "something else");
  serve_manifest("0.2.0", key_.sign(dir_ / "other.bin", false, release_comment("0.2.0")));
  Updater u = make();
  ASSERT_TRUE(u.check().ok());
  const auto got = u.download({});
  ASSERT_FALSE(got.ok());
  EXPECT_NE(got.error().find("does not match"), std::string::npos) << got.error();
  const auto done = u.install();
  ASSERT_FALSE(done.ok());
  EXPECT_EQ(installed_label(), "old");
}

// Whoever serves the manifest could otherwise offer an older signed package
// under a newer version number.
TEST_F(UpdaterFlow, PackageMustBeSignedForTheOfferedVersion) {
  const auto package_file = dir_ / "package.tar.gz";
  const std::string older = key_.sign(package_file, false, release_comment("0.1.9"));
  // The 0.1.9 release with its comment edited to name 0.2.0 afterwards.
  std::string relabelled = encoding::base64_decode(older).value();
  const std::string comment_line = "trusted comment: " + release_comment("0.1.9");
  relabelled.replace(relabelled.find(comment_line), comment_line.size(), "trusted comment: " + release_comment("0.2.0"));
  struct Case {
    const char* name;
    std::string signature;
    const char* error;
  };
  const Case cases[] = {
      {"signed for an older version", older,
       "signed as \"velmarind 0.1.9\", not as version 0.2.0"},
      {"the tool's default comment", key_.sign(package_file, false, "timestamp:1\tfile:package.tar.gz\thashed"),
       "not as version 0.2.0"},
      {"a comment with more after the version", key_.sign(package_file, false, release_comment("0.2.0") + " beta"),
       "not as version 0.2.0"},
      {"a comment changed after signing", velmarind::testing::base64(relabelled), "the trusted comment was altered"},
  };
  for (const auto& c : cases) {
    serve_manifest("0.2.0", c.signature);
    Updater u = make();
    ASSERT_TRUE(u.check().ok()) << c.name;
    const auto got = u.download({});
    ASSERT_FALSE(got.ok()) << c.name;
    EXPECT_NE(got.error().find(c.error), std::string::npos) << c.name << ": " << got.error();
    EXPECT_FALSE(u.install().ok()) << c.name;
    EXPECT_EQ(installed_label(), "old") << c.name;
  }
}

TEST_F(UpdaterFlow, UnannouncedLengthStartsWithoutTotal) {
  stub_.serve("/pkg.tar.gz", {200, package_, false});
  Updater u = make();
  ASSERT_TRUE(u.check().ok());
  bool started = false;
  std::optional<std::uint64_t> announced = 1;
  ASSERT_TRUE(u.download({[&](auto len) {
                            started = true;
                            announced = len;
                          },
                          {}, {}})
                  .ok());
  EXPECT_TRUE(started);
  EXPECT_FALSE(announced.has_value());
}

TEST_F(UpdaterFlow, ServerErrorsAreReported) {
  stub_.serve("/desktop/latest.json", {500, "oops", true});
  Updater u = make();
  const auto found = u.check();
  ASSERT_FALSE(found.ok());
  EXPECT_NE(found.error().find("status 500"), std::string::npos) << found.error();
}

TEST(UpdaterInstall, RefusalsLeaveTheInstalledBuildAsItWas) {
  ScratchDir dir;
  make_build(dir / "app", "old");
  make_build(dir / "new", "new");
  const std::string good = pack(dir, dir / "new", "good.tar.gz");
  write_file(dir / "empty" / "readme.txt", "no program here");
  const std::string no_program = pack(dir, dir / "empty", "empty.tar.gz");
  make_build(dir / "unlisted", "new");
  fs::remove(dir / "unlisted" / kShippedList);
  const std::string no_list = pack(dir, dir / "unlisted", "unlisted.tar.gz");
  make_build(dir / "partly", "new");
  write_file(dir / "partly" / "share" / "extra.txt", "not in the list");
  const std::string partly_listed = pack(dir, dir / "partly", "partly.tar.gz");

  struct Case {
    const char* name;
    std::string package;
    std::vector<fs::path> keep_out;
    const char* error;
  };
  const Case cases[] = {
      {"not an archive", "garbage bytes", {}, "not a readable archive"},
      {"no program at the top", no_program, {}, "no velmarind program"},
      {"package without its list", no_list, {}, "does not list every file"},
      {"package with a file its list lacks", partly_listed, {}, "does not list every file"},
      {"data folder inside the install", good, {dir / "app" / "data"}, "overlaps the data folder"},
      {"install inside the data folder", good, {dir.path()}, "overlaps the data folder"},
  };
  for (const auto& c : cases) {
    const auto r = install_package(c.package, dir / "app", c.keep_out);
    ASSERT_FALSE(r.ok()) << c.name;
    EXPECT_NE(r.error().find(c.error), std::string::npos) << c.name << ": " << r.error();
    EXPECT_EQ(read_file(dir / "app" / "share" / "notes.txt"), "old") << c.name;
    for (const auto& e : fs::directory_iterator(dir.path())) {
      EXPECT_EQ(e.path().filename().string().find(".app-update-"), std::string::npos) << c.name << " left staging";
    }
  }

  // A database that was moved into the install folder blocks the swap.
  write_file(dir / "app" / "db" / "velmarind.db", "records");
  const auto r = install_package(good, dir / "app", {});
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(read_file(dir / "app" / "db" / "velmarind.db"), "records");
}

// The swap throws the old folder away: anything there that the running
// build did not ship would go with it.
TEST(UpdaterInstall, RefusesAFolderHoldingWhatTheBuildDidNotShip) {
  ScratchDir dir;
  make_build(dir / "new", "new");
  const std::string good = pack(dir, dir / "new", "good.tar.gz");

  struct Case {
    const char* name;
    std::function<void(const fs::path&)> arrange;
    const char* stray;  // what the refusal names
  };
  const Case cases[] = {
      {"another program beside it", [](const fs::path& app) { write_file(app / "other-tool", "#!/bin/sh\n"); },
       "holds other-tool"},
      {"a file deeper down", [](const fs::path& app) { write_file(app / "share" / "mine.txt", "mine"); },
       "holds share/mine.txt"},
      {"an empty folder", [](const fs::path& app) { fs::create_directories(app / "keep"); }, "holds keep"},
      {"a link the list lacks", [](const fs::path& app) { fs::create_symlink("velmarind", app / "vm"); },
       "holds vm"},
      {"no list at all", [](const fs::path& app) { fs::remove(app / kShippedList); }, "has no velmarind-files.txt"},
  };
  for (const auto& c : cases) {
    const fs::path app = dir / c.name;
    make_build(app, "old");
    c.arrange(app);
    std::map<std::string, std::string> before;
    for (const auto& e : fs::recursive_directory_iterator(app)) {
      before[e.path().string()] = e.is_regular_file() ? read_file(e.path()) : "";
    }
    const auto r = install_package(good, app, {});
    ASSERT_FALSE(r.ok()) << c.name;
    EXPECT_NE(r.error().find(c.stray), std::string::npos) << c.name << ": " << r.error();
    EXPECT_NE(r.error().find("folder of its own"), std::string::npos) << c.name << ": " << r.error();
    std::map<std::string, std::string> after;
    for (const auto& e : fs::recursive_directory_iterator(app)) {
      after[e.path().string()] = e.is_regular_file() ? read_file(e.path()) : "";
    }
    EXPECT_EQ(after, before) << c.name;
  }

  // The same folder with only what was shipped takes the update.
  make_build(dir / "clean", "old");
  const auto r = install_package(good, dir / "clean", {});
  ASSERT_TRUE(r.ok()) << r.error();
  EXPECT_EQ(read_file(dir / "clean" / "share" / "notes.txt"), "new");
}

// A user install into ~/.local: the program's folder is replaced, and the
// other programs in ~/.local/bin stay where they are.
TEST(UpdaterInstall, InstalledProgramUpdatesWithoutTouchingItsNeighbours) {
  ScratchDir dir;
  const fs::path prefix = dir / "local";
  write_file(prefix / "bin" / "other-tool", "#!/bin/sh\necho other\n");
  ASSERT_TRUE(run(std::string("'") + VELMARIND_CMAKE + "' --install '" + VELMARIND_BUILD_DIR + "' --prefix '" +
                  prefix.string() + "' >/dev/null"));
  const fs::path link = prefix / "bin" / "velmarind";
  ASSERT_TRUE(fs::is_symlink(link));
  const fs::path program = fs::canonical(link);
  const fs::path folder = program.parent_path();
  EXPECT_EQ(folder, fs::canonical(prefix / "lib" / "velmarind"));
  EXPECT_EQ(names_in(folder), (std::vector<std::string>{"velmarind", std::string(kShippedList)}));

  make_build(dir / "new", "new");
  const auto r = install_package(pack(dir, dir / "new", "new.tar.gz"), folder, {});
  ASSERT_TRUE(r.ok()) << r.error();
  EXPECT_EQ(read_file(link), "#!/bin/sh\necho new\n");
  EXPECT_EQ(names_in(prefix / "bin"), (std::vector<std::string>{"other-tool", "velmarind"}));
  EXPECT_EQ(read_file(prefix / "bin" / "other-tool"), "#!/bin/sh\necho other\n");
}

}  // namespace
}  // namespace velmarind::updater
