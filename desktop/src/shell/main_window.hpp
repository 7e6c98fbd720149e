#pragma once
// The window "main": a GTK window without a system title bar whose whole
// content is the web view.

#include <memory>
#include <string>
#include <string_view>

namespace velmarind::shell {

class MainWindow {
 public:
  struct Impl;
  explicit MainWindow(std::unique_ptr<Impl> impl);
  ~MainWindow();
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;

  [[nodiscard]] const std::string& label() const;
  // Hands a host event to the page's listeners; callable from any thread.
  void emit(std::string event_text);

  Impl& impl() { return *impl_; }

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace velmarind::shell
