#pragma once
// The short-lived worker thread that builds the application context while
// the main thread waits: a named thread with an explicit stack size.

#include <pthread.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/context.hpp"
#include "common/result.hpp"

namespace velmarind::app {

inline constexpr const char* kContextThreadName = "generated kestrin context creation";
inline constexpr std::size_t kContextThreadStack = 8u * 1024u * 1024u;

// The context-building job. Whatever it captures is released when it has
// run, or when it is dropped without running (no thread could be made).
using ContextJob = std::function<Context()>;

class ContextThread {
 public:
  struct Slot;
  ContextThread(ContextThread&&) noexcept;
  ContextThread& operator=(ContextThread&&) noexcept;
  ~ContextThread();

  // Waits for the thread and takes its outcome: the context, or nullopt when
  // the job failed (threw). Only the first call waits; later calls answer
  // nullopt.
  [[nodiscard]] std::optional<Context> join();

 private:
  friend Result<ContextThread> spawn_context_thread(const std::string& name, std::size_t stack_size, ContextJob job);
  ContextThread(pthread_t thread, std::shared_ptr<Slot> slot);

  pthread_t thread_;
  bool joinable_;
  std::shared_ptr<Slot> slot_;
};

// Fails with the operating system's error text when no thread can be made.
[[nodiscard]] Result<ContextThread> spawn_context_thread(const std::string& name, std::size_t stack_size,
                                                         ContextJob job);

}  // namespace velmarind::app
