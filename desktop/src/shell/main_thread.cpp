#include <memory>

#include "shell/gtk_handles.hpp"
#include "shell/timer.hpp"

namespace velmarind::shell {
namespace {

using Job = std::function<void()>;

gboolean run_once(gpointer data) {
  (*static_cast<Job*>(data))();
  return G_SOURCE_REMOVE;
}

void drop(gpointer data) { std::unique_ptr<Job>(static_cast<Job*>(data)); }

}  // namespace

void on_main_thread(std::function<void()> fn) {
  GMainContext* main = g_main_context_default();
  if (g_main_context_is_owner(main)) {
    fn();
    return;
  }
  g_main_context_invoke_full(main, G_PRIORITY_DEFAULT, &run_once, std::make_unique<Job>(std::move(fn)).release(), &drop);
}

void after(std::chrono::milliseconds delay, std::function<void()> fn) {
  g_timeout_add_full(G_PRIORITY_DEFAULT, static_cast<guint>(delay.count()), &run_once,
                     std::make_unique<Job>(std::move(fn)).release(), &drop);
}

}  // namespace velmarind::shell
