#include "bridge/batch_gate.hpp"

namespace velmarind::bridge {
namespace {

// Whether `args` name the batch `open` (a part of it, or its rollback).
bool names_batch(std::string_view command, const nlohmann::json& args, db::BatchId open) {
  if (command != "db_batch" && command != "db_batch_rollback") return false;
  if (!args.is_object()) return false;
  const auto it = args.find("batch");
  if (it == args.end() || !it->is_number_integer()) return false;
  if (!it->is_number_unsigned() && it->get<std::int64_t>() < 0) return false;
  return it->get<db::BatchId>() == open;
}

}  // namespace

bool BatchGate::must_wait(std::string_view command, const nlohmann::json& args) {
  if (!command.starts_with("db_")) return false;
  const auto open = db_.open_batch();
  return open && !names_batch(command, args, *open);
}

void BatchGate::hold(std::function<void()> run) { waiting_.push_back({std::move(run), false}); }

void BatchGate::ran(std::string_view command) {
  if (!db_.open_batch()) {
    release();
  } else if (command == "db_batch") {
    arm();
  }
}

void BatchGate::page_left() {
  for (auto& waiting : waiting_) waiting.orphan = true;
  if (const auto open = db_.open_batch()) (void)db_.batch_rollback(*open);
  release();
}

void BatchGate::arm() {
  if (!schedule_) return;
  const auto ticket = ++armed_;
  const auto batch = db_.open_batch();
  schedule_(idle_limit_, [alive = std::weak_ptr<BatchGate*>(alive_), ticket, batch] {
    const auto self = alive.lock();
    if (!self) return;
    BatchGate& gate = **self;
    if (ticket != gate.armed_ || !batch || gate.db_.open_batch() != batch) return;
    (void)gate.db_.batch_rollback(*batch);
    gate.release();
  });
}

void BatchGate::release() {
  while (!waiting_.empty() && !db_.open_batch()) {
    Waiting next = std::move(waiting_.front());
    waiting_.pop_front();
    next.run();
    if (const auto open = db_.open_batch()) {
      // Nobody is left to send the rest of a batch its gone page began.
      if (next.orphan) {
        (void)db_.batch_rollback(*open);
      } else {
        arm();
      }
    }
  }
}

}  // namespace velmarind::bridge
