#pragma once
// One test's own data folder and a WebDriver attached to the real app.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "webdriver.hpp"

namespace velmarind::testing {

class AppSession : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/velmarind-e2e-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    data_home_ = tmpl;
    setenv("XDG_DATA_HOME", data_home_.c_str(), 1);
    driver_ = std::make_unique<WebDriver>();
    driver_->start(VELMARIND_TEST_BINARY);
    driver_->wait_for("return document.readyState === 'complete' && !!window.__KESTRIN_INTERNALS__");
    if (!first_start_) pass_welcome();
  }
  void TearDown() override {
    driver_.reset();
    std::error_code ec;
    std::filesystem::remove_all(data_home_, ec);
  }
  void restart() {
    driver_->stop();
    driver_->start(VELMARIND_TEST_BINARY);
    driver_->wait_for("return document.readyState === 'complete' && !!window.__KESTRIN_INTERNALS__");
    if (!first_start_) pass_welcome();
  }

  // A fresh data folder is a first start, which the interface greets with the
  // welcome wizard instead of the frame. Tests start as a device that closed it
  // before: the flag goes into the web view's storage, and a wizard the start
  // check opened already goes with a reload. A test of the wizard sets this
  // before SetUp.
  bool first_start_ = false;

  void pass_welcome() {
    driver_->execute("localStorage.setItem('velmarind-onboarding-seen', '1')");
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < until) {
      // Some tests never reach the frame (error screens, the launch screen); they are left as they are.
      auto shown = driver_->execute(
          "return document.querySelector('[data-testid=\"welcome\"]') ? 'welcome'"
          " : document.querySelector('[data-testid=\"frame\"]') ? 'frame' : ''");
      if (shown == "frame") return;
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

  [[nodiscard]] std::filesystem::path app_data() const { return data_home_ / "com.quorvane.velmarind"; }
  WebDriver& wd() { return *driver_; }

 private:
  std::filesystem::path data_home_;
  std::unique_ptr<WebDriver> driver_;
};

}  // namespace velmarind::testing
