#pragma once
// A small WebDriver client for driving the real window under Xvfb: starts
// WebKitWebDriver on a free loopback port, opens sessions on the app binary
// and runs scripts in its page. Element clicks are not supported by this
// driver, so tests act through scripts.

#include <arpa/inet.h>
#include <curl/curl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

extern char** environ;

namespace velmarind::testing {

inline int free_loopback_port() {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  socklen_t len = sizeof addr;
  getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  close(fd);
  return ntohs(addr.sin_port);
}

// A child process, stopped when this goes out of scope.
class ChildProcess {
 public:
  explicit ChildProcess(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    if (posix_spawnp(&pid_, args[0], nullptr, nullptr, args.data(), environ) != 0) {
      throw std::runtime_error("cannot start " + argv[0]);
    }
  }
  ~ChildProcess() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

 private:
  pid_t pid_ = -1;
};

struct HttpAnswer {
  long status = 0;
  nlohmann::json body;
};

inline HttpAnswer http(const std::string& method, const std::string& url, const nlohmann::json* body = nullptr,
                       long timeout_s = 60) {
  CURL* curl = curl_easy_init();
  std::string out;
  std::string payload = body ? body->dump() : "";
  curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/json");
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, method.c_str());
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, timeout_s);
  if (body) curl_easy_setopt(curl, CURLOPT_POSTFIELDS, payload.c_str());
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, +[](char* p, size_t s, size_t n, void* u) {
    static_cast<std::string*>(u)->append(p, s * n);
    return s * n;
  });
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &out);
  HttpAnswer answer;
  if (curl_easy_perform(curl) == CURLE_OK) {
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &answer.status);
    answer.body = nlohmann::json::parse(out, nullptr, false);
  }
  curl_slist_free_all(headers);
  curl_easy_cleanup(curl);
  return answer;
}

class WebDriver {
 public:
  WebDriver() : port_(free_loopback_port()), driver_({"WebKitWebDriver", "--port=" + std::to_string(port_)}) {
    for (int i = 0; i < 100; ++i) {
      if (http("GET", base() + "/status", nullptr, 2).status == 200) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    throw std::runtime_error("WebKitWebDriver did not start");
  }

  // Starts the app binary and attaches to its window. The app inherits this
  // process's environment.
  void start(const std::string& binary, std::vector<std::string> extra_args = {}) {
    extra_args.insert(extra_args.begin(), "--automation");
    nlohmann::json caps = {
        {"capabilities",
         {{"alwaysMatch", {{"webkitgtk:browserOptions", {{"binary", binary}, {"args", extra_args}}}}}}}};
    auto answer = http("POST", base() + "/session", &caps);
    if (answer.status != 200) throw std::runtime_error("no session: " + answer.body.dump());
    session_ = answer.body["value"]["sessionId"].get<std::string>();
  }

  // Ends the session; the driver closes the window, which ends the app.
  void stop() {
    if (session_.empty()) return;
    http("DELETE", base() + "/session/" + session_);
    session_.clear();
  }

  ~WebDriver() { stop(); }

  // Runs `script` as a function body; answers its return value. Throws with
  // the driver's message on a script error.
  nlohmann::json execute(const std::string& script, const nlohmann::json& args = nlohmann::json::array()) {
    return call("/execute/sync", script, args);
  }
  // The body receives a callback as its last argument.
  nlohmann::json execute_async(const std::string& script, const nlohmann::json& args = nlohmann::json::array()) {
    return call("/execute/async", script, args);
  }

  // Polls `script` until it answers something other than null or false.
  nlohmann::json wait_for(const std::string& script, int timeout_ms = 10000) {
    for (int waited = 0; waited < timeout_ms; waited += 50) {
      auto v = execute(script);
      if (!v.is_null() && v != false) return v;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    throw std::runtime_error("timed out waiting for: " + script);
  }

  // Invokes a bridge command from the page: {"ok": true, "value": ...} or
  // {"ok": false, "error": "..."}.
  nlohmann::json invoke(const std::string& cmd, const nlohmann::json& args = nlohmann::json::object()) {
    return execute_async(
        "const done = arguments[arguments.length - 1];"
        "window.__KESTRIN_INTERNALS__.invoke(arguments[0], arguments[1])"
        "  .then((value) => done({ ok: true, value }), (error) => done({ ok: false, error }));",
        {cmd, args});
  }

  // Moves script calls into the page's frame number `index`, and back to the top page.
  void switch_to_frame(int index) {
    nlohmann::json body = {{"id", index}};
    auto answer = http("POST", base() + "/session/" + session_ + "/frame", &body);
    if (answer.status != 200) throw std::runtime_error("no frame: " + answer.body.dump());
  }
  void switch_to_top() {
    nlohmann::json body = {{"id", nullptr}};
    http("POST", base() + "/session/" + session_ + "/frame", &body);
  }

  // {"x", "y", "width", "height"} of the window.
  nlohmann::json window_rect() { return http("GET", base() + "/session/" + session_ + "/window/rect").body["value"]; }
  void set_window_size(int width, int height) {
    nlohmann::json body = {{"width", width}, {"height", height}};
    http("POST", base() + "/session/" + session_ + "/window/rect", &body);
  }

 private:
  std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }

  nlohmann::json call(const std::string& path, const std::string& script, const nlohmann::json& args) {
    nlohmann::json body = {{"script", script}, {"args", args}};
    auto answer = http("POST", base() + "/session/" + session_ + path, &body);
    if (answer.status != 200) throw std::runtime_error("script failed: " + answer.body.dump());
    return answer.body["value"];
  }

  int port_;
  ChildProcess driver_;
  std::string session_;
};

}  // namespace velmarind::testing
