#include "app/context_thread.hpp"

#include <utility>

#include "common/os_error.hpp"

namespace velmarind::app {

struct ContextThread::Slot {
  std::optional<Context> context;
};

namespace {

struct StartPack {
  std::string name;
  ContextJob job;
  std::shared_ptr<ContextThread::Slot> slot;
};

void* context_thread_main(void* raw) {
  std::unique_ptr<StartPack> pack(static_cast<StartPack*>(raw));
  // Linux keeps 15 bytes of a thread's name; the rest is cut off.
  std::string shown = pack->name.substr(0, 15);
  pthread_setname_np(pthread_self(), shown.c_str());
  try {
    pack->slot->context.emplace(pack->job());
  } catch (...) {
    pack->slot->context.reset();  // the waiting side sees the failure
  }
  return nullptr;  // the pack, its job and this thread's slot reference go here
}

}  // namespace

ContextThread::ContextThread(pthread_t thread, std::shared_ptr<Slot> slot)
    : thread_(thread), joinable_(true), slot_(std::move(slot)) {}

ContextThread::ContextThread(ContextThread&& other) noexcept
    : thread_(other.thread_), joinable_(std::exchange(other.joinable_, false)), slot_(std::move(other.slot_)) {}

ContextThread& ContextThread::operator=(ContextThread&& other) noexcept {
  if (this != &other) {
    if (joinable_) pthread_join(thread_, nullptr);
    thread_ = other.thread_;
    joinable_ = std::exchange(other.joinable_, false);
    slot_ = std::move(other.slot_);
  }
  return *this;
}

ContextThread::~ContextThread() {
  if (joinable_) pthread_join(thread_, nullptr);
}

std::optional<Context> ContextThread::join() {
  if (!joinable_) return std::nullopt;
  pthread_join(thread_, nullptr);
  joinable_ = false;
  auto out = std::move(slot_->context);
  slot_.reset();
  return out;
}

Result<ContextThread> spawn_context_thread(const std::string& name, std::size_t stack_size, ContextJob job) {
  auto slot = std::make_shared<ContextThread::Slot>();
  auto pack = std::make_unique<StartPack>(StartPack{name, std::move(job), slot});
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  int err = pthread_attr_setstacksize(&attr, stack_size);
  pthread_t thread{};
  if (err == 0) err = pthread_create(&thread, &attr, context_thread_main, pack.get());
  pthread_attr_destroy(&attr);
  if (err != 0) return fail(os_error_text(err));  // the job is dropped unrun with `pack`
  pack.release();  // the thread owns it now
  return ContextThread(thread, std::move(slot));
}

}  // namespace velmarind::app
