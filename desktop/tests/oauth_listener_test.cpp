#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <condition_variable>

#include "oauth/loopback_listener.hpp"
#include "support/http_stub.hpp"

namespace velmarind::oauth {
namespace {

// Sends one raw request and returns the whole answer.
std::string request(std::uint16_t port, const std::string& raw) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = htons(port);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    ::close(fd);
    return "connect failed";
  }
  ::send(fd, raw.data(), raw.size(), MSG_NOSIGNAL);
  std::string out;
  char buf[4096];
  ssize_t n = 0;
  while ((n = ::recv(fd, buf, sizeof buf, 0)) > 0) out.append(buf, static_cast<std::size_t>(n));
  ::close(fd);
  return out;
}

std::string get(std::uint16_t port, const std::string& target) {
  return request(port, "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
}

bool can_bind(std::uint16_t port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = htons(port);
  const int one = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  const bool ok = ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 && ::listen(fd, 1) == 0;
  ::close(fd);
  return ok;
}

struct Inbox {
  std::mutex m;
  std::condition_variable cv;
  std::vector<std::string> addresses;
  RedirectHandler handler() {
    return [this](const std::string& a) {
      std::lock_guard lock(m);
      addresses.push_back(a);
      cv.notify_all();
    };
  }
  std::vector<std::string> wait_for(std::size_t n) {
    std::unique_lock lock(m);
    cv.wait_for(lock, std::chrono::seconds(5), [&] { return addresses.size() >= n; });
    return addresses;
  }
};

TEST(OauthListener, RecognisesRedirectQueries) {
  struct Case {
    const char* target;
    bool redirect;
  };
  const Case cases[] = {
      {"/?code=abc&state=xyz", true},
      {"/?state=xyz", true},
      {"/?error=access_denied&state=s", true},
      {"/callback?scope=a&code=1", true},
      {"/favicon.ico", false},
      {"/", false},
      {"/?codes=1", false},
      {"/?xcode=1&stat=2", false},
      {"/code?x=1", false},
  };
  for (const auto& c : cases) EXPECT_EQ(is_redirect(c.target), c.redirect) << c.target;
}

TEST(OauthListener, IgnoresStrayRequestsAndDeliversTheRedirect) {
  Inbox inbox;
  Listeners listeners;
  const auto port = listeners.start({}, closing_page("de"), inbox.handler());
  ASSERT_TRUE(port.ok()) << port.error();
  const auto p = port.value();

  EXPECT_NE(get(p, "/favicon.ico").find(" 404 "), std::string::npos);
  EXPECT_NE(request(p, "garbage\r\n\r\n").find(" 400 "), std::string::npos);
  EXPECT_NE(request(p, "POST /?code=1 HTTP/1.1\r\n\r\n").find(" 404 "), std::string::npos);

  const auto page = get(p, "/?state=s1&code=c1");
  EXPECT_NE(page.find(" 200 "), std::string::npos);
  EXPECT_NE(page.find("Tab schlie"), std::string::npos) << "the page is in the requested locale";

  // The listener keeps serving after the stray requests and the redirect.
  EXPECT_NE(get(p, "/?error=access_denied").find(" 200 "), std::string::npos);
  const auto got = inbox.wait_for(2);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0], "http://127.0.0.1:" + std::to_string(p) + "/?state=s1&code=c1");
  EXPECT_EQ(got[1], "http://127.0.0.1:" + std::to_string(p) + "/?error=access_denied");

  EXPECT_TRUE(listeners.cancel(p).ok());
}

TEST(OauthListener, CancelFreesThePort) {
  Listeners listeners;
  const auto port = listeners.start({}, closing_page("en"), {});
  ASSERT_TRUE(port.ok());
  EXPECT_FALSE(can_bind(port.value()));
  // A served request leaves a closed connection behind; the port still frees.
  get(port.value(), "/?code=1");
  ASSERT_TRUE(listeners.cancel(port.value()).ok());
  EXPECT_TRUE(can_bind(port.value()));
  EXPECT_NE(get(port.value(), "/?code=1").find("connect failed"), std::string::npos);

  const auto again = listeners.cancel(port.value());
  ASSERT_FALSE(again.ok());
  EXPECT_NE(again.error().find("no listener"), std::string::npos);
}

// A socket listening on a free loopback port, held until destroyed.
class BusyPort {
 public:
  BusyPort() : fd_(velmarind::testing::listen_on_loopback(port_)) {}
  ~BusyPort() { ::close(fd_); }
  BusyPort(const BusyPort&) = delete;
  BusyPort& operator=(const BusyPort&) = delete;
  [[nodiscard]] std::uint16_t port() const { return port_; }

 private:
  std::uint16_t port_ = 0;  // before fd_: its initialiser fills it
  int fd_;
};

TEST(OauthListener, TakesTheFirstFreePortOfTheList) {
  BusyPort busy;
  Listeners listeners;
  // The busy port is skipped; a free one further down the list is used.
  const auto started = listeners.start({busy.port(), 0}, "", {});
  ASSERT_TRUE(started.ok()) << started.error();
  EXPECT_NE(started.value(), busy.port());
  const auto refused = listeners.start({busy.port()}, "", {});
  ASSERT_FALSE(refused.ok());
  EXPECT_NE(refused.error().find("no free port"), std::string::npos) << refused.error();
}

// A connected client that sends nothing (or half a request) and waits.
int idle_client(std::uint16_t port, const std::string& sends = "") {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = htons(port);
  timeval wait{10, 0};  // only so a broken listener fails the test instead of hanging it
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) return -1;
  if (!sends.empty()) ::send(fd, sends.data(), sends.size(), MSG_NOSIGNAL);
  return fd;
}

// Idle or slow local clients used to be served one by one, each for seconds,
// holding the browser's redirect back.
TEST(OauthListener, IdleClientsDoNotHoldTheRedirectBack) {
  Inbox inbox;
  Listeners listeners;
  const auto port = listeners.start({}, closing_page("en"), inbox.handler());
  ASSERT_TRUE(port.ok()) << port.error();
  std::vector<int> idle;
  for (int i = 0; i < 20; ++i) idle.push_back(idle_client(port.value(), i % 2 ? "GET /?code=slow HTTP/1.1\r\n" : ""));
  ASSERT_EQ(std::count(idle.begin(), idle.end(), -1), 0);

  EXPECT_NE(get(port.value(), "/?state=s&code=c").find(" 200 "), std::string::npos);
  const auto got = inbox.wait_for(1);
  ASSERT_EQ(got.size(), 1u) << "the redirect waited behind idle connections";
  EXPECT_EQ(got[0], "http://127.0.0.1:" + std::to_string(port.value()) + "/?state=s&code=c");

  // Each idle connection is dropped after its short deadline, unanswered.
  for (const int fd : idle) {
    char c = 0;
    EXPECT_EQ(::recv(fd, &c, 1, 0), 0) << "an idle connection was kept open";
    ::close(fd);
  }
  EXPECT_EQ(inbox.wait_for(1).size(), 1u) << "a half request counted as a redirect";
}

std::size_t thread_count() {
  std::size_t n = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator("/proc/self/task")) ++n;
  return n;
}

// Each sign-in used to leave its listener (and thread) running.
TEST(OauthListener, OneListenerAtATime) {
  Inbox inbox;
  Listeners listeners;
  const auto first = listeners.start({}, "", {});
  ASSERT_TRUE(first.ok());
  const std::size_t threads = thread_count();

  const auto second = listeners.start({}, closing_page("en"), inbox.handler());
  ASSERT_TRUE(second.ok());
  // The first one is gone: its port is free and it cannot be cancelled again.
  EXPECT_TRUE(can_bind(first.value()));
  EXPECT_NE(get(first.value(), "/?code=1").find("connect failed"), std::string::npos);
  const auto again = listeners.cancel(first.value());
  ASSERT_FALSE(again.ok());
  EXPECT_NE(again.error().find("no listener"), std::string::npos);

  // The fixed port a new start asks for is the one the previous start held.
  const auto same = listeners.start({second.value()}, closing_page("en"), inbox.handler());
  ASSERT_TRUE(same.ok()) << same.error();
  EXPECT_EQ(same.value(), second.value());

  for (int i = 0; i < 100; ++i) ASSERT_TRUE(listeners.start({}, "", {}).ok());
  EXPECT_EQ(thread_count(), threads);

  const auto last = listeners.start({}, closing_page("en"), inbox.handler());
  ASSERT_TRUE(last.ok());
  EXPECT_NE(get(last.value(), "/?code=2").find(" 200 "), std::string::npos);
  EXPECT_EQ(inbox.wait_for(1), std::vector<std::string>{"http://127.0.0.1:" + std::to_string(last.value()) + "/?code=2"});
  EXPECT_TRUE(listeners.cancel(last.value()).ok());
  EXPECT_EQ(thread_count(), threads - 1);
}

TEST(OauthListener, UnknownLocaleFallsBackToEnglish) {
  EXPECT_NE(closing_page("pt").find("You can close this tab"), std::string::npos);
  EXPECT_NE(closing_page("fr").find("fermer cet onglet"), std::string::npos);
}

}  // namespace
}  // namespace velmarind::oauth
