#pragma once
// The loopback listener of the OAuth sign-in: a small HTTP server on
// 127.0.0.1 that waits for the browser's redirect, answers it with a short
// page and hands the full redirect address on. It serves its connections
// together on one thread of its own until cancelled; cancelling frees the
// port.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "common/result.hpp"

namespace velmarind::oauth {

using RedirectHandler = std::function<void(const std::string& address)>;

// True when the request target's query carries `code`, `state` or `error`;
// every other request (a favicon, a probe) is answered and otherwise ignored.
[[nodiscard]] bool is_redirect(std::string_view target);

// The page the browser shows after the redirect, in the given locale
// (English for an unknown one).
[[nodiscard]] std::string closing_page(std::string_view locale);

class LoopbackListener {
 public:
  // Binds the first free port of `ports`, or any free port when empty.
  [[nodiscard]] static Result<std::unique_ptr<LoopbackListener>> start(const std::vector<std::uint16_t>& ports,
                                                                       std::string page,
                                                                       RedirectHandler on_redirect);
  ~LoopbackListener();
  LoopbackListener(const LoopbackListener&) = delete;
  LoopbackListener& operator=(const LoopbackListener&) = delete;

  [[nodiscard]] std::uint16_t port() const;
  // Stops the thread and closes the socket; safe to call twice.
  void cancel();

 private:
  struct Impl;
  explicit LoopbackListener(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

// The process's listener: at most one runs, and starting another ends it.
class Listeners {
 public:
  [[nodiscard]] Result<std::uint16_t> start(const std::vector<std::uint16_t>& ports, std::string page,
                                            RedirectHandler on_redirect);
  [[nodiscard]] Result<void> cancel(std::uint16_t port);

 private:
  std::mutex mutex_;
  std::unique_ptr<LoopbackListener> running_;
};

}  // namespace velmarind::oauth
