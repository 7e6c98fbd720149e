#pragma once
// The stand-ins that listen on the fixed loopback ports the build names.
//
// `./dev test-host` runs the tests in a network namespace of their own and
// says so in VELMARIND_TEST_NETWORK=own: nothing else can hold those ports
// there, so a taken port fails the test. Run by hand in the shared network,
// where the app of `./dev run` holds the same ports, a taken port skips the
// test and says why. A stand-in that did not start (not built, say) always
// fails it: a suite skipped for that would pass without testing anything.

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <thread>
#include <utility>

namespace velmarind::testing {

inline bool in_own_network() {
  const char* network = std::getenv("VELMARIND_TEST_NETWORK");
  return network != nullptr && std::string_view(network) == "own";
}

// Why a fixed port cannot be had.
inline std::string taken_port_text(int port) {
  return "port " + std::to_string(port) + " on 127.0.0.1 is taken" +
         (in_own_network() ? " inside the tests' own network"
                           : " (by the app of ./dev run? ./dev test-host runs the window tests in a network of their own)");
}

inline bool port_answers(int port) {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = htons(static_cast<uint16_t>(port));
  const bool ok = connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
  close(fd);
  return ok;
}

inline bool wait_for_port(int port, int seconds) {
  for (int i = 0; i < seconds * 10; ++i) {
    if (port_answers(port)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return false;
}

// Why the stand-ins a test needs are not there; nothing when they are.
struct StandInProblem {
  enum class Kind { none, port_taken, not_started };
  Kind kind = Kind::none;
  std::string text;

  [[nodiscard]] bool empty() const { return kind == Kind::none; }
  // Only a port held by someone else may skip a test, and only outside the tests' own network.
  [[nodiscard]] bool skips() const { return kind == Kind::port_taken && !in_own_network(); }
};

inline StandInProblem not_started(std::string text) { return {StandInProblem::Kind::not_started, std::move(text)}; }

// Nothing when none of `ports` is taken, else why.
inline StandInProblem taken_ports(std::initializer_list<int> ports) {
  for (int port : ports) {
    if (port_answers(port)) return {StandInProblem::Kind::port_taken, taken_port_text(port)};
  }
  return {};
}

// Why the stand-in `script` cannot be started: nothing when it is built.
inline StandInProblem stand_in_built(const char* name, const std::filesystem::path& script) {
  std::error_code ec;
  if (std::filesystem::is_regular_file(script, ec)) return {};
  return not_started("the " + std::string(name) + " stand-in is not built: " + script.string() +
                     " is missing (npx tsc -p backend/tsconfig.json)");
}

// Why a stand-in started on `port` is not there, or nothing once it answers.
inline StandInProblem wait_for_stand_in(const char* name, int port, int seconds) {
  if (wait_for_port(port, seconds)) return {};
  return not_started("the " + std::string(name) + " stand-in did not start on port " + std::to_string(port));
}

}  // namespace velmarind::testing

// Ends a test whose stand-ins are not there (`problem`, a StandInProblem,
// says why): a skip only for a port taken in the shared network, else a failure.
#define VELMARIND_NEED_STAND_INS(problem)                                 \
  do {                                                                    \
    const ::velmarind::testing::StandInProblem velmarind_problem = (problem); \
    if (velmarind_problem.skips()) GTEST_SKIP() << velmarind_problem.text;  \
    if (!velmarind_problem.empty()) FAIL() << velmarind_problem.text;       \
  } while (false)
