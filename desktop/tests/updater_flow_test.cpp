#include <gtest/gtest.h>

#include <algorithm>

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

// A fake build folder: the program is a script whose text names the build.
void make_build(const fs::path& dir, const std::string& label) {
  write_file(dir / "velmarind", "#!/bin/sh\necho " + label + "\n");
  fs::permissions(dir / "velmarind", fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read);
  write_file(dir / "share" / "notes.txt", label);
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
    if (!velmarind::testing::have_minisign()) GTEST_SKIP() << "minisign is not installed";
    ASSERT_TRUE(key_.ok());
    make_build(dir_ / "app", "old");
    fs::create_directories(dir_ / "data");
    make_build(dir_ / "new", "new");
    package_ = pack(dir_, dir_ / "new", "package.tar.gz");
    signature_ = key_.sign(dir_ / "package.tar.gz");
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
  serve_manifest("0.2.0", key_.sign(dir_ / "other.bin"));
  Updater u = make();
  ASSERT_TRUE(u.check().ok());
  const auto got = u.download({});
  ASSERT_FALSE(got.ok());
  EXPECT_NE(got.error().find("does not match"), std::string::npos) << got.error();
  const auto done = u.install();
  ASSERT_FALSE(done.ok());
  EXPECT_EQ(installed_label(), "old");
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

  struct Case {
    const char* name;
    std::string package;
    std::vector<fs::path> keep_out;
    const char* error;
  };
  const Case cases[] = {
      {"not an archive", "garbage bytes", {}, "not a readable archive"},
      {"no program at the top", no_program, {}, "no velmarind program"},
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

}  // namespace
}  // namespace velmarind::updater
