#pragma once
// One test's own data folder and a WebDriver attached to the real app.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

#include "webdriver.hpp"

namespace velmarind::testing {

// One run of the real app on a data folder of its own, as a separate device
// would be. Several may run side by side: each has its own driver, and the
// app inherits XDG_DATA_HOME from the driver started for it.
// Runs `script` (its arguments as `arguments[i]`), reloads the page and waits
// for the new document. A mark on the old window tells the two apart: without
// it, a wait that follows may be answered by the page still on its way out.
inline void reload_page(WebDriver& wd, const std::string& script = "",
                        const nlohmann::json& args = nlohmann::json::array()) {
  wd.execute("window.__beforeReload = true;" + script + "; setTimeout(() => location.reload(), 0);", args);
  wd.wait_for("return !window.__beforeReload && document.readyState === 'complete'", 30000);
}

class AppInstance {
 public:
  AppInstance() {
    char tmpl[] = "/tmp/velmarind-e2e-XXXXXX";
    if (mkdtemp(tmpl) == nullptr) throw std::runtime_error("no data folder");
    data_home_ = tmpl;
  }
  ~AppInstance() {
    driver_.reset();
    std::error_code ec;
    std::filesystem::remove_all(data_home_, ec);
  }
  AppInstance(const AppInstance&) = delete;
  AppInstance& operator=(const AppInstance&) = delete;

  void start() {
    setenv("XDG_DATA_HOME", data_home_.c_str(), 1);
    driver_ = std::make_unique<WebDriver>();
    open();
  }
  // `while_stopped` runs between the two runs, on the data the first left.
  void restart(const std::function<void()>& while_stopped = nullptr) {
    driver_->stop();
    if (while_stopped) while_stopped();
    open();
  }

  // A fresh data folder is a first start, which the interface greets with the
  // welcome wizard instead of the frame. Apps start as a device that closed it
  // before, unless this is set before `start`: the flag goes into the web
  // view's storage, and a wizard the start check opened already goes with a reload.
  bool first_start = false;

  [[nodiscard]] const std::filesystem::path& data_home() const { return data_home_; }
  [[nodiscard]] std::filesystem::path app_data() const { return data_home_ / "com.quorvane.velmarind"; }
  WebDriver& wd() { return *driver_; }

 private:
  void open() {
    driver_->start(VELMARIND_TEST_BINARY);
    driver_->wait_for("return document.readyState === 'complete' && !!window.__KESTRIN_INTERNALS__");
    if (!first_start) pass_welcome();
  }

  void pass_welcome() {
    driver_->execute("localStorage.setItem('velmarind-onboarding-seen', '1')");
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < until) {
      // Error screens never reach the frame; they are left as they are.
      auto shown = driver_->execute(
          "return document.querySelector('[data-testid=\"welcome\"]') ? 'welcome'"
          " : document.querySelector('[data-testid=\"frame\"], [data-testid=\"db-error\"]') ? 'other' : ''");
      if (shown == "other") return;
      if (shown == "welcome") {
        driver_->execute("setTimeout(() => location.reload(), 0)");
        driver_->wait_for(
            "return document.readyState === 'complete' && !!window.__KESTRIN_INTERNALS__"
            " && !document.querySelector('[data-testid=\"welcome\"]')",
            30000);
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
  }

  std::filesystem::path data_home_;
  std::unique_ptr<WebDriver> driver_;
};

class AppSession : public ::testing::Test {
 protected:
  void SetUp() override {
    app_ = std::make_unique<AppInstance>();
    app_->first_start = first_start_;
    app_->start();
  }
  // A test of the welcome wizard sets this before SetUp.
  bool first_start_ = false;
  void TearDown() override { app_.reset(); }
  void restart(const std::function<void()>& while_stopped = nullptr) { app_->restart(while_stopped); }

  [[nodiscard]] std::filesystem::path app_data() const { return app_->app_data(); }
  WebDriver& wd() { return app_->wd(); }

 private:
  std::unique_ptr<AppInstance> app_;
};

}  // namespace velmarind::testing
