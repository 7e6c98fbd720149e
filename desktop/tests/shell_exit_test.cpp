// Start-up failures end the real binary with status 101 and one line on
// standard error, before any window shows.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace {

struct Outcome {
  int status;
  std::string output;
};

// Standard error is merged into standard output because popen reads only the latter. The prefix
// goes through the shell, so it can carry env options.
Outcome run_app(const std::string& env_prefix) {
  const std::string command = env_prefix + " " + VELMARIND_TEST_BINARY + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  std::string out;
  char buf[512];
  while (pipe != nullptr && std::fgets(buf, sizeof buf, pipe) != nullptr) out += buf;
  // pclose both waits for the program and yields its raw wait status. A failed popen, or an end by
  // signal, becomes -1, which cannot be mistaken for 101.
  const int raw = pipe != nullptr ? pclose(pipe) : -1;
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, out};
}

TEST(StartUpFailure, EndsWithStatus101AndTheReason) {
  struct Case {
    const char* env;
    const char* line;
  };
  // The first case sets a data folder so that only the display is lacking.
  const Case cases[] = {
      {"env -u DISPLAY -u WAYLAND_DISPLAY XDG_DATA_HOME=/tmp",
       "error while running kestrin application: cannot open the display\n"},
      {"env -u HOME -u XDG_DATA_HOME",
       "error while running kestrin application: unknown path: the home folder is not set\n"},
  };
  for (const auto& c : cases) {
    auto outcome = run_app(c.env);
    EXPECT_EQ(outcome.status, 101) << c.env << "\n" << outcome.output;
    EXPECT_NE(outcome.output.find(c.line), std::string::npos) << c.env << "\n" << outcome.output;
  }
}

}  // namespace
