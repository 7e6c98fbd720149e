#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>

#include "oauth/loopback_listener.hpp"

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

TEST(OauthListener, TakesTheFirstFreePortOfTheList) {
  Listeners listeners;
  const auto first = listeners.start({}, "", {});
  ASSERT_TRUE(first.ok());
  // The busy port is skipped; a free one further down the list is used.
  const auto second = listeners.start({first.value(), 0}, "", {});
  ASSERT_TRUE(second.ok()) << second.error();
  EXPECT_NE(second.value(), first.value());
  EXPECT_FALSE(listeners.start({first.value()}, "", {}).ok());
  EXPECT_TRUE(listeners.cancel(first.value()).ok());
  EXPECT_TRUE(listeners.cancel(second.value()).ok());
}

TEST(OauthListener, UnknownLocaleFallsBackToEnglish) {
  EXPECT_NE(closing_page("pt").find("You can close this tab"), std::string::npos);
  EXPECT_NE(closing_page("fr").find("fermer cet onglet"), std::string::npos);
}

}  // namespace
}  // namespace velmarind::oauth
