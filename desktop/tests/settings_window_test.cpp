// Reminders and the data folder on the real window: a reminder planned by the
// interface reaches the desktop's notification server while the window is
// minimised and pressing it opens its screen; the database moves to a chosen
// folder, survives a restart there, and a move that fails rolls back and says
// why; a database file that lost its records is named on the error screen.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

#include "support/app_session.hpp"
#include "support/notification_server.hpp"
#include "support/scratch_dir.hpp"
#include "support/window_manager.hpp"

namespace velmarind::testing {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

const std::string kTodayShown = "return !!document.querySelector('[data-testid=\"today-screen\"]')";

// A task written straight into the interface's database; the store reads it at its next load.
const std::string kInsertTask =
    "INSERT INTO tasks (id, title, kind, difficulty, xp, status, subtasks, current_count, check_ins, created_at, "
    "updated_at, dirty, scheduled_start) VALUES (?, ?, 'single', 'easy', 10, 'open', '[]', 0, '[]', ?, ?, 1, ?)";

json query(WebDriver& wd, const std::string& sql) { return wd.invoke("db_query", {{"sql", sql}, {"params", json::array()}})["value"]; }

void open_settings(WebDriver& wd) {
  // After a restart the frame may still be on its way.
  wd.wait_for("return !!document.querySelector('[data-testid=\"rail\"] a[href=\"/settings\"]')", 30000);
  wd.execute("document.querySelector('[data-testid=\"rail\"] a[href=\"/settings\"]').click()");
  wd.wait_for("return !!document.querySelector('[data-testid=\"settings-screen\"]')", 30000);
}

json toast_text(WebDriver& wd, int timeout_ms = 15000) {
  return wd.wait_for("const t = document.querySelector('[role=\"status\"][aria-live=\"polite\"]'); return t && t.textContent",
                     timeout_ms);
}

class ReminderWhileMinimised : public AppSession {
 protected:
  void SetUp() override {
    if (!have_window_manager_tools()) GTEST_SKIP() << "openbox or xdotool missing";
    server_ = std::make_unique<RecordingNotificationServer>();
    if (!server_->ready()) GTEST_SKIP() << "no session bus to stand a notification server on";
    wm_ = start_openbox();
    AppSession::SetUp();
  }
  std::unique_ptr<RecordingNotificationServer> server_;
  std::unique_ptr<ChildProcess> wm_;
};

TEST_F(ReminderWhileMinimised, IsShownAndPressingItOpensTheTask) {
  wd().wait_for(kTodayShown, 30000);
  // A task starting 40 s from now, and only start reminders switched on.
  const auto now = wd().execute("return new Date().toISOString()").get<std::string>();
  const auto start = wd().execute("return new Date(Date.now() + 40000).toISOString()").get<std::string>();
  ASSERT_EQ(wd().invoke("db_execute", {{"sql", kInsertTask}, {"params", {"rem-1", "Call the plumber", now, now, start}}})["ok"],
            true);
  reload_page(wd(),
              "localStorage.setItem('velmarind-notification-prefs', JSON.stringify({"
              " enabled: true, task: { before: false, beforeMinutes: 10, atStart: true },"
              " deadline: { enabled: false, time: '10:00' }, streak: { enabled: false, time: '21:00' },"
              " dailyPlan: { enabled: false, time: '08:00' }, dailyReview: { enabled: false, time: '21:30' },"
              " finishLine: { enabled: false, time: '18:00' }, comeback: { enabled: false } }))");
  wd().wait_for(kTodayShown, 30000);

  const auto window = app_window_id();
  ASSERT_FALSE(window.empty());
  output_of("xdotool windowminimize " + window);
  bool hidden = false;
  for (int i = 0; i < 50 && !hidden; ++i) {
    hidden = output_of("xprop -id " + window + " _NET_WM_STATE").find("_NET_WM_STATE_HIDDEN") != std::string::npos;
    if (!hidden) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  ASSERT_TRUE(hidden) << "the window did not minimise";

  std::vector<ShownNotification> shown;
  for (int i = 0; i < 900 && shown.empty(); ++i) {
    shown = server_->shown();
    if (shown.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  ASSERT_EQ(shown.size(), 1U) << "no reminder within 90 s";
  EXPECT_EQ(shown[0].title, "Call the plumber");
  EXPECT_EQ(shown[0].body, "Time to start");
  // Still minimised when it was shown: nothing brought the window up.
  EXPECT_NE(output_of("xprop -id " + window + " _NET_WM_STATE").find("_NET_WM_STATE_HIDDEN"), std::string::npos);

  server_->tap(shown[0].id);
  EXPECT_EQ(wd().wait_for("return location.pathname === '/tasks/rem-1' || null", 15000), true);
}

class DataFolder : public AppSession {
 protected:
  void SetUp() override {
    if (!have_window_manager_tools()) GTEST_SKIP() << "openbox or xdotool missing";
    wm_ = start_openbox();
    AppSession::SetUp();
  }

  // Presses "Choose" and picks `dir` in the folder dialog by typing its path, as a user would.
  void pick_folder(const fs::path& dir) {
    wd().execute("Array.from(document.querySelectorAll('button')).find((b) => b.textContent === 'Choose').click()");
    std::string dialog;
    for (int i = 0; i < 100 && dialog.empty(); ++i) {
      dialog = output_of("xdotool search --onlyvisible --name 'Choose a data folder' | head -1");
      while (!dialog.empty() && dialog.back() == '\n') dialog.pop_back();
      if (dialog.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ASSERT_FALSE(dialog.empty()) << "no folder dialog";
    output_of("xdotool windowactivate --sync " + dialog);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    output_of("xdotool key --clearmodifiers ctrl+l");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    output_of("xdotool type --delay 20 '" + dir.string() + "/'");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    output_of("xdotool key Return");
    // Inside the folder, the dialog's accept button takes it.
    for (int i = 0; i < 20 && !output_of("xdotool search --onlyvisible --name 'Choose a data folder'").empty(); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(500));
      if (i == 2) output_of("xdotool key Return");
    }
  }

  std::unique_ptr<ChildProcess> wm_;
};

// The app started from a folder of its own, with a home folder of its own.
class ExportDialog : public AppSession {
 protected:
  void SetUp() override {
    if (!have_window_manager_tools()) GTEST_SKIP() << "openbox or xdotool missing";
    fs::create_directories(home());
    fs::create_directories(started_in());
    old_home_ = std::getenv("HOME") ? std::getenv("HOME") : "";
    old_cwd_ = fs::current_path();
    setenv("HOME", home().c_str(), 1);
    fs::current_path(started_in());
    wm_ = start_openbox();
    AppSession::SetUp();
  }
  void TearDown() override {
    AppSession::TearDown();
    wm_.reset();
    fs::current_path(old_cwd_);
    setenv("HOME", old_home_.c_str(), 1);
  }
  [[nodiscard]] fs::path home() const { return dir_ / "home"; }
  [[nodiscard]] fs::path started_in() const { return dir_ / "checkout"; }

  // The file dialog: a second window of the app.
  std::string file_dialog(const std::string& main) {
    for (int i = 0; i < 100; ++i) {
      std::istringstream ids(output_of("xdotool search --onlyvisible --name '^velmarind$'"));
      for (std::string id; ids >> id;) {
        if (id != main) return id;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return "";
  }

  ScratchDir dir_;
  std::string old_home_;
  fs::path old_cwd_;
  std::unique_ptr<ChildProcess> wm_;
};

// The page names only the file; accepting the dialog as it opens saves it in the home folder
// (the documents folder where the desktop has one), not where the program was started.
TEST_F(ExportDialog, SavesTheExportInTheHomeFolderNotTheFolderTheAppStartedIn) {
  wd().wait_for(kTodayShown, 30000);
  const std::string main = app_window_id();
  open_settings(wd());
  wd().execute("Array.from(document.querySelectorAll('button')).find((b) => b.textContent === 'Export JSON').click()");
  wd().wait_for("return !!document.querySelector('[data-testid=\"dialog-card\"]')");
  wd().execute(
      "Array.from(document.querySelectorAll('[data-testid=\"dialog-card\"] button')).find((b) => b.textContent === "
      "'Export').click()");
  const std::string dialog = file_dialog(main);
  ASSERT_FALSE(dialog.empty()) << "no save dialog";
  output_of("xdotool windowactivate --sync " + dialog);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  output_of("xdotool key --clearmodifiers Return");
  EXPECT_EQ(toast_text(wd()), "Exported");

  const auto exports_in = [](const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) {
      const auto name = entry.path().filename().string();
      if (name.starts_with("velmarind-export-")) names.push_back(name);
    }
    return names;
  };
  EXPECT_EQ(exports_in(home()).size(), 1u);
  EXPECT_EQ(exports_in(started_in()), std::vector<std::string>{});
}

TEST_F(DataFolder, MovesToTheChosenFolderAndStaysThereAfterARestart) {
  wd().wait_for(kTodayShown, 30000);
  const auto now = wd().execute("return new Date().toISOString()").get<std::string>();
  ASSERT_EQ(wd().invoke("db_execute", {{"sql", kInsertTask}, {"params", {"keep-1", "Kept task", now, now, nullptr}}})["ok"],
            true);
  open_settings(wd());

  const fs::path chosen = fs::path(app_data()).parent_path() / "chosen";
  fs::create_directories(chosen);
  pick_folder(chosen);
  EXPECT_EQ(toast_text(wd()), "Folder: " + (chosen / "velmarind.db").string());
  EXPECT_TRUE(fs::exists(chosen / "velmarind.db"));
  EXPECT_EQ(wd().execute("return document.querySelector('[data-testid=\"data-file-path\"]').textContent"),
            (chosen / "velmarind.db").string());
  EXPECT_EQ(query(wd(), "SELECT title FROM tasks WHERE id = 'keep-1'"), json::parse(R"([["Kept task"]])"));
  EXPECT_EQ(wd().execute("return localStorage.getItem('velmarind-custom-data-dir')"), chosen.string());
  // The app now writes to the moved file.
  ASSERT_EQ(wd().invoke("db_execute", {{"sql", "UPDATE tasks SET title = 'Moved task' WHERE id = 'keep-1'"},
                                       {"params", json::array()}})["ok"],
            true);

  // A WebDriver session keeps no website data: the restart is one whose page lost the folder it
  // stored, as a process killed right after the move would. The host remembers it all the same.
  restart();
  wd().wait_for(kTodayShown, 30000);
  EXPECT_EQ(query(wd(), "SELECT title FROM tasks WHERE id = 'keep-1'"), json::parse(R"([["Moved task"]])"));
  open_settings(wd());
  EXPECT_EQ(wd().wait_for("const p = document.querySelector('[data-testid=\"data-file-path\"]'); return p && p.textContent"),
            (chosen / "velmarind.db").string());
  EXPECT_EQ(wd().execute("return Array.from(document.querySelectorAll('button')).some((b) => b.textContent === 'Reset')"),
            true);
  EXPECT_EQ(wd().execute("return localStorage.getItem('velmarind-custom-data-dir')"), chosen.string());
}

TEST_F(DataFolder, AFailingMoveRollsBackAndSaysWhy) {
  wd().wait_for(kTodayShown, 30000);
  const auto now = wd().execute("return new Date().toISOString()").get<std::string>();
  ASSERT_EQ(wd().invoke("db_execute", {{"sql", kInsertTask}, {"params", {"keep-2", "Still here", now, now, nullptr}}})["ok"],
            true);
  open_settings(wd());

  // A damaged key file makes the host refuse the move; the page says why.
  const fs::path key = app_data() / ".dbkey";
  std::string saved_key;
  {
    std::ifstream in(key, std::ios::binary);
    saved_key.assign(std::istreambuf_iterator<char>(in), {});
  }
  ASSERT_FALSE(saved_key.empty());
  std::ofstream(key, std::ios::binary | std::ios::trunc) << "not a key";
  const fs::path chosen = fs::path(app_data()).parent_path() / "refused";
  fs::create_directories(chosen);
  pick_folder(chosen);
  EXPECT_EQ(toast_text(wd()), "Could not move the database: stored database key file is malformed");
  EXPECT_FALSE(fs::exists(chosen / "velmarind.db"));
  std::ofstream(key, std::ios::binary | std::ios::trunc) << saved_key;
  // The previous database is open again and nothing was remembered.
  EXPECT_EQ(query(wd(), "SELECT title FROM tasks WHERE id = 'keep-2'"), json::parse(R"([["Still here"]])"));
  EXPECT_EQ(wd().execute("return localStorage.getItem('velmarind-custom-data-dir')"), nullptr);
  EXPECT_EQ(wd().execute("return Array.from(document.querySelectorAll('button')).some((b) => b.textContent === 'Reset')"),
            false);
  restart();
  wd().wait_for(kTodayShown, 30000);
  EXPECT_EQ(query(wd(), "SELECT title FROM tasks WHERE id = 'keep-2'"), json::parse(R"([["Still here"]])"));
}

class StoredData : public AppSession {};

// A database file cut to nothing while its key remains has lost the records: the next start says
// so and names the file, rather than starting again with an empty database.
TEST_F(StoredData, AnEmptyDatabaseFileIsNamedOnTheErrorScreen) {
  wd().wait_for(kTodayShown, 30000);
  const fs::path file = app_data() / "velmarind" / "velmarind.db";
  restart([&] { fs::resize_file(file, 0); });
  const auto said = wd().wait_for(
      "const a = document.querySelector('[data-testid=\"db-error\"]'); return a && a.textContent", 30000);
  EXPECT_NE(said.get<std::string>().find("The database file " + file.string() + " is empty"), std::string::npos) << said;
  EXPECT_EQ(wd().execute("return Array.from(document.querySelectorAll('button')).map((b) => b.textContent)"),
            json::parse(R"(["Try again"])"));
  EXPECT_EQ(fs::file_size(file), 0u);
}

}  // namespace
}  // namespace velmarind::testing
