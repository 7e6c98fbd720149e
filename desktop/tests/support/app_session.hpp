#pragma once
// One test's own data folder and a WebDriver attached to the real app.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "webdriver.hpp"

namespace velmarind::testing {

// One run of the real app on a data folder of its own, as a separate device
// would be. Several may run side by side: each has its own driver, and the
// app inherits XDG_DATA_HOME from the driver started for it.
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
  void restart() {
    driver_->stop();
    open();
  }

  [[nodiscard]] const std::filesystem::path& data_home() const { return data_home_; }
  [[nodiscard]] std::filesystem::path app_data() const { return data_home_ / "com.quorvane.velmarind"; }
  WebDriver& wd() { return *driver_; }

 private:
  void open() {
    driver_->start(VELMARIND_TEST_BINARY);
    driver_->wait_for("return document.readyState === 'complete' && !!window.__KESTRIN_INTERNALS__");
  }

  std::filesystem::path data_home_;
  std::unique_ptr<WebDriver> driver_;
};

class AppSession : public ::testing::Test {
 protected:
  void SetUp() override {
    app_ = std::make_unique<AppInstance>();
    app_->start();
  }
  void TearDown() override { app_.reset(); }
  void restart() { app_->restart(); }

  [[nodiscard]] std::filesystem::path app_data() const { return app_->app_data(); }
  WebDriver& wd() { return app_->wd(); }

 private:
  std::unique_ptr<AppInstance> app_;
};

}  // namespace velmarind::testing
