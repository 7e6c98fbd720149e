#pragma once
// A one-shot timer on the main loop, for code that keeps GTK out of sight.

#include <chrono>
#include <functional>

namespace velmarind::shell {

// Runs `fn` on the main thread once `delay` has passed.
void after(std::chrono::milliseconds delay, std::function<void()> fn);

}  // namespace velmarind::shell
