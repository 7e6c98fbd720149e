// The self-update on the real program under Xvfb. A copy of this build (whose
// updater trusts a key pair made for the test and asks a loopback host) is
// installed in a scratch folder and started through WebDriver; the loopback
// host offers a newer package signed with that key. The package's program is
// this build with a marker appended, so the relaunched image can be told apart.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <map>
#include <thread>

#include "support/loopback_server.hpp"
#include "support/minisign_fixture.hpp"
#include "support/webdriver.hpp"

namespace velmarind::testing {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const std::string kNext = UPDATE_E2E_NEXT_VERSION;
const std::string kMarker = "\nvelmarind-update-e2e-build " UPDATE_E2E_NEXT_VERSION "\n";
constexpr const char* kManifestPath = "/desktop/latest.json";
constexpr const char* kPackagePath = "/packages/velmarind-next.tar.gz";

// Every file under `dir` by relative path: its bytes and permission bits.
std::map<std::string, std::string> snapshot(const fs::path& dir) {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(dir)) {
    const auto rel = fs::relative(e.path(), dir).string();
    const auto perms = std::to_string(static_cast<int>(fs::status(e.path()).permissions()));
    files[rel] = perms + (e.is_regular_file() ? ":" + read_file(e.path()) : "/");
  }
  return files;
}

std::string manifest(const std::string& signature) {
  const std::string origin = "http://127.0.0.1:" + std::to_string(UPDATE_E2E_PORT);
  return json{{"version", kNext},
              {"notes", "test build"},
              {"pub_date", "2025-01-01T00:00:00Z"},
              {"platforms", {{"linux-x86_64", {{"url", origin + kPackagePath}, {"signature", signature}}}}}}
      .dump();
}

// The running process whose program is `program`, or 0.
pid_t process_of(const fs::path& program) {
  for (const auto& e : fs::directory_iterator("/proc")) {
    const auto name = e.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::error_code ec;
    if (fs::read_symlink(e.path() / "exe", ec) == program) return static_cast<pid_t>(std::stoi(name));
  }
  return 0;
}

// The bytes of the image a process runs now (the link follows it even when
// its file was replaced).
std::string running_image(pid_t pid) { return read_file("/proc/" + std::to_string(pid) + "/exe"); }

bool ends_with(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

template <typename Pred>
bool eventually(Pred pred, int timeout_ms) {
  for (int waited = 0; waited < timeout_ms; waited += 100) {
    if (pred()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return pred();
}

class SelfUpdate : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(scratch_.path().empty());
    ASSERT_TRUE(key_.ok()) << "the build's test key pair is missing";
    // The installed build: the program and a file beside it.
    fs::create_directories(installed_);
    fs::copy_file(VELMARIND_TEST_BINARY, program_);
    write_file(installed_ / "share" / "release.txt", UPDATE_E2E_CURRENT_VERSION);
    write_file(installed_ / "velmarind-files.txt", "velmarind\nshare/release.txt\n");
    // The newer build the host offers.
    const fs::path next = scratch_ / "next";
    write_file(next / "velmarind", read_file(VELMARIND_TEST_BINARY) + kMarker);
    fs::permissions(next / "velmarind", fs::status(program_).permissions());
    write_file(next / "share" / "release.txt", kNext);
    write_file(next / "velmarind-files.txt", "velmarind\nshare/release.txt\n");
    package_file_ = scratch_ / "next.tar.gz";
    ASSERT_TRUE(run("tar -czf '" + package_file_.string() + "' -C '" + next.string() + "' ."));
    package_ = read_file(package_file_);
    next_files_ = snapshot(next);
    setenv("XDG_DATA_HOME", (scratch_ / "data").c_str(), 1);
  }

  void TearDown() override {
    // The relaunched program is no child of ours; it goes before the driver.
    if (pid_t pid = process_of(program_); pid > 0) kill(pid, SIGTERM);
    driver_.reset();
  }

  void serve(const std::string& signature, const std::string& package) {
    host_.reset();
    host_ = std::make_unique<LoopbackServer>(
        UPDATE_E2E_PORT, std::map<std::string, LoopbackServer::Page>{
                             {kManifestPath, {"application/json", manifest(signature)}},
                             {kPackagePath, {"application/gzip", package}}});
  }

  [[nodiscard]] long manifest_requests() const {
    const auto seen = host_->requests();
    return std::count(seen.begin(), seen.end(), std::string(kManifestPath));
  }

  void start_app() {
    driver_ = std::make_unique<WebDriver>();
    driver_->start(program_.string());
    driver_->wait_for("return document.readyState === 'complete' && !!window.__KESTRIN_INTERNALS__");
    // The root layout is up once the launch screen is gone.
    driver_->wait_for("return !document.getElementById('boot')", 30000);
    // A fresh data folder greets the user with the welcome wizard, which the
    // update card is not part of: it is closed, with the tour offer after it, as a user would.
    driver_->wait_for("return !!document.querySelector('[data-testid=\"welcome-language\"], [data-testid=\"frame\"]')", 30000);
    if (driver_->execute("return !!document.querySelector('[data-testid=\"welcome-language\"]')") == true) {
      driver_->execute("document.querySelector('[data-testid=\"welcome-locale-en\"]').click()");
      const std::string close = "[data-welcome-page=\"current\"] [data-testid=\"welcome-close\"]";
      driver_->wait_for("return !!document.querySelector('" + close + "')", 20000);
      driver_->execute("document.querySelector('" + close + "').click()");
      driver_->wait_for("return !!document.querySelector('[data-testid=\"tour-start\"]')", 20000);
      driver_->execute(
          "[...document.querySelectorAll('[data-testid=\"dialog-card\"] button')].find((b) => b.textContent === 'Not now').click()");
      driver_->wait_for(
          "return !document.querySelector('[data-testid=\"tour-start\"]') && !!document.querySelector('[data-testid=\"frame\"]')",
          20000);
    }
    // Every download event the page receives, in order.
    driver_->execute(
        "window.__updateEvents = [];"
        "window.__KESTRIN_INTERNALS__.listen('updater://download', (e) => window.__updateEvents.push(e));");
  }

  WebDriver& wd() { return *driver_; }

  ScratchDir scratch_;
  MinisignKey key_{UPDATE_E2E_PUBLIC_KEY, UPDATE_E2E_SECRET_KEY};
  const fs::path opt_ = scratch_ / "opt";
  const fs::path installed_ = opt_ / "velmarind";
  const fs::path program_ = installed_ / "velmarind";
  fs::path package_file_;
  std::string package_;
  std::map<std::string, std::string> next_files_;
  std::unique_ptr<LoopbackServer> host_;
  std::unique_ptr<WebDriver> driver_;
};

// Card title (with its percent) and button label as the page shows them.
constexpr const char* kCardWatch = R"(
  window.__cardSeen = [];
  const look = () => {
    const card = document.querySelector('[data-testid=update-card]');
    const title = card ? card.querySelector('[aria-live]').textContent : '';
    if (title && window.__cardSeen[window.__cardSeen.length - 1] !== title) window.__cardSeen.push(title);
  };
  look();
  new MutationObserver(look).observe(document.body, { subtree: true, childList: true, characterData: true });
)";
// Answers `label` once the card's button carries it.
std::string card_button_is(const std::string& label) {
  return "const b = document.querySelector('[data-testid=update-card] button');"
         "return !!b && b.textContent === '" + label + "' && b.textContent;";
}

TEST_F(SelfUpdate, CardChecksDownloadsInstallsAndRelaunchesTheNewBuild) {
  serve(key_.sign(package_file_, false, "velmarind " + kNext), package_);
  start_app();
  const pid_t pid = process_of(program_);
  ASSERT_GT(pid, 0);
  wd().execute(kCardWatch);

  // The interface's own check at start finds the newer version.
  ASSERT_EQ(wd().wait_for(card_button_is("Update"), 30000), "Update");
  EXPECT_EQ(wd().execute("return document.querySelector('[data-testid=update-card]').innerText.split('\\n')[0]"),
            "Version " + kNext + " is ready");

  wd().execute("document.querySelector('[data-testid=update-card] button').click()");
  ASSERT_EQ(wd().wait_for(card_button_is("Restart"), 60000), "Restart");

  // Started with the package's size, progress adding up to it, then Finished.
  const json events = wd().execute("return window.__updateEvents");
  ASSERT_GE(events.size(), 3u) << events.dump();
  EXPECT_EQ(events.front(), (json{{"event", "Started"}, {"data", {{"contentLength", package_.size()}}}}));
  EXPECT_EQ(events.back(), (json{{"event", "Finished"}}));
  std::uint64_t received = 0;
  for (std::size_t i = 1; i + 1 < events.size(); ++i) {
    ASSERT_EQ(events[i]["event"], "Progress") << events.dump();
    received += events[i]["data"]["chunkLength"].get<std::uint64_t>();
  }
  EXPECT_EQ(received, package_.size());

  const json seen = wd().execute("return window.__cardSeen");
  const auto saw = [&](const std::string& prefix) {
    return std::any_of(seen.begin(), seen.end(), [&](const json& t) { return t.get<std::string>().rfind(prefix, 0) == 0; });
  };
  EXPECT_TRUE(saw("Downloading update...")) << seen.dump();
  EXPECT_TRUE(saw("Installing...")) << seen.dump();

  // The new build is in place and nothing is left beside it.
  EXPECT_EQ(snapshot(installed_), next_files_);
  EXPECT_EQ(std::distance(fs::directory_iterator(opt_), fs::directory_iterator()), 1);

  const long checks_before = manifest_requests();
  // Pressed after the script has answered: the process is replaced at once.
  wd().execute("setTimeout(() => document.querySelector('[data-testid=update-card] button').click(), 200)");
  // The same process now runs the new image, and its interface starts again
  // (its check at start reaches the update host).
  EXPECT_TRUE(eventually([&] { return ends_with(running_image(pid), kMarker); }, 20000));
  EXPECT_TRUE(eventually([&] { return manifest_requests() > checks_before; }, 30000));
  EXPECT_EQ(process_of(program_), pid);
}

TEST_F(SelfUpdate, BadSignatureLeavesTheInstalledBuildUntouched) {
  MinisignKey stranger(scratch_, "stranger");
  ASSERT_TRUE(stranger.ok());
  std::string altered = package_;
  altered[altered.size() / 2] = static_cast<char>(altered[altered.size() / 2] ^ 0x01);
  struct Case {
    const char* name;
    std::string signature;
    std::string served;
    const char* error;
  };
  const Case cases[] = {
      {"signed by another key", stranger.sign(package_file_, false, "velmarind " + kNext), package_, "update signature: signed by another key"},
      {"altered after signing", key_.sign(package_file_, false, "velmarind " + kNext), altered,
       "update signature: the package does not match its signature"},
  };
  serve(cases[0].signature, cases[0].served);
  start_app();
  const auto before = snapshot(opt_);
  for (const auto& c : cases) {
    serve(c.signature, c.served);
    wd().execute("window.__updateEvents = []");
    const json found = wd().invoke("plugin:updater|check");
    ASSERT_EQ(found["ok"], true) << c.name << " " << found.dump();
    EXPECT_EQ(found["value"]["version"], kNext) << c.name;

    const json download = wd().invoke("plugin:updater|download");
    EXPECT_EQ(download, (json{{"ok", false}, {"error", c.error}})) << c.name;
    const json install = wd().invoke("plugin:updater|install");
    EXPECT_EQ(install, (json{{"ok", false}, {"error", "no verified update downloaded"}})) << c.name;

    // The transfer ran, but a package that fails its signature never finishes.
    const json events = wd().execute("return window.__updateEvents.map((e) => e.event)");
    EXPECT_EQ(events.front(), "Started") << c.name;
    EXPECT_EQ(std::count(events.begin(), events.end(), json("Finished")), 0) << c.name << " " << events.dump();
    EXPECT_EQ(snapshot(opt_), before) << c.name;
  }
}

}  // namespace
}  // namespace velmarind::testing
