/*
 * Runs the updater against a local HTTP stub and scratch folders: check reads a manifest, download
 * fetches and verifies the package, install swaps the build folder. The fixture tests go through
 * Updater, where a step builds on what the one before it left; the UpdaterInstall tests hand
 * packed archives to install_package or start the service. Builds are told apart by the label in
 * share/notes.txt, old before a swap and new after it. Refusals are therefore checked by their
 * error text and by that label staying as it was.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <future>
#include <map>
#include <random>
#include <sstream>

#include "support/http_stub.hpp"
#include "services/updater_service.hpp"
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
  // The owner's execute bit has to survive packing and unpacking; the first flow test looks for it
  // after the swap.
  fs::permissions(dir / "velmarind", fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read);
  write_file(dir / "share" / "notes.txt", label);
  // The list does not name itself, and such a build is still accepted. A test that adds a file to
  // a build must rewrite this list as well, or the package is refused for not listing every file.
  write_file(dir / kShippedList, "velmarind\nshare/notes.txt\n");
}

// Packs the contents of the folder, not the folder itself: "-C folder ." puts velmarind at the top
// of the archive, where the installer looks for it. The archive also stays in the scratch folder,
// so listings of that folder have to expect it. EXPECT is used because ASSERT works only in
// functions that return void.
std::string pack(const ScratchDir& dir, const fs::path& folder, const std::string& name) {
  const auto out = dir / name;
  EXPECT_TRUE(run("tar -czf '" + out.string() + "' -C '" + folder.string() + "' ."));
  return read_file(out);
}

// Sorted because directory_iterator promises no order, so a whole listing can be compared with a
// literal. Hidden names are included, which is how a staging folder left behind shows up.
std::vector<std::string> names_in(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Starts each test with the build "old" installed in app, an empty data folder beside it, and a
// signed package of the build "new" offered as 0.2.0. Tests then replace single answers of the
// stub to make one thing go wrong.
class UpdaterFlow : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp also keeps the test body from running, so a machine without
    // minisign gets this message instead of a row of odd failures.
    ASSERT_TRUE(velmarind::testing::have_minisign()) << velmarind::testing::kMinisignMissing;
    ASSERT_TRUE(key_.ok());
    make_build(dir_ / "app", "old");
    fs::create_directories(dir_ / "data");
    make_build(dir_ / "new", "new");
    package_ = pack(dir_, dir_ / "new", "package.tar.gz");
    // The release comment is signed along with the package, and download later holds it against
    // the offered version. Signing also leaves package.tar.gz.minisig beside the package.
    signature_ = key_.sign(dir_ / "package.tar.gz", false, release_comment("0.2.0"));
    serve_manifest("0.2.0", signature_);
    stub_.serve("/pkg.tar.gz", {200, package_, true});
  }

  // May be called again within a test: the newer manifest takes the place of the one served
  // before. Version and signature go into the JSON unescaped, so they must hold no quotes or
  // backslashes; base64 signatures meet that.
  void serve_manifest(const std::string& version, const std::string& signature) {
    stub_.serve("/desktop/latest.json",
                {200,
                 R"({"version":")" + version + R"(","notes":"n","pub_date":"2025-01-01T00:00:00Z",)"
                 R"("platforms":{"linux-x86_64":{"url":")" + stub_.url("/pkg.tar.gz") +
                     R"(","signature":")" + signature + R"("}}})",
                 true});
  }

  // The running version is fixed at 0.1.6, which makes 0.2.0 an update. A new Updater for each
  // round of a loop keeps a checked or downloaded update from reaching the next round.
  Updater make() {
    return Updater(Settings{stub_.url("/desktop/latest.json"), key_.public_key(), "0.1.6", dir_ / "app",
                            {dir_ / "data"}});
  }

  [[nodiscard]] std::string installed_label() const { return read_file(dir_ / "app" / "share" / "notes.txt"); }

  ScratchDir dir_;
  // Members are built in the order they are declared: dir_ has to come first, because the key
  // files are made inside it.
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

  // The callbacks report the total, the size of each piece as it arrives, and the end. However the
  // transfer is cut into pieces, their sizes must add up to the package size, and the end must be
  // reported exactly once.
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

// The signature is a real one by the release key with the right version in its comment, but it was
// made over other.bin. So neither the key nor the comment gives it away, and only the comparison
// with the package bytes can refuse it.
TEST_F(UpdaterFlow, BadSignatureLeavesTheInstalledBuildUntouched) {
  write_file(dir_ / "other.bin", "something else");
  serve_manifest("0.2.0", key_.sign(dir_ / "other.bin", false, release_comment("0.2.0")));
  Updater u = make();
  ASSERT_TRUE(u.check().ok());
  const auto got = u.download({});
  ASSERT_FALSE(got.ok());
  EXPECT_NE(got.error().find("does not match"), std::string::npos) << got.error();
  // A rejected package must not remain ready to install, so install has to fail after the failed
  // download too.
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
  // The signature is base64 around minisign's text, so it is decoded, its comment line is
  // exchanged, and the result is encoded again in the table below. The line has to be found:
  // replace throws if find returns npos.
  const std::string comment_line = "trusted comment: " + release_comment("0.1.9");
  relabelled.replace(relabelled.find(comment_line), comment_line.size(), "trusted comment: " + release_comment("0.2.0"));
  struct Case {
    const char* name;
    std::string signature;
    const char* error;
  };
  // The first three signatures are genuine and fail on the comment alone. The third shows that the
  // whole comment counts: "velmarind 0.2.0 beta" does not pass for 0.2.0. The last names the right
  // version, but minisign also signs the comment, and that signature no longer fits the edited
  // text.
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
  // With false the stub sends the same package without announcing its length.
  stub_.serve("/pkg.tar.gz", {200, package_, false});
  Updater u = make();
  ASSERT_TRUE(u.check().ok());
  bool started = false;
  // Starts at 1, so an empty value afterwards can only come from the callback; started tells apart
  // a callback that passed no length from one that never ran.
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

// The status has to be what the error reports, not that the body "oops" is no manifest.
TEST_F(UpdaterFlow, ServerErrorsAreReported) {
  stub_.serve("/desktop/latest.json", {500, "oops", true});
  Updater u = make();
  const auto found = u.check();
  ASSERT_FALSE(found.ok());
  EXPECT_NE(found.error().find("status 500"), std::string::npos) << found.error();
}

// A server that stalls (it sends, but too little ever to finish) costs a
// check no more than its time bound and a download no more than its stall
// guard; the next try, against a server that answers, goes through.
TEST_F(UpdaterFlow, AStalledServerIsGivenUpAndTheNextTryGoesThrough) {
  // Written out instead of using make() because the limits must be shortened before the Updater
  // takes its settings. Both are far below the 20 seconds that a step is given further down.
  Settings settings{stub_.url("/desktop/latest.json"), key_.public_key(), "0.1.6", dir_ / "app", {dir_ / "data"}};
  settings.check_limits.total = std::chrono::seconds(2);
  settings.download_limits.stall_time = std::chrono::seconds(1);
  // Shared, because a step that never ends goes on in its detached thread after the test has
  // returned. The thread's own copy keeps the Updater alive until then.
  auto u = std::make_shared<Updater>(std::move(settings));
  // Each step on a thread of its own: a step that never ends fails the test
  // instead of holding it (the stub lets the transfer go when it stops).
  const auto within = [&u](std::function<std::string(Updater&)> step) -> std::optional<std::string> {
    // Shared for the same reason: after a timeout the caller is gone, but the thread may still set
    // the value.
    auto done = std::make_shared<std::promise<std::string>>();
    auto answer = done->get_future();
    std::thread([u, done, step] { done->set_value(step(*u)); }).detach();
    // 20 seconds is ten times the longest limit set above, so a slow machine is not mistaken for a
    // step that hangs. An empty optional means the step did not end in time, whatever its result
    // would have been.
    if (answer.wait_for(std::chrono::seconds(20)) != std::future_status::ready) return std::nullopt;
    return answer.get();
  };
  // Turns each outcome into one string, so that check and download fit the same promise and a
  // wrong outcome can be read in the failure message: "found 0.2.0", "none" or the error itself.
  const auto check = [](Updater& up) {
    const auto r = up.check();
    return r.ok() ? std::string(r.value() ? "found " + r.value()->version : "none") : r.error();
  };
  const auto download = [](Updater& up) {
    const auto r = up.download({});
    return r.ok() ? std::string("downloaded") : r.error();
  };

  const std::string manifest_url = stub_.url("/desktop/latest.json");
  // The last field makes the stub stall after the body. The start of a JSON object arrives and the
  // rest never does, so the check has to end on its total bound of 2 s.
  stub_.serve("/desktop/latest.json", {200, "{\"version\":", true, "", true});
  auto checked = within(check);
  ASSERT_TRUE(checked) << "a stalled manifest held the check";
  EXPECT_EQ(*checked, "download failed: " + manifest_url + ": not finished within 2 s");

  // The same Updater is used again, so this also shows that a check given up half-way does not
  // block the next one. The download below works on the update found here.
  serve_manifest("0.2.0", signature_);
  EXPECT_EQ(within(check), "found 0.2.0");

  // 100 bytes and then nothing stays under the 1024 bytes a second that the guard asks for, so the
  // download ends after the stall time of 1 s.
  stub_.serve("/pkg.tar.gz", {200, package_.substr(0, 100), true, "", true});
  auto downloaded = within(download);
  ASSERT_TRUE(downloaded) << "a stalled package held the download";
  EXPECT_EQ(*downloaded, "download failed: " + stub_.url("/pkg.tar.gz") +
                            ": the server stalled (under 1024 bytes a second for 1 s)");

  stub_.serve("/pkg.tar.gz", {200, package_, true});
  // No new check comes before this: a failed download must keep the checked update so that it can
  // be tried again.
  EXPECT_EQ(within(download), "downloaded");
  ASSERT_TRUE(u->install().ok());
  EXPECT_EQ(installed_label(), "new");
}

// Each row breaks one condition of install_package. Besides the error, the installed label must be
// unchanged and no staging folder may be left.
TEST(UpdaterInstall, RefusalsLeaveTheInstalledBuildAsItWas) {
  ScratchDir dir;
  make_build(dir / "app", "old");
  make_build(dir / "new", "new");
  const std::string good = pack(dir, dir / "new", "good.tar.gz");
  write_file(dir / "empty" / "readme.txt", "no program here");
  const std::string no_program = pack(dir, dir / "empty", "empty.tar.gz");
  make_build(dir / "unlisted", "new");
  // Removed from an otherwise complete build, so the absent list is the one reason to refuse it.
  fs::remove(dir / "unlisted" / kShippedList);
  const std::string no_list = pack(dir, dir / "unlisted", "unlisted.tar.gz");
  make_build(dir / "partly", "new");
  write_file(dir / "partly" / "share" / "extra.txt", "not in the list");
  const std::string partly_listed = pack(dir, dir / "partly", "partly.tar.gz");

  struct Case {
    const char* name;
    std::string package;
    // Folders the swap must keep clear of. The overlap is refused in both directions: a data
    // folder inside the install would be thrown away with the old build, and an install inside the
    // data folder would be swapped within it.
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
    // Staging folders are made beside the installed folder, so its parent is the place to look for
    // one left behind.
    for (const auto& e : fs::directory_iterator(dir.path())) {
      EXPECT_EQ(e.path().filename().string().find(".app-update-"), std::string::npos) << c.name << " left staging";
    }
  }

  // A database that was moved into the install folder blocks the swap.
  write_file(dir / "app" / "db" / "velmarind.db", "records");
  // The list of folders to keep out is empty here, so the refusal cannot come from an overlap. It
  // has to come from what the folder holds: db/velmarind.db is not among the shipped files.
  const auto r = install_package(good, dir / "app", {});
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(read_file(dir / "app" / "db" / "velmarind.db"), "records");
}

// Runs `work` in a child process and answers what it wrote to `out`, and
// whether SIGKILL ended it. The child ends with the work.
struct ChildRun {
  std::string out;
  // Stays false for a child that ended by itself or by another signal.
  bool killed = false;
};
// For work that changes or ends its own process, such as a private mount or a SIGKILL in
// mid-install. The child works on a copy of the parent's memory: what it assigns to captured
// variables is lost, and a gtest failure in it would not count. Its results are the string sent
// through the pipe, the files it wrote and the way it ended.
ChildRun in_child(const std::function<std::string()>& work) {
  int fds[2];
  if (::pipe(fds) != 0) return {"no pipe", false};
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    // Nothing is written until work has returned, so a child killed on the way leaves out empty.
    // _exit then skips the exit handlers and the buffered output that the child inherited from the
    // test program.
    const std::string out = work();
    (void)!::write(fds[1], out.data(), out.size());
    ::_exit(0);
  }
  ::close(fds[1]);
  ChildRun run;
  char buf[4096];
  // read reports the end only when every write end is closed, which is why the parent closes its
  // own first; otherwise this loop would wait for ever. Reading comes before waitpid so that a
  // child with much to say cannot block on a full pipe while the parent waits for it.
  for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) run.out.append(buf, static_cast<std::size_t>(n));
  ::close(fds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  run.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  return run;
}

std::string random_bytes(std::size_t n) {
  // The fixed seed gives the same bytes on each run. They have no pattern gzip could use, so a
  // package made from them stays about as large as n.
  std::mt19937_64 rng(7);
  std::string out(n, '\0');
  for (auto& c : out) c = static_cast<char>(rng());
  return out;
}

// On a disk that is full, the install says so, whichever write finds it
// full, and leaves the installed build and nothing else. The disk is a small
// file system of the child's own (a private mount of a 256 KiB tmpfs).
TEST(UpdaterInstall, AFullDiskIsSaidToBeFull) {
  ScratchDir dir;
  const fs::path disk = dir / "disk";
  fs::create_directories(disk);
  struct Case {
    const char* name;
    std::string big_file;  // in the new build; its package and its unpacked size differ
  };
  // 1 MiB of zeros packs to a few KiB at most: that package fits into 256 KiB, and unpacking it
  // fills the disk. 600 KiB of random bytes hardly shrink at all, so there the package alone is
  // already too large.
  const Case cases[] = {
      {"the unpacked build does not fit", std::string(1 << 20, '\0')},
      {"the package itself does not fit", random_bytes(600 * 1024)},
  };
  for (const auto& c : cases) {
    const fs::path build = dir / "new";
    fs::remove_all(build);
    make_build(build, "new");
    write_file(build / "share" / "big.bin", c.big_file);
    write_file(build / kShippedList, "velmarind\nshare/notes.txt\nshare/big.bin\n");
    // Packed on the ordinary disk and handed to the child in memory, so the small disk holds just
    // the installed build and what the install writes.
    const std::string package = pack(dir, build, "big.tar.gz");
    const auto run = in_child([&]() -> std::string {
      // The child gets its own mount namespace, and making everything under / private keeps the
      // new mount from spreading to the rest of the system. It disappears with the child, so there
      // is nothing to unmount. These calls need privileges that a test run may lack, hence the
      // skip.
      if (::unshare(CLONE_NEWNS) != 0 || ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
          ::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=256k") != 0) {
        return "skip: no private tmpfs here: " + std::generic_category().message(errno);
      }
      make_build(disk / "app", "old");
      const auto r = install_package(package, disk / "app", {});
      std::string names;
      for (const auto& e : fs::directory_iterator(disk)) names += e.path().filename().string() + " ";
      // Three lines: the outcome, the installed label and the names on the disk, each followed by
      // a space. They are gathered here because the parent cannot see into the child's mount.
      return (r.ok() ? std::string("installed") : r.error()) + "\n" + read_file(disk / "app" / "share" / "notes.txt") +
             "\n" + names;
    });
    // A skip has to be declared in the parent, as one made in the child would be lost with it.
    if (run.out.starts_with("skip: ")) GTEST_SKIP() << run.out;
    std::vector<std::string> lines;
    std::istringstream in(run.out);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), 3u) << c.name << ": " << run.out;
    EXPECT_TRUE(lines[0].starts_with(std::string(kDiskFullError))) << c.name << ": " << lines[0];
    EXPECT_EQ(lines[1], "old") << c.name;
    EXPECT_EQ(lines[2], "app ") << c.name << ": the staging folder stays behind";
  }
}

// The unpacked build reaches the disk before the swap makes it the program,
// and the swap reaches it after: without the first, a power cut could leave
// empty files in a build that looks installed.
TEST(UpdaterInstall, TheNewBuildIsFlushedBeforeItIsSwappedIn) {
  ScratchDir dir;
  make_build(dir / "app", "old");
  make_build(dir / "new", "new");
  const std::string good = pack(dir, dir / "new", "good.tar.gz");

  std::vector<std::string> flushed;  // what each flush found, in order
  // The callback takes the place of the real flush and notes what is on the disk at each call.
  // Returning an empty result lets the install go on.
  const auto r = install_package(good, dir / "app", {}, [&](const fs::path& folder) -> Result<void> {
    // The folder named root is the unpacked build inside the staging folder. The parent is flushed
    // as well because the swap changes the entries there.
    std::string seen = folder == dir.path() ? "the parent" : folder.filename() == "root" ? "the new build" : folder.string();
    seen += ", installed " + read_file(dir / "app" / "share" / "notes.txt");
    if (folder.filename() == "root") seen += ", unpacked " + read_file(folder / "share" / "notes.txt");
    flushed.push_back(seen);
    return {};
  });
  ASSERT_TRUE(r.ok()) << r.error();
  // The labels date the calls: the first still finds old installed, so it came before the swap,
  // and the second finds new, so it came after.
  EXPECT_EQ(flushed, (std::vector<std::string>{"the new build, installed old, unpacked new", "the parent, installed new"}));

  // A build that cannot be flushed is not swapped in.
  make_build(dir / "app", "old");
  // Fails at the first flush, when the new build is unpacked but not yet in place. The swap must
  // not follow, and the staging folder must be cleared away.
  const auto refused = install_package(good, dir / "app", {}, [](const fs::path&) -> Result<void> {
    return fail("cannot flush: Input/output error");
  });
  ASSERT_FALSE(refused.ok());
  EXPECT_NE(refused.error().find("cannot flush"), std::string::npos) << refused.error();
  EXPECT_EQ(read_file(dir / "app" / "share" / "notes.txt"), "old");
  EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{"app", "good.tar.gz", "new"}));
}

// An install killed at the swap leaves its hidden staging folder beside the
// installed one; the next start removes it, and only such leftovers: not a
// folder a running install holds, nor anything that is not an install's.
TEST(UpdaterInstall, WhatAKilledInstallLeftIsClearedAtTheNextStart) {
  ScratchDir dir;
  make_build(dir / "app", "old");
  make_build(dir / "new", "new");
  const std::string good = pack(dir, dir / "new", "good.tar.gz");
  // The first flush comes before the swap, so the child dies with the new build unpacked and the
  // old one still installed. SIGKILL cannot be caught, so no clean-up of the install gets to run.
  const auto killed = in_child([&]() -> std::string {
    (void)install_package(good, dir / "app", {}, [](const fs::path&) -> Result<void> {
      ::raise(SIGKILL);
      return {};
    });
    return "not killed";
  });
  ASSERT_TRUE(killed.killed) << killed.out;
  std::vector<std::string> left;
  for (const auto& name : names_in(dir.path())) {
    if (name.starts_with(".app-update-")) left.push_back(name);
  }
  ASSERT_EQ(left.size(), 1u) << "the killed install left no staging folder";

  // What must stay: an install running now, a folder holding something else,
  // another program's folder, a link, a name of another length.
  make_build(dir / ".app-update-busy01" / "root", "running");
  // The lock marks the folder as in use by a running install. It lasts as long as this descriptor
  // is open, so busy may be closed only after init has done its work; closed earlier, the folder
  // would look like a leftover.
  const int busy = ::open((dir / ".app-update-busy01").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_EQ(::flock(busy, LOCK_EX), 0);
  write_file(dir / ".app-update-mine01" / "root" / "velmarind", "x");
  // The name fits the pattern, but a file beside root shows that the folder is not an install's.
  write_file(dir / ".app-update-mine01" / "notes.txt", "mine");
  write_file(dir / ".tool-update-abc123" / "root" / "velmarind", "x");
  write_file(dir / "elsewhere" / "root" / "velmarind", "x");
  // A clean-up that followed this link would delete the contents of elsewhere, which is read again
  // at the end.
  fs::create_symlink(dir / "elsewhere", dir / ".app-update-link01");
  // "toolong" has seven characters where the other endings here have six.
  write_file(dir / ".app-update-toolong" / "root" / "velmarind", "x");
  // Another user's (where this test may hand one over: when it runs as root).
  write_file(dir / ".app-update-user01" / "root" / "velmarind", "x");
  // Has to be a user other than the one running the test, so 0 is taken when that one is 65534
  // itself.
  const uid_t other = ::geteuid() == 65534 ? 0 : 65534;
  struct stat owner {};
  const bool foreign = ::chown((dir / ".app-update-user01").c_str(), other, other) == 0 &&
                       ::stat((dir / ".app-update-user01").c_str(), &owner) == 0 && owner.st_uid != ::geteuid();
  // Still owned by this user, the folder would be an ordinary leftover and rightly removed, so it
  // is taken out of the test.
  if (!foreign) fs::remove_all(dir / ".app-update-user01");

  // The next start: the updater service's start-up work.
  bridge::Service service("updater");
  services::install_updater(service, std::make_shared<Updater>(Settings{"", "", "0.1.6", dir / "app", {}}),
                            [](std::string, nlohmann::json) {});
  ASSERT_TRUE(service.init().ok());
  ::close(busy);

  // In the order names_in gives: the hidden names first, then the plain ones. The folder of the
  // killed install is not in the list, so the comparison also proves that it was removed.
  std::vector<std::string> kept{".app-update-busy01", ".app-update-link01", ".app-update-mine01", ".app-update-toolong"};
  if (foreign) kept.emplace_back(".app-update-user01");
  for (const char* name : {".tool-update-abc123", "app", "elsewhere", "good.tar.gz", "new"}) kept.emplace_back(name);
  EXPECT_EQ(names_in(dir.path()), kept);
  EXPECT_EQ(read_file(dir / "app" / "share" / "notes.txt"), "old");
  EXPECT_EQ(read_file(dir / "elsewhere" / "root" / "velmarind"), "x");
  EXPECT_EQ(read_file(dir / ".app-update-busy01" / "root" / "share" / "notes.txt"), "running");
}

// The swap throws the old folder away: anything there that the running
// build did not ship would go with it.
TEST(UpdaterInstall, RefusesAFolderHoldingWhatTheBuildDidNotShip) {
  ScratchDir dir;
  make_build(dir / "new", "new");
  const std::string good = pack(dir, dir / "new", "good.tar.gz");

  struct Case {
    const char* name;
    // Gets a complete, freshly made install and changes one thing in it.
    std::function<void(const fs::path&)> arrange;
    const char* stray;  // what the refusal names
  };
  // The refusal gives the path relative to the install folder, as in share/mine.txt. An empty
  // folder and a link count as strays too, even though vm only points at the shipped program.
  // Without the list nothing can be told apart, so that is refused as well.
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
    // Each row has a folder of its own, named after the case, so paths with spaces are covered
    // along the way.
    const fs::path app = dir / c.name;
    make_build(app, "old");
    c.arrange(app);
    // Maps each path to its content, with folders as empty text. A link to a file is read through,
    // since is_regular_file follows it. Equal maps mean that nothing was added, lost or rewritten.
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
  // Without this counterpart, an install that refused every folder would pass the table above.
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
  // Installs the real build tree into the scratch prefix, so the layout under test is the one
  // users get. The build has to be finished before this runs.
  ASSERT_TRUE(run(std::string("'") + VELMARIND_CMAKE + "' --install '" + VELMARIND_BUILD_DIR + "' --prefix '" +
                  prefix.string() + "' >/dev/null"));
  const fs::path link = prefix / "bin" / "velmarind";
  ASSERT_TRUE(fs::is_symlink(link));
  // The entry in bin is only a link. Resolving it gives the folder that really holds the program,
  // and that one has to be replaced, not bin.
  const fs::path program = fs::canonical(link);
  const fs::path folder = program.parent_path();
  EXPECT_EQ(folder, fs::canonical(prefix / "lib" / "velmarind"));
  // Only the program and its list are here, so the rule against files that were not shipped lets
  // the update through.
  EXPECT_EQ(names_in(folder), (std::vector<std::string>{"velmarind", std::string(kShippedList)}));

  make_build(dir / "new", "new");
  const auto r = install_package(pack(dir, dir / "new", "new.tar.gz"), folder, {});
  ASSERT_TRUE(r.ok()) << r.error();
  // Read through the link made before the update: it still works because the new folder takes the
  // same path as the old one.
  EXPECT_EQ(read_file(link), "#!/bin/sh\necho new\n");
  EXPECT_EQ(names_in(prefix / "bin"), (std::vector<std::string>{"other-tool", "velmarind"}));
  EXPECT_EQ(read_file(prefix / "bin" / "other-tool"), "#!/bin/sh\necho other\n");
}

}  // namespace
}  // namespace velmarind::updater
