#pragma once
// A loopback HTTP server for tests: answers GET requests from a table of
// paths, one connection at a time, on its own thread. Given a folder, it
// speaks HTTPS instead, with a certificate for 127.0.0.1 made when it starts
// (a client trusts it through `ca_file`).

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "scratch_dir.hpp"

namespace velmarind::testing {

// A socket listening on a free port of 127.0.0.1, whose number goes to `port`.
inline int listen_on_loopback(std::uint16_t& port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  ::listen(fd, 8);
  socklen_t len = sizeof addr;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  port = ntohs(addr.sin_port);
  return fd;
}

class HttpStub {
 public:
  struct Reply {
    int status = 200;
    std::string body;
    bool announce_length = true;  // false: close-delimited body, no Content-Length
    std::string location = {};    // a redirect's target, when not empty
    // A server that stalls: after the body it announces a million bytes more
    // and sends one every 300 ms (more than a byte a second, far from done)
    // until the client goes. Other requests are answered meanwhile.
    bool trickle = false;
  };

  HttpStub() { start(); }
  // HTTPS, with its certificate and key made in `dir`.
  explicit HttpStub(const ScratchDir& dir) : cert_(dir / "stub-cert.pem") {
    const auto key = dir / "stub-key.pem";
    const bool made = run("openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 1"
                          " -subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 -keyout '" + key.string() +
                          "' -out '" + cert_.string() + "' >/dev/null 2>&1");
    tls_ = SSL_CTX_new(TLS_server_method());
    tls_ok_ = made && tls_ != nullptr && SSL_CTX_use_certificate_file(tls_, cert_.c_str(), SSL_FILETYPE_PEM) == 1 &&
              SSL_CTX_use_PrivateKey_file(tls_, key.c_str(), SSL_FILETYPE_PEM) == 1;
    start();
  }
  ~HttpStub() {
    stop_ = true;
    thread_.join();
    for (auto& t : trickles_) t.join();
    ::close(fd_);
    if (tls_ != nullptr) SSL_CTX_free(tls_);
  }
  HttpStub(const HttpStub&) = delete;
  HttpStub& operator=(const HttpStub&) = delete;

  // False when an HTTPS stub could not make its certificate.
  [[nodiscard]] bool ok() const { return tls_ == nullptr || tls_ok_; }
  [[nodiscard]] const std::filesystem::path& ca_file() const { return cert_; }

  void serve(const std::string& path, Reply reply) {
    std::lock_guard lock(mutex_);
    routes_[path] = std::move(reply);
  }
  [[nodiscard]] std::string url(const std::string& path) const {
    return (tls_ != nullptr ? "https://127.0.0.1:" : "http://127.0.0.1:") + std::to_string(port_) + path;
  }

 private:
  // One connection, plain or inside TLS.
  class Connection {
   public:
    Connection(int fd, SSL_CTX* tls) : fd_(fd), ssl_(tls != nullptr ? SSL_new(tls) : nullptr) {
      if (ssl_ == nullptr) return;
      timeval wait{5, 0};
      ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
      SSL_set_fd(ssl_, fd_);
      ok_ = SSL_accept(ssl_) == 1;
    }
    ~Connection() {
      if (ssl_ != nullptr) {
        if (ok_) SSL_shutdown(ssl_);
        SSL_free(ssl_);
      }
      ::close(fd_);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    [[nodiscard]] bool ok() const { return ok_; }
    long read(char* buf, std::size_t size) {
      return ssl_ != nullptr ? SSL_read(ssl_, buf, static_cast<int>(size)) : ::recv(fd_, buf, size, 0);
    }
    long write(std::string_view data) {
      return ssl_ != nullptr ? SSL_write(ssl_, data.data(), static_cast<int>(data.size()))
                             : ::send(fd_, data.data(), data.size(), MSG_NOSIGNAL);
    }

   private:
    int fd_;
    SSL* ssl_;
    bool ok_ = true;
  };

  void start() {
    fd_ = listen_on_loopback(port_);
    thread_ = std::thread([this] { loop(); });
  }

  void loop() {
    while (!stop_) {
      pollfd p{fd_, POLLIN, 0};
      if (::poll(&p, 1, 50) <= 0) continue;
      const int c = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
      if (c < 0) continue;
      auto conn = std::make_unique<Connection>(c, tls_);
      if (conn->ok()) answer(std::move(conn));
    }
  }

  void answer(std::unique_ptr<Connection> conn) {
    std::string head;
    char buf[4096];
    while (head.find("\r\n\r\n") == std::string::npos) {
      const long n = conn->read(buf, sizeof buf);
      if (n <= 0) break;
      head.append(buf, static_cast<std::size_t>(n));
    }
    const auto sp1 = head.find(' ');
    const auto sp2 = head.find(' ', sp1 + 1);
    const std::string path = head.substr(sp1 + 1, sp2 - sp1 - 1);
    Reply r{404, "", true, ""};
    {
      std::lock_guard lock(mutex_);
      if (auto it = routes_.find(path); it != routes_.end()) r = it->second;
    }
    std::string out = "HTTP/1.1 " + std::to_string(r.status) + " X\r\nConnection: close\r\n";
    if (!r.location.empty()) out += "Location: " + r.location + "\r\n";
    const std::size_t more = r.trickle ? 1'000'000 : 0;
    if (r.announce_length) out += "Content-Length: " + std::to_string(r.body.size() + more) + "\r\n";
    out += "\r\n" + r.body;
    if (!send(*conn, out) || !r.trickle) return;
    trickles_.emplace_back([this, c = std::move(conn)] {
      while (!stop_ && send(*c, "x")) std::this_thread::sleep_for(std::chrono::milliseconds(300));
    });
  }

  static bool send(Connection& conn, std::string_view rest) {
    while (!rest.empty()) {
      const long n = conn.write(rest);
      if (n <= 0) return false;
      rest.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
  }

  int fd_ = -1;
  std::uint16_t port_ = 0;
  std::filesystem::path cert_;
  SSL_CTX* tls_ = nullptr;
  bool tls_ok_ = false;
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::map<std::string, Reply> routes_;
  std::thread thread_;
  std::vector<std::thread> trickles_;  // only the serving thread adds to it
};

}  // namespace velmarind::testing
