#pragma once
// Handing heap objects to C libraries that free them through a callback
// (GLib's destroy notifications), without a bare new or delete.

#include <memory>

namespace velmarind {

template <typename T>
[[nodiscard]] void* release_to_c(std::unique_ptr<T> owned) {
  return owned.release();
}

// Matches GDestroyNotify; takes back what release_to_c handed out.
template <typename T>
void destroy_from_c(void* data) {
  std::unique_ptr<T> reclaimed(static_cast<T*>(data));
}

}  // namespace velmarind
