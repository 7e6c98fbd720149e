#pragma once
// Inside DbState: the one open connection with its folder, behind a mutex.

#include <exception>
#include <filesystem>
#include <mutex>
#include <optional>

#include "db/db.hpp"
#include "db/sqlite.hpp"

namespace velmarind::db {

inline constexpr const char* kPoisoned = "poisoned lock: another task failed inside";
inline constexpr const char* kNotInitialized = "db not initialized - call db_init first";
inline constexpr const char* kBatchOpen = "a batch is open: other statements wait until it ends";
inline constexpr const char* kNoOpenBatchPrefix = "no open batch ";

struct OpenDatabase {
  sqlite::Connection conn;
  std::filesystem::path folder;
  // The batch whose transaction is open on `conn`; closing `conn` rolls it back.
  std::optional<BatchId> batch = std::nullopt;
};

struct DbState::Impl {
  std::mutex mutex;
  bool poisoned = false;
  std::optional<OpenDatabase> open;
  BatchId last_batch = 0;  // ids are never used twice in a process
};

// Runs `body` on the state under its mutex. A body that throws leaves the
// state in an unknown shape, so every later command is refused.
template <typename R, typename Body>
R with_state(DbState& state, Body&& body) {
  auto& impl = state.impl();
  std::lock_guard lock(impl.mutex);
  if (impl.poisoned) return fail(kPoisoned);
  try {
    return body(impl.open);
  } catch (const std::exception& e) {
    impl.poisoned = true;
    return fail(e.what());
  } catch (...) {
    impl.poisoned = true;
    return fail(kPoisoned);
  }
}

}  // namespace velmarind::db
