#include "oauth/loopback_listener.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <thread>
#include <vector>

#include "common/fd.hpp"

namespace velmarind::oauth {
namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t kMaxRequestHead = 16 * 1024;
// A browser sends its request at once; whatever takes longer is dropped.
constexpr std::chrono::milliseconds kRequestDeadline{2000};
constexpr std::size_t kMaxClients = 64;

std::string html_escape(std::string_view s) {
  std::string out;
  for (char c : s) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

void send_all(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t n = ::send(fd, data.data(), data.size(), MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    data.remove_prefix(static_cast<std::size_t>(n));
  }
}

std::string response(int status, std::string_view reason, std::string_view body) {
  std::string r = "HTTP/1.1 " + std::to_string(status) + " " + std::string(reason) + "\r\n";
  r += "Content-Type: text/html; charset=utf-8\r\n";
  r += "Content-Length: " + std::to_string(body.size()) + "\r\n";
  r += "Cache-Control: no-store\r\nConnection: close\r\n\r\n";
  r += body;
  return r;
}

}  // namespace

bool is_redirect(std::string_view target) {
  const auto q = target.find('?');
  if (q == std::string_view::npos) return false;
  std::string_view query = target.substr(q + 1);
  if (const auto hash = query.find('#'); hash != std::string_view::npos) query = query.substr(0, hash);
  while (!query.empty()) {
    const auto amp = query.find('&');
    const auto pair = query.substr(0, amp);
    const auto key = pair.substr(0, pair.find('='));
    if (key == "code" || key == "state" || key == "error") return true;
    if (amp == std::string_view::npos) break;
    query.remove_prefix(amp + 1);
  }
  return false;
}

std::string closing_page(std::string_view locale) {
  struct Text {
    std::string_view locale;
    std::string_view line;
  };
  static constexpr std::array<Text, 7> kTexts{{
      {"en", "You can close this tab and return to velmarind."},
      {"ru", "Эту вкладку можно закрыть и вернуться в velmarind."},
      {"uk", "Цю вкладку можна закрити й повернутися до velmarind."},
      {"ro", "Poți închide această filă și te poți întoarce în velmarind."},
      {"de", "Du kannst diesen Tab schließen und zu velmarind zurückkehren."},
      {"fr", "Vous pouvez fermer cet onglet et revenir à velmarind."},
      {"es", "Puedes cerrar esta pestaña y volver a velmarind."},
  }};
  std::string_view line = kTexts[0].line;
  std::string_view lang = kTexts[0].locale;
  for (const auto& t : kTexts) {
    if (t.locale == locale) {
      line = t.line;
      lang = t.locale;
    }
  }
  return "<!doctype html><html lang=\"" + std::string(lang) +
         "\"><head><meta charset=\"utf-8\"><title>velmarind</title></head>"
         "<body style=\"font-family:sans-serif;text-align:center;margin-top:20vh\"><p>" +
         html_escape(line) + "</p></body></html>";
}

struct LoopbackListener::Impl {
  Fd listen_fd;
  Fd wake_fd;
  std::uint16_t port = 0;
  std::string page;
  RedirectHandler on_redirect;
  std::thread thread;

  struct Client {
    Fd fd;
    std::string head;
    Clock::time_point deadline;
  };

  // The answer to a complete (or abandoned) request head; a redirect also
  // hands its address on.
  void answer(const Client& client) const {
    const auto line_end = client.head.find("\r\n");
    const std::string_view line = std::string_view(client.head).substr(0, line_end);
    const auto sp1 = line.find(' ');
    const auto sp2 = sp1 == std::string_view::npos ? sp1 : line.find(' ', sp1 + 1);
    if (sp2 == std::string_view::npos) {
      send_all(client.fd.get(), response(400, "Bad Request", ""));
      return;
    }
    const auto method = line.substr(0, sp1);
    const auto target = line.substr(sp1 + 1, sp2 - sp1 - 1);
    if (method != "GET" || target.empty() || target[0] != '/' || !is_redirect(target)) {
      send_all(client.fd.get(), response(404, "Not Found", ""));
      return;
    }
    send_all(client.fd.get(), response(200, "OK", page));
    if (on_redirect) on_redirect("http://127.0.0.1:" + std::to_string(port) + std::string(target));
  }

  // Reads what the client sent; true once the request is done with (answered
  // or the client went away).
  bool read_from(Client& client) const {
    std::array<char, 4096> buf{};
    while (true) {
      const ssize_t n = ::recv(client.fd.get(), buf.data(), buf.size(), 0);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return false;
      if (n <= 0) break;  // closed before the head was complete
      client.head.append(buf.data(), static_cast<std::size_t>(n));
      if (client.head.find("\r\n\r\n") != std::string::npos || client.head.size() >= kMaxRequestHead) break;
    }
    answer(client);
    return true;
  }

  void accept_all(std::vector<Client>& clients) const {
    while (true) {
      Fd fd(::accept4(listen_fd.get(), nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK));
      if (fd.get() < 0) {
        if (errno == EINTR) continue;
        return;  // nothing more waiting (or a failed accept, retried on the next wake)
      }
      // A full table drops its oldest connection rather than the newest,
      // which may be the browser's redirect.
      if (clients.size() >= kMaxClients) clients.erase(clients.begin());
      clients.push_back({std::move(fd), {}, Clock::now() + kRequestDeadline});
    }
  }

  // One thread serves every connection at once; each request has a short
  // deadline, so idle or slow local clients cannot hold the redirect back.
  void run() const {
    std::vector<Client> clients;
    std::vector<pollfd> fds;
    while (true) {
      fds.assign({{listen_fd.get(), POLLIN, 0}, {wake_fd.get(), POLLIN, 0}});
      for (const auto& c : clients) fds.push_back({c.fd.get(), POLLIN, 0});
      int timeout_ms = -1;
      if (!clients.empty()) {
        const auto soonest = std::min_element(clients.begin(), clients.end(), [](const Client& a, const Client& b) {
                               return a.deadline < b.deadline;
                             })->deadline;
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(soonest - Clock::now()).count();
        timeout_ms = static_cast<int>(std::clamp<long long>(left, 0, kRequestDeadline.count()));
      }
      const int n = ::poll(fds.data(), fds.size(), timeout_ms);
      if (n < 0 && errno != EINTR) return;
      if (fds[1].revents != 0) return;  // cancelled

      const auto now = Clock::now();
      std::vector<Client> open;
      open.reserve(clients.size());
      for (std::size_t i = 0; i < clients.size(); ++i) {
        Client& c = clients[i];
        const bool done = n > 0 && fds[i + 2].revents != 0 ? read_from(c) : false;
        if (!done && c.deadline > now) open.push_back(std::move(c));
      }
      clients = std::move(open);
      if (n > 0 && fds[0].revents != 0) accept_all(clients);
    }
  }
};

Result<std::unique_ptr<LoopbackListener>> LoopbackListener::start(const std::vector<std::uint16_t>& ports,
                                                                  std::string page,
                                                                  RedirectHandler on_redirect) {
  auto impl = std::make_unique<Impl>();
  impl->page = std::move(page);
  impl->on_redirect = std::move(on_redirect);
  impl->wake_fd = Fd(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
  if (impl->wake_fd.get() < 0) return fail("oauth: cannot start the listener");

  const std::vector<std::uint16_t> candidates = ports.empty() ? std::vector<std::uint16_t>{0} : ports;
  int last_error = 0;
  for (const auto candidate : candidates) {
    Fd fd(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (fd.get() < 0) return fail("oauth: cannot open a socket");
    const int one = 1;
    ::setsockopt(fd.get(), SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(candidate);
    if (::bind(fd.get(), reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd.get(), 64) != 0) {
      last_error = errno;
      continue;
    }
    socklen_t len = sizeof addr;
    ::getsockname(fd.get(), reinterpret_cast<sockaddr*>(&addr), &len);
    impl->port = ntohs(addr.sin_port);
    impl->listen_fd = std::move(fd);
    break;
  }
  if (impl->listen_fd.get() < 0) {
    return fail("oauth: no free port on 127.0.0.1: " + std::generic_category().message(last_error));
  }
  Impl* raw = impl.get();
  impl->thread = std::thread([raw] { raw->run(); });
  return std::unique_ptr<LoopbackListener>(new LoopbackListener(std::move(impl)));
}

LoopbackListener::LoopbackListener(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

LoopbackListener::~LoopbackListener() { cancel(); }

std::uint16_t LoopbackListener::port() const { return impl_->port; }

void LoopbackListener::cancel() {
  if (!impl_->thread.joinable()) return;
  const std::uint64_t one = 1;
  [[maybe_unused]] const auto written = ::write(impl_->wake_fd.get(), &one, sizeof one);
  impl_->thread.join();
  impl_->listen_fd.reset();
}

Result<std::uint16_t> Listeners::start(const std::vector<std::uint16_t>& ports, std::string page,
                                       RedirectHandler on_redirect) {
  std::lock_guard lock(mutex_);
  // One sign-in at a time: a new start ends the previous listener first, so
  // its port is free again and no thread is left behind.
  if (running_) {
    running_->cancel();
    running_.reset();
  }
  auto listener = LoopbackListener::start(ports, std::move(page), std::move(on_redirect));
  if (!listener) return Error{listener.error()};
  running_ = std::move(listener).value();
  return running_->port();
}

Result<void> Listeners::cancel(std::uint16_t port) {
  std::unique_ptr<LoopbackListener> listener;
  {
    std::lock_guard lock(mutex_);
    if (!running_ || running_->port() != port) return fail("oauth: no listener on port " + std::to_string(port));
    listener = std::move(running_);
  }
  listener->cancel();
  return {};
}

}  // namespace velmarind::oauth
