#pragma once
// The title strip's height in points, shared by the registered state, the
// set-up hook and the resize watcher. Starts at the buttons' assumed strip
// height until the interface reports its own.

#include <memory>
#include <mutex>

#include "window_buttons/geometry.hpp"

namespace velmarind::bridge {

using window_buttons::kInitialBarHeight;

class BarHeight {
 public:
  explicit BarHeight(double initial) : value_(initial) {}

  [[nodiscard]] double get() const {
    std::lock_guard lock(mutex_);
    return value_;
  }
  void set(double value) {
    std::lock_guard lock(mutex_);
    value_ = value;
  }
  // Runs `fn(value)` with the lock held (seating once at start-up does this).
  template <typename Fn>
  void with_locked(Fn&& fn) const {
    std::lock_guard lock(mutex_);
    fn(value_);
  }

 private:
  mutable std::mutex mutex_;
  double value_;
};

using SharedBarHeight = std::shared_ptr<BarHeight>;

}  // namespace velmarind::bridge
