#pragma once
// The stand-ins that listen on the fixed loopback ports the build names.
//
// `./dev test-host` runs the tests in a network namespace of their own and
// says so in VELMARIND_TEST_NETWORK=own: nothing else can hold those ports
// there, so a taken port, or a stand-in that did not start, fails the test.
// Run by hand in the shared network, where the app of `./dev run` holds the
// same ports, such a test is skipped and says why.

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <string_view>
#include <thread>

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

// Empty when none of `ports` is taken, else why.
inline std::string taken_ports(std::initializer_list<int> ports) {
  for (int port : ports) {
    if (port_answers(port)) return taken_port_text(port);
  }
  return "";
}

// Why a stand-in started on `port` is not there, or empty once it answers.
inline std::string wait_for_stand_in(const char* name, int port, int seconds) {
  if (wait_for_port(port, seconds)) return "";
  return "the " + std::string(name) + " stand-in did not start on port " + std::to_string(port) +
         " (is it built? npx tsc -p backend/tsconfig.json)";
}

}  // namespace velmarind::testing

// Ends a test whose stand-ins are not there (`problem` says why): a failure in
// the tests' own network, a skip in the shared one.
#define VELMARIND_NEED_STAND_INS(problem)                                      \
  do {                                                                         \
    const std::string velmarind_problem = (problem);                           \
    if (!velmarind_problem.empty()) {                                          \
      if (::velmarind::testing::in_own_network()) FAIL() << velmarind_problem; \
      GTEST_SKIP() << velmarind_problem;                                       \
    }                                                                          \
  } while (false)
