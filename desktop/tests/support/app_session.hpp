#pragma once
// One test's own data folder and a WebDriver attached to the real app.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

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
  }

  [[nodiscard]] std::filesystem::path app_data() const { return data_home_ / "com.quorvane.velmarind"; }
  WebDriver& wd() { return *driver_; }

 private:
  std::filesystem::path data_home_;
  std::unique_ptr<WebDriver> driver_;
};

}  // namespace velmarind::testing
