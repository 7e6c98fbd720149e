#pragma once
// While a batch sent in parts is open, the page's other database requests
// wait here and run, in arrival order, once it has ended: none joins a batch
// that may still roll back, and no read sees rows before they are committed.
// A batch whose page has gone, or whose next part has not come within the
// idle limit, is rolled back, so waiting requests are never held for ever.

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string_view>

#include <nlohmann/json.hpp>

#include "bridge/own_commands.hpp"

namespace velmarind::bridge {

// Calls `fn` on the main thread once `delay` has passed.
using Schedule = std::function<void(std::chrono::milliseconds delay, std::function<void()> fn)>;

// The page sends its parts one after another as fast as it can; a minute
// leaves room for a page that is busy drawing between two of them.
inline constexpr std::chrono::milliseconds kBatchIdleLimit{60'000};

class BatchGate {
 public:
  // Without `schedule` an open batch waits for its parts for ever.
  BatchGate(DatabaseCommands& db, Schedule schedule, std::chrono::milliseconds idle_limit = kBatchIdleLimit)
      : db_(db), schedule_(std::move(schedule)), idle_limit_(idle_limit) {}
  BatchGate(const BatchGate&) = delete;
  BatchGate& operator=(const BatchGate&) = delete;

  // Whether the request must wait: a database command while a batch is
  // open, other than a part or the rollback of that batch.
  [[nodiscard]] bool must_wait(std::string_view command, const nlohmann::json& args);
  // Keeps a request that must wait; `run` runs it later.
  void hold(std::function<void()> run);
  // After a request ran: a batch left open is given the idle limit again,
  // an ended one lets the waiting requests run.
  void ran(std::string_view command);
  // The page that sent the open batch is gone: it is rolled back, and so is
  // one that a request of the gone page, still waiting, begins.
  void page_left();

 private:
  struct Waiting {
    std::function<void()> run;
    bool orphan;  // sent by a page that has gone
  };
  void arm();
  void release();

  DatabaseCommands& db_;
  Schedule schedule_;
  std::chrono::milliseconds idle_limit_;
  std::deque<Waiting> waiting_;
  std::uint64_t armed_ = 0;  // only the timer armed last may roll back
  std::shared_ptr<BatchGate*> alive_ = std::make_shared<BatchGate*>(this);
};

}  // namespace velmarind::bridge
